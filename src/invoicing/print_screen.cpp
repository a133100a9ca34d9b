/*
 * Leads one document at a time from its number to the printout: the number is typed or picked from
 * a list, the order loaded, its header shown, questions asked, header fields edited, then the
 * document is printed or deleted. The loaded document lives for one round of the loop in
 * print_single_document, and the steps work on its header in place, so what is typed is what the
 * printer gets. Between rounds the process-wide state keeps the last order number. Recording is
 * not called from here; it runs through the hooks of the document printer.
 */
#include "invoicing/print_screen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/money.h"
#include "documents/number_field.h"
#include "documents/order_delete.h"
#include "documents/order_search.h"
#include "documents/order_store.h"
#include "invoicing/deposit_requests.h"
#include "invoicing/invoice_kinds.h"
#include "invoicing/invoice_numbers.h"
#include "invoicing/invoice_recording.h"
#include "invoicing/invoicing_state.h"
#include "layouts/document_print.h"
#include "orders/header_customer.h"
#include "orders/order_delete_screen.h"
#include "platform/cp437.h"
#include "print/print_engine.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace invoicing {

namespace {

using store::F_AUFDAT;
namespace A = slots::aufdat;

constexpr int NUMBER_ROW = 3, VALUE_COL = 18;
constexpr const char* ORDER_MISSING = "Auftrag nicht vorhanden !";
constexpr const char* DELETE_QUESTION = " Auftrag/Rechnung wirklich löschen (J/N) : "_cp;
constexpr const char* INVOICED_QUESTION = " Beleg ist %s (Status %c) ! Trotzdem löschen (J/N) : "_cp;

// Both texts have 15 characters: written from column 2 they end in column 16, clear of the value
// in column 18.
const char* number_label(int kind) { return asks_invoice_number(kind) ? "Rechnungs-Nr. :" : "Auftrags-Nr.  :"; }

// One editable header field of the screen.
struct HeaderField {
  int row, column;
  int16_t type, width, decimals;
  // Points into the header being edited. The type decides how it is read: double for FIELD_DOUBLE,
  // int16_t for FIELD_INT, otherwise characters of the given width without a closing zero.
  void* data;
  unsigned help;
};

// Builds the field list in the order the cursor walks it. The entries point into `h`, so the list
// may not outlive it, and an edit changes the header at once. The customer number must stay first,
// because edit_header recognises it by index 0.
std::vector<HeaderField> header_fields(calc::OrderHeader& h, int kind) {
  using ui::FIELD_DATE;
  using ui::FIELD_DOUBLE;
  using ui::FIELD_INT;
  using ui::FIELD_TEXT;
  using ui::FIELD_UPPER;
  std::vector<HeaderField> f = {
      {6, VALUE_COL, FIELD_UPPER, 5, 0, h.customer_number, HELP_PRINT_FIELDS + 1},
      {7, VALUE_COL, FIELD_TEXT, 15, 0, h.salutation, HELP_PRINT_FIELDS + 2},
      {7, 45, FIELD_TEXT, 20, 0, h.first_name, HELP_PRINT_FIELDS + 2},
      {8, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[0], HELP_PRINT_FIELDS + 2},
      {9, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[1], HELP_PRINT_FIELDS + 2},
      {10, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[2], HELP_PRINT_FIELDS + 2},
      {11, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[3], HELP_PRINT_FIELDS + 2},
      {13, VALUE_COL, FIELD_TEXT, 40, 0, h.site_name, HELP_PRINT_FIELDS + 3},
      {14, VALUE_COL, FIELD_TEXT, 40, 0, h.site_lines[0], HELP_PRINT_FIELDS + 3},
      {15, VALUE_COL, FIELD_TEXT, 40, 0, h.site_lines[1], HELP_PRINT_FIELDS + 3},
      {16, VALUE_COL, FIELD_TEXT, 40, 0, h.site_lines[2], HELP_PRINT_FIELDS + 3},
      {17, VALUE_COL, FIELD_TEXT, 40, 0, h.site_text, HELP_PRINT_FIELDS + 3},
      {19, VALUE_COL, FIELD_TEXT, 20, 0, h.reference1, HELP_PRINT_FIELDS + 4},
      {19, 56, FIELD_DATE, 8, 0, h.reference_date1, HELP_PRINT_FIELDS + 4},
      {20, VALUE_COL, FIELD_DOUBLE, 6, 2, &h.vat_percent, HELP_PRINT_FIELDS + 5},
      {20, 39, FIELD_DOUBLE, 6, 2, &h.cash_discount_percent, HELP_PRINT_FIELDS + 6},
      {20, 55, FIELD_INT, 3, 0, &h.cash_discount_days, HELP_PRINT_FIELDS + 6},
      {21, VALUE_COL, FIELD_DOUBLE, 10, 2, &h.deposits_paid, HELP_PRINT_FIELDS + 7},
  };
  // The date of a new invoice may be set; a reprint keeps the stored one.
  if ((kind == KIND_INVOICE || kind == KIND_DELIVERY_INVOICE) && !has_invoice_number(h))
    f.push_back({4, 53, FIELD_DATE, 8, 0, h.reference_date2, HELP_PRINT_FIELDS + 8});
  return f;
}

ui::FieldSpec input_of(const HeaderField& f) {
  ui::FieldSpec s = ui::field_input_at(f.data, f.row, f.column, f.type, f.width, f.decimals);
  if (f.type == ui::FIELD_UPPER && f.width == 5) s.mode = 7;  // customer numbers right-justified
  return s;
}

void show_field(const HeaderField& f) {
  ui::set_cursor(f.row, f.column);
  switch (f.type) {
    case ui::FIELD_DOUBLE: ui::print_at_cursor("%*.*f", f.width, f.decimals, *static_cast<double*>(f.data)); break;
    case ui::FIELD_INT: ui::print_at_cursor("%*d", f.width, *static_cast<int16_t*>(f.data)); break;
    default: ui::write_text_n(static_cast<const char*>(f.data), f.width); break;
  }
}

void show_frame(int kind) {
  if (ui::show_screen(PRINT_SCREEN, 1) != 0) return;
  ui::set_colours(1, 15);
  ui::set_cursor(0, 1);
  ui::print_at_cursor("%-40.40s", print_screen_title(kind));
  ui::set_colours(0, 7);
  ui::set_cursor(NUMBER_ROW, 2);
  ui::write_text(number_label(kind));
  ui::set_cursor(21, 9);
  // Eight characters from column 9, directly ahead of the deposits field in the same row.
  ui::print_at_cursor("%-3.3s    :", store::currency_label().c_str());
}

// The next invoice number as the company parameters hold it.
void next_invoice_number(char* out6) {
  // Blanks stand when the parameters cannot be read; the number loop then treats the field as
  // empty. Nothing is counted up here, the number is only looked at.
  std::memset(out6, ' ', 6);
  if (store::read_single_record(store::F_APARAMS) != 0) return;
  std::memcpy(out6, store::field_ptr(store::F_APARAMS, slots::aparams::RECHNUNGSNR), 6);
}

// Draws the listed fields and then number and date in row 4. Those two need their own lines
// because header_fields never lists the number, and lists the date only while a new invoice may
// still be dated.
void show_header(calc::OrderHeader& h, int kind, bool shown) {
  calc::OrderHeader blank;
  calc::OrderHeader& v = shown ? h : blank;
  ui::set_colours(0, 7);
  for (const HeaderField& f : header_fields(v, kind)) {
    if (shown) show_field(f);
    else {
      ui::set_cursor(f.row, f.column);
      ui::repeat_char(' ', f.width);
    }
  }
  // A new invoice shows the number it is going to get.
  char number[6];
  std::memcpy(number, h.invoice_number, 6);
  // Only the local copy gets the expected number. The header must stay without one, since
  // has_invoice_number decides whether the date can be edited and whether a number is still to be
  // given.
  if (shown && takes_invoice_number(kind) && !has_invoice_number(h)) next_invoice_number(number);
  ui::set_cursor(4, VALUE_COL);
  if (shown) ui::write_text_n(number, 6);
  else ui::repeat_char(' ', 6);
  ui::set_cursor(4, 53);
  if (shown) ui::write_text_n(h.reference_date2, 8);
  else ui::repeat_char(' ', 8);
}

// Kinds asked for by invoice number start from the number in the company parameters, the others
// from the order last loaded on this screen.
void prefill(int kind, char* number6) {
  if (asks_invoice_number(kind)) next_invoice_number(number6);
  else std::memcpy(number6, invoicing_state().last_order_number, 6);
}

// The order under the number (an invoice number for the kinds that ask
// for one) into the document. 0, or 101 told as "Auftrag nicht vorhanden !".
int load(calc::OrderDocument& doc, const char* number6, int kind) {
  char order_number[6];
  std::memcpy(order_number, number6, 6);
  if (asks_invoice_number(kind)) {
    // The invoice number serves only to find the order. The record goes into a local buffer, from
    // which the order number is taken, and the load below then runs as if that order number had
    // been typed.
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    int rc = store::read_by_fields(F_AUFDAT, 3, {{A::RECHNUNGSNR, number6, 6}}, rec);
    if (rc == store::ERR_NOT_FOUND) {
      (void)ui::show_error_text(ORDER_MISSING);
      return rc;
    }
    if (rc != 0) {
      (void)ui::report_file_error(F_AUFDAT);
      return rc;
    }
    std::memcpy(order_number, rec + store::field_descriptor(F_AUFDAT, A::AUFTRAGSNR)->offset, 6);
  }
  int rc = documents::load_order(doc, order_number);
  if (rc == store::ERR_NOT_FOUND) (void)ui::show_error_text(ORDER_MISSING);
  else if (rc > 0) (void)ui::report_file_error(F_AUFDAT);
  return rc > 0 ? rc : 0;  // a chain that ends early prints what it holds
}

// Edits the header fields until F1 (true) or ESC (false).
bool edit_header(calc::OrderHeader& h, int kind) {
  // Built once: taking over another customer changes the contents of `h`, not the places the
  // entries point to.
  std::vector<HeaderField> fields = header_fields(h, kind);
  size_t at = 0;
  for (;;) {
    // edit_field writes straight into the header, so the old customer number has to be saved
    // before each edit; afterwards it could no longer be compared or handed on.
    char former[5];
    std::memcpy(former, h.customer_number, 5);
    ui::FieldSpec s = input_of(fields[at]);
    ui::set_colours(0, 3);
    int r = ui::edit_field(s);
    ui::set_colours(0, 7);
    show_field(fields[at]);
    // Only a number that really differs takes over the customer. Retyping the same one leaves name
    // and address lines changed for this printout as they are. The whole header is redrawn because
    // the takeover works on more than the field just edited.
    if (at == 0 && s.changed && std::memcmp(former, h.customer_number, 5) != 0) {
      orders::take_typed_customer(h, former);
      show_header(h, kind, true);
    }
    switch (r) {
      case ui::EDIT_F1: return true;
      case ui::EDIT_ESC: return false;
      case ui::EDIT_HELP: (void)ui::show_help(uint16_t(fields[at].help)); break;
      // The cursor wraps at both ends, so Enter on the last field returns to the first and only F1
      // or ESC leaves.
      case ui::EDIT_UP: at = at == 0 ? fields.size() - 1 : at - 1; break;
      default: at = (at + 1) % fields.size(); break;
    }
  }
}

// The questions before the header may be changed. True to go on; the
// kind may become the cancellation without printout.
bool confirmed(calc::OrderHeader& h, int& kind) {
  // Deletion does not go through refusal(). It asks with No as the default, and asks a second
  // time, naming the status, when the order counts as invoiced.
  if (kind == KIND_DELETE_INVOICES) {
    if (ui::ask_yes_no(DELETE_QUESTION, 'N') != 'J') return false;
    if (!documents::state_is_invoiced(h.state)) return true;
    char question[100];
    std::snprintf(question, sizeof question, INVOICED_QUESTION, documents::invoiced_state_name(h.state),
                  h.state);
    return ui::ask_yes_no(question, 'N') == 'J';
  }
  // A cancellation once only, of an invoice that was printed; no invoice
  // and credit note under one number.
  if (int why = refusal(kind, h.state)) {
    (void)ui::show_error_text(refusal_text(why));
    // before_invoice tests the same refusal again at print time; told here, it comes before the
    // user has worked through the header fields.
    return false;
  }
  if (kind != KIND_CANCELLATION) return ui::ask_yes_no(" Auftrag richtig (J/N) : ", 'J') == 'J';
  if (ui::ask_yes_no(" Rechnung wirklich stornieren (J/N) : ", 'N') != 'J') return false;
  // Payments stand on the receivable entry, which a cancellation deletes, so the user is told the
  // sum before it goes.
  const double paid = amount_paid(h.invoice_number);
  if (calc::amount_present(paid)) {
    char question[100];
    std::snprintf(question, sizeof question, " Auf die Rechnung sind %.2f %s bezahlt. Trotzdem stornieren (J/N) : ",
                  paid, store::currency_label().c_str());
    if (ui::ask_yes_no(question, 'N') != 'J') return false;
  }
  // Declining the printout does not abandon the cancellation; it goes on under the silent kind.
  // `kind` is a reference, so the caller sees the change.
  if (ui::ask_yes_no(" Mit Ausdruck (J/N) : ", 'J') != 'J') kind = KIND_SILENT_CANCELLATION;
  return true;
}

// Prints (or deletes) the loaded document. The screen is shown again after.
void run(calc::OrderDocument& doc, int kind) {
  calc::OrderHeader& h = doc.header;
  if (kind == KIND_DELETE_INVOICES) {
    int rc = documents::delete_order(h.order_number);
    if (rc == store::ERR_NOT_FOUND) (void)ui::show_error_text(ORDER_MISSING);
    return;
  }
  // Must be open before print_document: before_invoice puts the invoice date into the print engine
  // only while a scope exists. Its destructor brings the former date back, also after a cancelled
  // print.
  PrintDateScope dates(ui::today_text());
  (void)layouts::print_document(h, int16_t(kind));  // told by the printer and the recording themselves
}

}  // namespace

const char* print_screen_title(int kind) {
  switch (kind) {
    case KIND_CONFIRMATION: return "Auftragsbestätigung drucken"_cp;
    case KIND_INVOICE: return "Rechnung (aus Auftrag) drucken";
    case KIND_REPAIR: return "Reparaturrechnung drucken";
    case KIND_CANCELLATION: return "Rechnung stornieren";
    case KIND_DELIVERY_NOTE: return "Lieferschein drucken";
    case KIND_PRECALCULATION: return "Vorkalkulation drucken";
    case KIND_DELIVERY_INVOICE: return "Lieferrechnung drucken";
    case KIND_CREDIT_NOTE: return "Gutschrift drucken";
    case KIND_DELETE_INVOICES: case KIND_DELETE_ORDERS: return "Aufträge / Angebote löschen"_cp;
    default: return "Beleg drucken";
  }
}

void print_single_document(int kind) {
  // Deleting orders has a screen of its own, so nothing here is prepared for it.
  if (kind == KIND_DELETE_ORDERS) return orders::delete_orders();
  char number[6];
  prefill(kind, number);
  show_frame(kind);
  for (;;) {
    documents::show_number_field(number, NUMBER_ROW, VALUE_COL);
    int r = documents::edit_number_field(number, NUMBER_ROW, VALUE_COL);
    if (r == ui::EDIT_ESC) return;
    if (r == ui::EDIT_HELP) {
      (void)ui::show_help(uint16_t(HELP_PRINT_FIELDS));
      continue;
    }
    if (r == ui::EDIT_F7) {
      const bool invoices = kind == KIND_REPAIR || kind == KIND_DELETE_INVOICES;
      // A search left without a choice returns to the number field with the old number in place.
      if ((invoices ? documents::search_invoice() : documents::search_order()) != 0) continue;
      // The search leaves its find in the working record of F_AUFDAT. Which number is taken must
      // match what load() will look up. The chosen document is then loaded without another Enter.
      std::memcpy(number, store::field_ptr(F_AUFDAT, asks_invoice_number(kind) ? A::RECHNUNGSNR : A::AUFTRAGSNR), 6);
      documents::show_number_field(number, NUMBER_ROW, VALUE_COL);
    } else if (r != ui::EDIT_ENTER && r != ui::EDIT_F1 && r != ui::EDIT_DOWN) {
      continue;
    }
    if (static_cast<unsigned char>(number[0]) <= ' ') continue;

    calc::OrderDocument doc;
    // load() has already told the reason. The number is not prefilled again, so a mistyped one can
    // be corrected.
    if (load(doc, number, kind) != 0) continue;
    calc::OrderHeader& h = doc.header;
    // Remembered as soon as the order is loaded, even if the questions or the print are then
    // abandoned.
    if (!asks_invoice_number(kind)) std::memcpy(invoicing_state().last_order_number, h.order_number, 6);
    // A new invoice is dated today until another date is typed.
    if (takes_invoice_number(kind) && !has_invoice_number(h)) std::memcpy(h.reference_date2, ui::today_text(), 8);
    show_header(h, kind, true);
    // confirmed() may turn this into the silent cancellation, while the title, the header display
    // and the next prefill still need the kind the screen was opened with.
    int run_kind = kind;
    bool go = confirmed(h, run_kind);
    if (go && (run_kind == KIND_INVOICE || is_cancellation(run_kind))) {
      // Summed after the questions but before the fields are edited: the fresh sum replaces the
      // stored figure, and the user can still overwrite it. Other kinds keep the figure loaded
      // with the order. The redraw makes the new sum visible before editing starts.
      h.deposits_paid = sum_deposits(h.order_number);
      show_header(h, kind, true);
    }
    // A deletion skips the header fields, as nothing of them would be printed. ESC in the fields
    // drops the changes together with `doc`.
    if (go && (run_kind == KIND_DELETE_INVOICES || edit_header(h, run_kind))) run(doc, run_kind);
    show_frame(kind);
    // Prefilled anew because the run may have used up an invoice number.
    prefill(kind, number);
  }
}

}  // namespace invoicing
