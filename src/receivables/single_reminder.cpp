/*
 * Runs the window in which one invoice is picked and reminded. Number and name are typed straight
 * into arebu's working record; a full number is read directly, a shorter text opens a list of due
 * invoices, and F1 prints what was chosen. Printing goes through remind_invoice, which reads the
 * invoice again, finds an address, prints the letter and raises the level last. The letter's
 * layout and the level update are shared with the customer run.
 */
#include "receivables/single_reminder.h"

#include <cstring>

#include "documents/open_invoice_search.h"
#include "platform/cp437.h"
#include "print/print_engine.h"
#include "receivables/dunning_run.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace receivables {

namespace {

namespace K = slots::akunden;
namespace O = slots::aufdat;
namespace R = slots::arebu;

constexpr int SINGLE_REMINDER_WINDOW = 50;
constexpr unsigned HELP_NUMBER_FIELD = 401, HELP_NAME_FIELD = 404;
constexpr unsigned HELP_DUE_LIST = 31900;

void copy_field(int to_file, int to_slot, int from_file, int from_slot) {
  store::set_text(to_file, to_slot, store::get_text(from_file, from_slot));
}

// The order the invoice came from: its order number, or for stand-alone
// invoices (no order number, or an "R" one) the invoice number with "R"
// in front.
std::string order_of_invoice() {
  // The R replaces the first character and the length stays: with no order number, invoice 004711
  // gives R04711.
  std::string order = store::get_text(store::F_AREBU, R::AUFTRAGSNR);
  if (order.empty() || uint8_t(order[0]) < '!' || order[0] == 'R') {
    order = store::get_text(store::F_AREBU, R::RECHNUNGSNR);
    if (!order.empty()) order[0] = 'R';
  }
  return order;
}

// Builds a list row from the record image it is given, not from the working record, which holds
// the user's typing.
std::string due_row(const uint8_t* record) {
  auto text = [&](int slot, int width) {
    const store::FieldDescriptor* d = store::field_descriptor(store::F_AREBU, slot);
    if (!d) return std::string(size_t(width), ' ');
    std::string s(reinterpret_cast<const char*>(record + d->offset), size_t(width));
    // Control characters become blanks; a zero byte would otherwise end the text at c_str() and
    // shift the columns.
    for (char& c : s)
      if (uint8_t(c) < ' ') c = ' ';
    return s;
  };
  double open = 0;
  if (const store::FieldDescriptor* d = store::field_descriptor(store::F_AREBU, R::OFFEN))
    std::memcpy(&open, record + d->offset, sizeof open);
  return print::formatted(" %6.6s   %-40.40s %8.8s %9.2f  %1.1s", text(R::RECHNUNGSNR, 6).c_str(),
                          text(R::KUNDENNAME, 40).c_str(), text(R::RECHNUNGSDATUM, 8).c_str(), open,
                          text(R::MAHNSTUFE, 1).c_str());
}

// The due invoices by number (1) or name (2) from the text typed; 0 when
// one was taken into the working record.
int list_due_invoices(int key_slot, const uint8_t* text, int n, const ReminderLetter& letter) {
  documents::InvoiceListLook look;
  const std::string today = letter.today;
  const DunningParameters parameters = letter.parameters;
  // The list offers due invoices, whereas a full number typed in the window also loads one that is
  // not due.
  look.shown = [today, parameters](const uint8_t* record) { return reminder_due(record, today.c_str(), parameters); };
  look.row = due_row;
  // Both sort names are 15 characters wide, the shorter one padded, so the title keeps its length.
  look.title = print::formatted("Liste aller zu mahnenden Rechnungen nach %15.15s sortiert",
                                key_slot == 1 ? "Rechnungsnummer" : "Kundenname     ");
  look.range_label = "f\x81r den Suchbereich : ";
  look.column_head = " Rg.-Nr.  Kunde                                    Datum      offen  St";
  look.help = HELP_DUE_LIST;
  return documents::list_invoices(key_slot, text, n, look);
}

// Redraws both fields from the working record; needed after the code, not the user, has changed
// it.
void show_fields() {
  ui::set_cursor(2, 13);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(store::F_AREBU, R::RECHNUNGSNR)), 6);
  ui::set_cursor(3, 13);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(store::F_AREBU, R::KUNDENNAME)), 40);
}

// Blanks and control characters at the end do not count: "AB" in a field of six gives 2, an empty
// field 0.
int trimmed_length(const uint8_t* p, int n) {
  while (n > 0 && p[n - 1] <= ' ') --n;
  return n;
}

}  // namespace

bool load_reminder_address() {
  uint8_t* customer = store::record_of(store::F_AKUNDEN);
  const std::string number = store::get_text(store::F_AREBU, R::KUNDENNR);
  // The customer's own record wins; the address kept with the order is the fallback.
  if (store::read_by_fields(store::F_AKUNDEN, 1, {{K::NUMMER, number.data()}}, customer) == 0) return true;
  const std::string order = order_of_invoice();
  if (store::read_by_fields(store::F_AUFDAT, 1, {{O::AUFTRAGSNR, order.data()}}, store::record_of(store::F_AUFDAT)) != 0)
    return false;
  // Cleared first so that nothing of the previous customer stays. Fields not copied below, such as
  // the letter salutation, remain empty, and the head then leaves the salutation out.
  store::clear_record(store::F_AKUNDEN);
  copy_field(store::F_AKUNDEN, K::NUMMER, store::F_AUFDAT, O::KUNDENNR);
  copy_field(store::F_AKUNDEN, K::ANREDE, store::F_AUFDAT, O::ANREDE);
  copy_field(store::F_AKUNDEN, K::VORNAME, store::F_AUFDAT, O::VORNAME);
  copy_field(store::F_AKUNDEN, K::NAME, store::F_AUFDAT, O::NAME);
  copy_field(store::F_AKUNDEN, K::ZUSATZ, store::F_AUFDAT, O::NAME2);
  copy_field(store::F_AKUNDEN, K::STRASSE, store::F_AUFDAT, O::STRASSE);
  copy_field(store::F_AKUNDEN, K::ORT, store::F_AUFDAT, O::ORT);
  return true;
}

// Does not ask reminder_due, so level 3 can occur here: the title then says 4, and texts and fee
// are left out. The line count needs no reset because the head does it.
void print_single_reminder(ReminderLetter& letter) {
  letter.level = dunning_level(store::get_text(store::F_AREBU, R::MAHNSTUFE)[0]);
  letter.page = 1;
  letter.sum = 0;
  print_reminder_head(letter);
  (void)print_reminder_text(letter, opening_text_number(letter.level));  // -1: left out
  print::print_newlines(2);
  letter.lines += 2;
  print_invoice_line(letter);
  print::print_newlines(2);
  letter.lines += 2;
  close_letter(letter, true);
}

int remind_invoice(const std::string& invoice_number, ReminderLetter letter) {
  // An invoice that cannot be read gives the same code as a missing address.
  if (store::read_by_fields(store::F_AREBU, 1, {{R::RECHNUNGSNR, invoice_number.data()}},
                            store::record_of(store::F_AREBU)) != 0)
    return 1;
  if (!load_reminder_address()) return 1;
  print::JobTitle job{"Mahnung", invoice_number, letter.today};
  // Nothing has been printed at this point, yet the code is the same as for a failed printout; in
  // both cases the level stays.
  if (print::select_printer(2, job) != print::PRINT_OK) return 2;
  print_single_reminder(letter);
  if (print::finish_printout(true) != print::PRINT_OK) return 2;
  std::string failed;
  // Comes last, so an invoice whose letter was not delivered can be reminded again at the same
  // level.
  return raise_reminded_levels({invoice_number}, letter.today, failed);
}

void remind_single_invoice() {
  ReminderLetter letter;
  letter.today = ui::today_text();
  letter.parameters = dunning_parameters();
  letter.page_length = reminder_page_length();
  if (store::read_single_record(store::F_TEXTPARM) != 0) (void)ui::report_file_error(store::F_TEXTPARM);
  if (!tools::open_window_image(SINGLE_REMINDER_WINDOW)) return;
  // Both pointers lead into the working record, so editing changes the record itself and each read
  // refills the fields.
  uint8_t* number = store::field_ptr(store::F_AREBU, R::RECHNUNGSNR);
  uint8_t* name = store::field_ptr(store::F_AREBU, R::KUNDENNAME);
  store::blank_record(store::F_AREBU);
  // True once an invoice has been read or taken from the list; F1 does nothing before that.
  bool loaded = false;
  int field = 0;
  for (;;) {
    ui::FieldSpec f;
    f.data = field == 0 ? number : name;
    f.row = int16_t(2 + field);
    f.column = 13;
    f.type = int16_t(field == 0 ? ui::FIELD_UPPER : ui::FIELD_TEXT);
    f.width = int16_t(field == 0 ? 6 : 40);
    const int r = ui::edit_field(f);
    if (r == ui::EDIT_ESC) break;
    if (r == ui::EDIT_HELP) {
      (void)ui::show_help(uint16_t(field == 0 ? HELP_NUMBER_FIELD : HELP_NAME_FIELD));
      continue;
    }
    if (r == ui::EDIT_F9) {
      tools::special_functions_menu();
      continue;
    }
    if (r == ui::EDIT_UP) {
      field = 0;
      continue;
    }
    if (r == ui::EDIT_F1) {
      if (!loaded) continue;  // nothing chosen: nothing to print
      // Copied out because the record is blanked below.
      const std::string invoice = store::get_text(store::F_AREBU, R::RECHNUNGSNR);
      const int rc = remind_invoice(invoice, letter);
      // Result 2 shows no message here; any other code is a store error, raised after the letter
      // was already delivered.
      if (rc == 1) (void)ui::show_error_text("Keine Anschrift zu dieser Rechnung vorhanden !");
      else if (rc != 0 && rc != 2) (void)ui::show_error_text(("Mahnstufe von Rechnung " + invoice + " nicht gespeichert !").c_str());
      // The window is emptied after success and failure alike, ready for the next number.
      store::blank_record(store::F_AREBU);
      loaded = false;
      field = 0;
      show_fields();
      continue;
    }
    const int typed = trimmed_length(f.data == number ? number : name, f.width);
    // F7 opens the list whatever the length typed, even for an empty field.
    bool list = r == ui::EDIT_F7;
    if (field == 0 && (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN)) {
      // Six characters are a full number and are looked up directly. Two to five open the list,
      // and fewer move on to the name.
      if (typed == 6) {
        // A copy, since the read overwrites the record that holds the typed number.
        const std::string wanted(reinterpret_cast<const char*>(number), 6);
        loaded = store::read_by_fields(store::F_AREBU, 1, {{R::RECHNUNGSNR, wanted.data()}},
                                       store::record_of(store::F_AREBU)) == 0;
        if (!loaded) store::blank_record(store::F_AREBU);
        show_fields();
        // An unknown number leaves the cursor in the emptied number field.
        field = loaded ? 1 : 0;
        continue;
      }
      list = typed >= 2;
      if (!list) {
        field = 1;
        continue;
      }
    }
    if (field == 1 && (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN)) {
      // Two characters are enough to search by name; with fewer, the cursor returns to the number.
      list = typed >= 2;
      if (!list) {
        field = 0;
        continue;
      }
    }
    // Keys that ask for no list end here and the same field is edited again.
    if (!list) continue;
    // The search text must live outside the working record, which the list fills with the chosen
    // invoice. 40 bytes fit the wider of the two fields.
    uint8_t text[40];
    std::memcpy(text, field == 0 ? number : name, size_t(f.width));
    // Upper-cased in the copy alone, so the name on the screen stays as typed.
    for (int i = 0; i < typed; ++i) text[i] = platform::to_upper_437(text[i]);
    if (list_due_invoices(field == 0 ? 1 : 2, text, typed, letter) == 0) loaded = true;
    show_fields();
  }
  // Reached by ESC, the one way out of the loop.
  ui::close_window();
}

}  // namespace receivables
