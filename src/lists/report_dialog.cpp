// The dialog and the output stream of the order and receivables lists.
#include "lists/report_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "documents/order_search.h"
#include "lists/order_lists.h"
#include "lists/receivable_lists.h"
#include "master/record_lookup.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace lists {

namespace {

// Asks for the sort order, the key range, the period and the output of a list, then runs it. The
// answers collect in a ReportSelection: with CSV chosen it goes to a writer that creates a file,
// otherwise it is copied into a ReportRun whose callbacks send text to the print engine and watch
// for ESC. A screen or printer must be selected before the list starts, and the printout is
// finished afterwards even if the user broke it off. List 42 uses only the dialog part and leaves
// it with its own questions.
constexpr int KEY_ESC = 27;

// Any number not named here gets the title of the order list, 61 included.
const char* title_of(int type) {
  switch (type) {
    case 40: return " 9 Liste der offenen Kundenforderungen";
    case 41: return "21 Rechnungsjournal";
    case 42: return "22 Buchungsdatei KHK-Fibu erstellen";
    case 60: return "10 Angebots - Liste";
    default: return "11 Auftrags - Liste";
  }
}

// One entry of `width` characters at (row, col); false on ESC.
bool edit_entry(char* buffer, int row, int col, int width, int type = ui::FIELD_UPPER) {
  ui::FieldSpec f;
  f.data = buffer;
  f.row = int16_t(row);
  f.column = int16_t(col);
  f.type = int16_t(type);
  f.width = int16_t(width);
  return ui::edit_field(f) != ui::EDIT_ESC;
}

// F7 in a range field: the record chosen from the list gives its key
// value. The journal has no such list.
bool pick_key(int type, int key_slot, char* buffer, int width) {
  const bool orders = type == 60 || type == 61;
  const int file = orders ? store::F_AUFDAT : store::F_AREBU;
  const int rc = orders ? documents::search_order() : master::browse_records(file, key_slot, 0);
  if (rc != 0) return false;
  // Key 1 is the number and any other key the name, matching the range field that is being filled.
  const int slot = key_slot == 1 ? (orders ? slots::aufdat::AUFTRAGSNR : slots::arebu::RECHNUNGSNR)
                                 : (orders ? slots::aufdat::NAME : slots::arebu::KUNDENNAME);
  const std::string value = store::get_text(file, slot);
  // Blanks first, then at most width characters: \"4711\" in a field of 6 becomes \"4711\" and two
  // blanks. No terminator is written, so the one the caller set at buffer[width] stays in force.
  std::memset(buffer, ' ', size_t(width));
  std::memcpy(buffer, value.data(), std::min(value.size(), size_t(width)));
  return true;
}

// A range field with F7 where the list offers one; false on ESC.
bool edit_range_entry(int type, int key_slot, char* buffer, int row, int col, int width) {
  for (;;) {
    ui::FieldSpec f;
    f.data = buffer;
    f.row = int16_t(row);
    f.column = int16_t(col);
    f.type = int16_t(key_slot == 1 ? ui::FIELD_UPPER : ui::FIELD_TEXT);
    f.width = int16_t(width);
    const int result = ui::edit_field(f);
    if (result == ui::EDIT_ESC) return false;
    // For lists 41 and 42 F7 simply accepts the entry; elsewhere it opens the list and the loop
    // returns to the same field.
    if (result != ui::EDIT_F7 || type == 41 || type == 42) return true;
    if (pick_key(type, key_slot, buffer, width)) {  // ESC in the list keeps the entry
      ui::set_cursor(row, col);  // the editor shows an entry only as it is typed
      ui::write_text_n(buffer, width);
    }
  }
}

std::string trimmed(const char* s, size_t n) {
  // Reads no further than n or the first terminator, so a field left blank comes back as an empty
  // string.
  std::string t(s, strnlen(s, n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

int last_year_of_month(const char* month2, const std::string& today, int this_year) {
  // With today in January 2025, \"12\" gives 2024 because 12 > 1, while \"01\" gives 2025. Two
  // blanks work out to -176 and fall under the range test, which keeps this_year, as does a date
  // that cannot be read.
  const int m = (month2[0] - '0') * 10 + (month2[1] - '0');
  int dm = 0, dy = 0;
  if (!date_month_year(today.c_str(), dm, dy) || m < 1 || m > 12) return this_year;
  return m > dm ? this_year - 1 : this_year;
}

bool is_order_or_receivable_list(int type) { return type == 40 || type == 41 || type == 60 || type == 61; }

bool ask_report_selection(int type, ReportSelection& sel) {
  ui::BoxScope box;
  if (!box.open(4, 8, 18, 72, 15, 1, 1, false, 1)) return false;
  ui::set_cursor(1, 4);
  ui::write_text(title_of(type));

  static const char* const ORDER_MENU[] = {"", "Nach    Nummer     sortiert", "Nach Name/Bezeich. sortiert"};
  int choice = ui::pull_down_menu(ORDER_MENU, 2, 1, 7, 24, 0, 0);
  ui::close_window();
  if (choice == ui::MENU_CANCEL) return false;
  sel.key_slot = choice == 2 ? 2 : 1;
  const int width = sel.key_slot == 1 ? 6 : 40;

  char from[41], to[41];
  std::memset(from, ' ', sizeof from);
  std::memset(to, ' ', sizeof to);
  // The terminator sits right after the visible field, at 6 for a number and 40 for a name. Blanks
  // behind it in the shorter case are never read, since trimmed stops there.
  from[width] = to[width] = '\0';
  ui::set_cursor(5, 2);
  ui::write_text("von : ");
  ui::set_cursor(7, 2);
  ui::write_text("bis : ");
  if (!edit_range_entry(type, sel.key_slot, from, 5, 8, width)) return false;
  if (!edit_range_entry(type, sel.key_slot, to, 7, 8, width)) return false;
  sel.from = trimmed(from, sizeof from);
  sel.to = trimmed(to, sizeof to);

  if (type == 40 || type == 41 || type == 42) {
    // The month comes with a year of the user's choice (today's by
    // default), so a list of an earlier year can still be printed. The
    // booking file takes the month's last occurrence: December typed in
    // January is the December before.
    char month[3] = "  ", year[5] = "    ";
    int day = 0, y = 0;
    (void)head_date(sel.today, day, y);
    const std::string this_year = std::to_string(y % 10000);
    // Unless the year has four digits the field stays blank for the user to fill.
    if (this_year.size() == 4) std::memcpy(year, this_year.data(), 4);
    ui::set_cursor(9, 2);
    ui::write_text("F\x81r Monat 01 - 12 : ");
    ui::set_cursor(9, 30);
    ui::write_text("Jahr : ");
    ui::set_cursor(9, 37);
    ui::write_text_n(year, 4);
    for (;;) {
      if (!edit_entry(month, 9, 22, 2)) return false;
      // The year is adjusted only while the field still shows today's year. Once it holds another
      // one, typed or set here, a further pass after a rejected entry leaves it alone.
      if (type == 42 && std::memcmp(year, this_year.data(), 4) == 0) {
        const std::string y4 = std::to_string(last_year_of_month(month, sel.today, y));
        if (y4.size() == 4) std::memcpy(year, y4.data(), 4);
        ui::set_cursor(9, 37);
        ui::write_text_n(year, 4);
      }
      if (!edit_entry(year, 9, 37, 4)) return false;
      if (parse_month_filter(month, year, sel.month)) break;
      (void)ui::show_error_text("Monat 01 bis 12 und Jahr mit vier Ziffern eingeben");
    }
  }
  if (type == 42) {
    ui::set_cursor(11, 2);
    ui::write_text("Schon \x81" "bertragene Rechnungen auslassen (J/N) :");
    ui::set_cursor(12, 2);
    ui::write_text("Format  K = KHK-Fibu  D = DATEV  B = beide :");
    // The defaults are to leave nothing out and to write format K; any other letter than those
    // offered sounds a tone and asks again.
    char skip[2] = "N", format[2] = "K";
    for (;;) {
      if (!edit_entry(skip, 11, 49, 1)) return false;
      if (skip[0] == 'J' || skip[0] == 'N') break;
      ui::sound_tone(30, 10);
    }
    for (;;) {
      if (!edit_entry(format, 12, 47, 1)) return false;
      if (format[0] == 'K' || format[0] == 'D' || format[0] == 'B') break;
      ui::sound_tone(30, 10);
    }
    sel.skip_exported = skip[0] == 'J';
    sel.booking_format = format[0];
    // List 42 ends here, so screen and csv keep the values the caller passed in.
    return true;
  }

  // The journal goes to paper or into a file, never to the screen.
  ui::set_cursor(11, 2);
  ui::write_text(type == 41 ? "Ausgabe  D = Drucker  C = CSV-Datei :" : "Ausgabe  D = Drucker  B = Bildschirm  C = CSV-Datei :");
  // One blank after the prompt: it starts at column 2 and is 37 or 53 characters long, which gives
  // 40 or 56.
  const int col = type == 41 ? 40 : 56;
  for (;;) {
    // Set anew in each pass, so a refused letter, such as B for the journal, brings the D back.
    char mode[2] = "D";
    if (!edit_entry(mode, 11, col, 1)) return false;
    if (mode[0] == 'D' || (mode[0] == 'B' && type != 41) || mode[0] == 'C') {
      sel.screen = mode[0] == 'B';
      sel.csv = mode[0] == 'C';
      return true;
    }
  }
}

// Meant for the types that is_order_or_receivable_list accepts; any type other than 40 and 41 is
// run as an order file list.
void run_order_or_receivable_list(int type, const char* today) {
  ReportSelection sel;
  // At most eight characters are taken, so the text needs no terminator after the eighth; a null
  // pointer gives eight blanks.
  sel.today = today ? std::string(today, strnlen(today, 8)) : "        ";
  if (!ask_report_selection(type, sel)) return;
  if (sel.csv) {
    const std::string name = "LISTE" + std::to_string(type) + ".CSV";
    std::string error;
    long rows = 0;
    bool ok = type == 40   ? write_open_items_csv(sel, name, error, &rows)
              : type == 41 ? write_journal_csv(sel, name, error, &rows)
                           : write_order_list_csv(type, sel, name, error, &rows);
    if (!ok) {
      (void)ui::show_error_text(error.c_str());
      return;
    }
    ui::BoxScope box;
    if (box.open(10, 16, 14, 64, 15, 1, 1, false, 1)) {
      ui::set_cursor(0, 1);
      ui::write_text(("CSV-Datei " + name + " geschrieben: " + std::to_string(rows) + " Zeilen").c_str());
      ui::set_cursor(2, 1);
      ui::write_text("Bitte eine Taste dr\x81" "cken");
      if (ui::read_key() == 0) (void)ui::read_key();
    }
    return;
  }

  print::JobTitle job{title_of(type), "", sel.today};
  if ((sel.screen ? print::select_screen(job) : print::select_printer(1, job)) != print::PRINT_OK) return;
  if (!sel.screen) print::send_printer_control(print::control::LINE_END);

  ReportRun run;
  // The run gets its own copy, so the journal's change to screen does not reach the sel tested
  // below.
  run.sel = sel;
  run.emit = [](std::string_view text) { print::print_text(text); };
  run.stop = [] {
    // A waiting key other than ESC is consumed and ignored, and the list goes on.
    if (!ui::key_available() || ui::read_key() != KEY_ESC) return false;
    return ui::ask_yes_no(" Ausdruck beenden (J/N) : ", 'N') == 'J';
  };
  {
    // The inner block ends the box's scope before finish_printout is called. With screen output
    // the box is not opened at all.
    ui::BoxScope box;
    if (!sel.screen && box.open(10, 24, 13, 56, 15, 4, 1, false, 1)) {
      ui::set_cursor(0, 1);
      ui::write_text("  Mit der ESC-Taste k\x94nnen   ");
      ui::set_cursor(1, 1);
      ui::write_text("   Sie den Druck abbrechen   ");
    }
    switch (type) {
      case 40: (void)print_open_items(run); break;
      case 41: (void)print_booking_journal(run, store::get_text(store::F_APARAMS, slots::aparams::FIRMA1)); break;
      default:
        (void)print_order_list(run, type, store::get_double(store::F_APARAMS, slots::aparams::MONATSUMSATZ));
        break;
    }
  }
  // What was printed before an early end stays printed.
  (void)print::finish_printout(true);
}

}  // namespace lists
