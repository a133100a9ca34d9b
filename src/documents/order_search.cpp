// Order and invoice search: a prefix typed into one of the search fields,
// then the matching documents in key order, 14 at a time, with the project
// data and the print state of the highlighted one.
#include "documents/order_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "slots/akunden.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/list_view.h"
#include "tools/prefix_scan.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace documents {

namespace {

using store::F_AKUNDEN;
using store::F_AUFDAT;


constexpr int FIELD_COL = 12;
constexpr int LIST_TOP = 1, LIST_LEFT = 3, LIST_BOTTOM = 24, LIST_RIGHT = 77;
constexpr int WIDTH = 73;  // interior columns
// The layout depends on these sums: rows 4 to 17 hold the 14 list entries, 18 the project head and
// 19 to 21 the details. Another value for ROWS moves everything below it.
constexpr int FIRST_ROW = 4, ROWS = 14, PROJECT_HEAD_ROW = 18, DETAIL_ROW = 19;
constexpr int PAGE_STEPS = 18;
constexpr int KEY_ENTER = 13, KEY_ESC = 27;
// These are also the results search_order() and search_invoice() hand to their callers, so FOUND
// has to stay 0.
constexpr int FOUND = 0, LEFT = 1;

// One input line of the search window: `slot` is the aufdat field edited in place, `key_slot` the
// key its text is looked up by, and `label` the name put into the list's title.
struct SearchField {
  int row, slot, key_slot, width, type;
  const char* label;
  uint16_t help;
};

// Everything in which the two searches differ, so that search() and run_list() serve both.
struct Variant {
  int window;
  std::vector<SearchField> fields;
  const char* title;       // with %-14.14s for the label
  const char* column_head;
  const char* printed_label;
  // When false, the help key in a search field is ignored and the fields' `help` values are not
  // used.
  bool field_help;
  uint16_t list_help;
  bool invoices;           // only order numbers beginning with "R"
};

// The order of the fields is the order in which Enter and the arrows visit them; the first is
// where the input starts.
const Variant& order_variant() {
  static const Variant v{
      146,
      {{1, slots::aufdat::AUFTRAGSNR, 1, 6, ui::FIELD_UPPER, "Auftrags - Nr. ", 59141},
       {2, slots::aufdat::NAME, 2, 40, ui::FIELD_TEXT, "Kunden - Name  ", 59142},
       {3, slots::aufdat::RECHNUNGSNR, 3, 6, ui::FIELD_UPPER, "Rechnungs - Nr.", 59143}},
      "Aufträge suchen über %-14.14s "_cp,
      "Auf.-Nr. Rg.-Nr. Name Rechnungsadresse",
      "Gedruckt als",
      true,
      59144,
      false};
  return v;
}

const Variant& invoice_variant() {
  static const Variant v{146 + 1,
                         {{2, slots::aufdat::RECHNUNGSNR, 3, 6, ui::FIELD_UPPER, "Rechnungs-Nr.", 0},
                          {3, slots::aufdat::NAME, 2, 40, ui::FIELD_TEXT, "Kunden - Name", 0}},
                         "Rechnungen suchen über %-14.14s "_cp,
                         "Rg.-Nr.   Name Rechnungsadresse",
                         "Gedruckt am ",
                         false,
                         59147,
                         true};
  return v;
}

// Looks into the record image it is given instead of the working record, as the scan uses it as a
// filter. Without a field description nothing counts as an invoice.
bool is_invoice(const uint8_t* record) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AUFDAT, slots::aufdat::AUFTRAGSNR);
  return d && record[d->offset] == 'R';
}
// The exact opposite of is_invoice(), so a document turns up in one of the two searches and never
// in both.
bool is_order(const uint8_t* record) { return !is_invoice(record); }

std::string trimmed(int slot) { return store::get_trimmed(F_AUFDAT, slot); }

// Parts joined with ", ", blank ones left out.
std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    // A part is judged by its first byte alone: one that is empty or begins with a blank or
    // control byte is left out together with its comma.
    if (p.empty() || uint8_t(p[0]) < '!') continue;
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

// The record argument is ignored and the fields come from the working record of aufdat. This works
// because run_list() gives the list that same record as its read buffer.
void draw_order_row(int row, const uint8_t*) {
  std::string address =
      joined({trimmed(slots::aufdat::NAME), trimmed(slots::aufdat::STRASSE), trimmed(slots::aufdat::ORT)});
  ui::set_cursor(row, 0);
  ui::print_at_cursor(" %6.6s  %6.6s  %-55.55s", store::get_text(F_AUFDAT, slots::aufdat::AUFTRAGSNR).c_str(),
                      store::get_text(F_AUFDAT, slots::aufdat::RECHNUNGSNR).c_str(), address.c_str());
}

void draw_invoice_row(int row, const uint8_t*) {
  std::string first = trimmed(slots::aufdat::VORNAME);
  // The blank is added only behind a first name, so a company name without one starts at the left
  // edge.
  std::string name = first.empty() ? trimmed(slots::aufdat::NAME) : first + " " + trimmed(slots::aufdat::NAME);
  std::string address = joined({name, trimmed(slots::aufdat::STRASSE), trimmed(slots::aufdat::ORT)});
  ui::set_cursor(row, 0);
  ui::print_at_cursor(" %6.6s   %-65.65s", store::get_text(F_AUFDAT, slots::aufdat::RECHNUNGSNR).c_str(), address.c_str());
}

// The print state as the detail area names it.
const char* print_state_text(uint8_t status) {
  // A zero byte is treated like a blank state. States not listed show as blanks, not as an error.
  switch (status) {
    case ' ': case 0: return "Kein Ausdruck";
    case 'A': return "Angebot      ";
    case 'B': return "Auftragsbest.";
    case 'C': return "Blankett     ";
    case 'G': return "Gutschrift   ";
    case 'L': case 'R': case 'T': return "Rechnung     ";
    case 'S': case 'U': return "Storno       ";
    default: return "             ";
  }
}

// Leaves the colours set and the cursor behind the blanks, so callers place the cursor again
// before they write into the row.
void paint_row(int row, int fg, int bg) {
  ui::set_colours(fg, bg);
  ui::set_cursor(row, 0);
  ui::repeat_char(' ', WIDTH);
}

// Shows the working record, so the list functions must have left the highlighted document there.
// The fixed widths pad short values with blanks, which wipes out the longer ones of the document
// shown before.
void draw_detail(const Variant& v) {
  ui::set_colours(0, 7);
  const int site[3] = {slots::aufdat::BAUSTELLE, slots::aufdat::BAUSTELLE2, slots::aufdat::BAUSTELLE3};
  for (int i = 0; i < 3; ++i) {
    ui::set_cursor(DETAIL_ROW + i, 0);
    ui::print_at_cursor("%-40.40s", store::get_text(F_AUFDAT, site[i]).c_str());
  }
  ui::set_cursor(DETAIL_ROW, 55);
  ui::print_at_cursor("%-8.8s", store::get_text(F_AUFDAT, slots::aufdat::BESTELLDATUM).c_str());
  ui::set_cursor(DETAIL_ROW + 1, 55);
  ui::print_at_cursor("%-18.18s", store::get_text(F_AUFDAT, slots::aufdat::BESTELLNR).c_str());
  ui::set_cursor(DETAIL_ROW + 2, 55);
  if (v.invoices) ui::print_at_cursor("%-8.8s", store::get_text(F_AUFDAT, slots::aufdat::RECHNUNGSDATUM).c_str());
  else ui::print_at_cursor("%-18.18s", print_state_text(store::field_ptr(F_AUFDAT, slots::aufdat::STATUS)[0]));
}

void draw_list_frame(const Variant& v, const SearchField& f, const std::vector<uint8_t>& text) {
  paint_row(0, 15, 4);
  ui::set_cursor(0, 0);
  ui::print_at_cursor(v.title, f.label);
  paint_row(1, 15, 4);
  ui::set_cursor(1, 0);
  // The text has no terminating zero; its size is given as the precision too, which keeps the
  // output from reading past its end. An empty text prints nothing.
  ui::print_at_cursor("Für Suchbereich : %*.*s "_cp, int(text.size()), int(text.size()),
                      reinterpret_cast<const char*>(text.data()));
  ui::set_colours(0, 7);
  ui::set_cursor(2, 0);
  ui::repeat_char(0xC4, WIDTH);
  paint_row(3, 15, 1);
  ui::set_cursor(3, 0);
  ui::write_text(v.column_head);
  paint_row(PROJECT_HEAD_ROW, 15, 1);
  ui::set_cursor(PROJECT_HEAD_ROW, 0);
  ui::write_text("Projekt                                  Betreff");
  ui::set_colours(0, 7);
  const char* labels[3] = {"Best.-Datum ", "Best,-Nummer", v.printed_label};
  for (int i = 0; i < 3; ++i) {
    ui::set_cursor(DETAIL_ROW + i, 40);
    // The bars stand in columns 40 and 53 with 12 columns between them for a label, and
    // draw_detail() puts the values at 55. Labels must therefore be 12 characters or shorter.
    ui::write_text("║            │"_cp);
    ui::set_cursor(DETAIL_ROW + i, 41);
    ui::write_text(labels[i]);
  }
}

// The list of the documents found; FOUND with the chosen one in the
// working record, LEFT on ESC.
int run_list(const Variant& v, const SearchField& f, const std::vector<uint8_t>& text, tools::PrefixScan& scan) {
  uint8_t* rec = store::record_of(F_AUFDAT);
  // A window that cannot be opened counts as leaving the list, and search() then restores the
  // caller's record.
  if (ui::open_window(LIST_TOP, LIST_LEFT, LIST_BOTTOM, LIST_RIGHT, 0, 7, 1, false, 0) != 0) return LEFT;
  ui::set_cursor_size(0);
  draw_list_frame(v, f, text);
  tools::ListView view;
  view.first_row = FIRST_ROW;
  view.rows = ROWS;
  view.width = WIDTH;
  view.draw = v.invoices ? draw_invoice_row : draw_order_row;
  // The scan must already stand on its first match: search() calls scan_first() and comes here
  // only if that succeeded.
  tools::list_fill(view, scan, rec);
  int result = LEFT;
  for (;;) {
    draw_detail(v);
    int key = ui::read_key();
    int code = key == 0 ? ui::read_key() : 0;
    if (key == KEY_ENTER) {
      // The chosen document is read once more before it is handed over; if that fails the list
      // ends as if left with ESC.
      result = tools::scan_reread(scan, rec) == 0 ? FOUND : LEFT;
      break;
    }
    if (key == KEY_ESC) break;
    int e = 0;
    switch (code) {
      case platform::SCAN_DOWN: e = tools::list_move(view, scan, rec, 1); break;
      case platform::SCAN_UP: e = tools::list_move(view, scan, rec, -1); break;
      case platform::SCAN_PGDN: e = tools::list_page(view, scan, rec, 1, PAGE_STEPS); break;
      case platform::SCAN_PGUP: e = tools::list_page(view, scan, rec, -1, PAGE_STEPS); break;
      case platform::SCAN_END: e = tools::list_run(view, scan, rec, 1); break;
      case platform::SCAN_HOME: e = tools::list_run(view, scan, rec, -1); break;
      case platform::SCAN_F10:
        ui::show_help(v.list_help);
        ui::set_cursor_size(0);
        break;
      default: break;
    }
    // A nonzero result from any of the movements sounds the tone and the list stays open; help and
    // unknown keys leave `e` at 0.
    if (e != 0) ui::sound_tone(50, 5);
  }
  ui::close_window();
  return result;
}

// F7 in the name field: a customer's name from the customer search.
bool name_from_customer(const SearchField& f, int& length) {
  if (tools::customer_search_dialog() != 0) return false;
  // The name goes into the search field itself, so it is also what the field shows afterwards. The
  // length leaves out the padding, as blanks in the search text would have to match too.
  store::set_text(F_AUFDAT, f.slot, store::get_text(F_AKUNDEN, slots::akunden::NAME));
  length = int(store::get_trimmed(F_AUFDAT, f.slot).size());
  return true;
}

void show_fields(const Variant& v) {
  ui::set_colours(0, 7);
  for (const SearchField& f : v.fields) tools::write_bytes_at(f.row, FIELD_COL, store::field_ptr(F_AUFDAT, f.slot), f.width);
}

int search(const Variant& v) {
  // Every field and key of the variant is checked before the screen or the working record is
  // touched.
  for (const SearchField& f : v.fields)
    if (!store::field_ptr(F_AUFDAT, f.slot) || store::key_number(F_AUFDAT, f.key_slot) == 0) return LEFT;
  uint8_t* rec = store::record_of(F_AUFDAT);
  // The search types and reads in the working record, so the caller's content is set aside here
  // and copied back at the end unless a document was chosen.
  std::vector<uint8_t> saved(rec, rec + store::WORK_RECORD_SIZE);
  if (!tools::open_window_image(v.window)) return LEFT;
  store::clear_record(F_AUFDAT);
  int result = LEFT;
  size_t field = 0;
  for (bool done = false; !done;) {
    // Drawn again in each round, because a customer's name or the text put back after a miss has
    // changed the record behind the fields.
    show_fields(v);
    const SearchField& f = v.fields[field];
    ui::FieldSpec field_input =
        ui::field_input_at(store::field_ptr(F_AUFDAT, f.slot), f.row, FIELD_COL, f.type, f.width);
    ui::set_colours(0, 7);
    ui::set_cursor_size(7);
    int r = ui::edit_field(field_input);
    if (r == ui::EDIT_ESC) break;
    if (r == ui::EDIT_HELP) {
      if (v.field_help) ui::show_help(f.help);
      continue;
    }
    int length = field_input.entered;
    // F1 starts even with an empty field; the search text then has length 0 and limits nothing, so
    // the list covers all documents of the variant.
    bool start = length > 0 || r == ui::EDIT_F1;
    // F7 replaces the decision above: it searches only from the name field and only after a
    // customer was taken, whatever was typed before.
    if (r == ui::EDIT_F7) start = f.slot == slots::aufdat::NAME && name_from_customer(f, length);
    if (start) {
      // Only this copy is turned to upper case, umlauts of CP437 included; the field keeps the
      // spelling typed.
      std::vector<uint8_t> text(store::field_ptr(F_AUFDAT, f.slot), store::field_ptr(F_AUFDAT, f.slot) + length);
      for (uint8_t& c : text) c = platform::to_upper_437(c);
      tools::PrefixScan scan;
      tools::scan_init_field(scan, F_AUFDAT, f.key_slot, f.slot, text.data(), length,
                             v.invoices ? is_invoice : is_order);
      // The search field as typed: the list reads into the working record.
      std::vector<uint8_t> typed(rec, rec + store::WORK_RECORD_SIZE);
      if (tools::scan_first(scan, rec) == 0) {
        result = run_list(v, f, text, scan);
        break;
      }
      // After a miss the typed text returns to the fields, so it can be corrected instead of
      // entered again.
      std::copy(typed.begin(), typed.end(), rec);
      ui::sound_tone(50, 5);
    }
    // Reached after a miss as well, so Enter then goes on to the next field. The selection wraps
    // at both ends; adding the size before subtracting 1 keeps the unsigned index from falling
    // below 0: from field 0 of 3, (0 + 3 - 1) % 3 is 2.
    if (r == ui::EDIT_DOWN || r == ui::EDIT_ENTER) field = (field + 1) % v.fields.size();
    else if (r == ui::EDIT_UP) field = (field + v.fields.size() - 1) % v.fields.size();
  }
  ui::close_window();
  ui::set_cursor_size(7);
  if (result != FOUND) std::copy(saved.begin(), saved.end(), rec);
  return result;
}

}  // namespace

int search_order() { return search(order_variant()); }
int search_invoice() { return search(invoice_variant()); }

}  // namespace documents
