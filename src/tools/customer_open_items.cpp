// The open items of a customer (Shift+F8): the customer chosen in window
// image 30, then the unsettled receivables with their totals by dunning
// level. The working records of akunden and arebu are given back as they
// were.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/customer_lookup.h"
#include "tools/list_view.h"
#include "tools/prefix_scan.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "tools/tools_state.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace tools {

namespace {

using store::F_AKUNDEN;
using store::F_AREBU;

constexpr int WINDOW = 30;
constexpr int FIELD_COL = 12;
constexpr uint16_t HELP_CUSTOMER = 59091, HELP_LIST = 59092;
constexpr int KEY_ENTER = 13, KEY_ESC = 27;

// The view window.
constexpr int V_TOP = 1, V_LEFT = 3, V_BOTTOM = 24, V_RIGHT = 69;
// Window columns 3 to 69 without the frame: 69 - 3 - 1 = 65, which is also six headings of 10
// characters with five separators.
constexpr int V_WIDTH = 65;
// Rows 0 to 3 hold the totals and the headings, so the list takes rows 4 to 21.
constexpr int V_FIRST_ROW = 4, V_ROWS = 18;
constexpr int LEVELS = 5;
// A total column is 11 cells wide with its separator, and the one at 0 holds the sum of the
// levels. Level 0 thus begins at 11 and its amount one cell further in, at 12.
constexpr int LEVEL_COLUMN[LEVELS] = {12, 23, 34, 45, 56};

// Filter for the scan: only a 'J' marks a receivable as settled, so a blank or another character
// keeps it in the list. Without a descriptor for the field every record passes.
bool unsettled(const uint8_t* record) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AREBU, slots::arebu::ERLEDIGT);
  return !d || record[d->offset] != 'J';
}

// Dunning level 0..4 from field 17 (blank counts as 0); -1 for others.
int level_of(uint8_t c) {
  if (c == ' ' || c == 0) return 0;
  if (c >= '0' && c <= '4') return c - '0';
  return -1;
}

std::string text(int slot) { return store::get_text(F_AREBU, slot); }

// The record argument goes unused, because the fields are read through the working record of
// arebu. This works only while the scan reads into that same buffer, as open_items_view arranges
// with record_of.
void draw_receivable(int row, const uint8_t*) {
  ui::set_cursor(row, 0);
  ui::print_at_cursor(store::currency_in("  %6.6s   %8.8s    %10.2f DM       %8.8s           %1.1s").c_str(),
                      text(slots::arebu::RECHNUNGSNR).c_str(), text(slots::arebu::RECHNUNGSDATUM).c_str(),
                      store::get_double(F_AREBU, slots::arebu::OFFEN), text(slots::arebu::STATUSDATUM).c_str(),
                      text(slots::arebu::MAHNSTUFE).c_str());
}

void show_totals(PrefixScan& scan, uint8_t* rec) {
  double total[LEVELS] = {};
  // Runs the scan through to its end and leaves it on the last entry; the later list_fill starts
  // it again from the first.
  for (int e = scan_first(scan, rec); e == 0; e = scan_step(scan, rec, 1)) {
    int level = level_of(store::field_ptr(F_AREBU, slots::arebu::MAHNSTUFE)[0]);
    // A level outside 0 to 4 goes into no column and, since the sum adds up the columns, not into
    // the sum either.
    if (level >= 0) total[level] = ui::checked_amount(total[level] + store::get_double(F_AREBU, slots::arebu::OFFEN));
  }
  double sum = 0;
  for (int i = 0; i < LEVELS; ++i) {
    ui::set_cursor(1, LEVEL_COLUMN[i]);
    ui::print_at_cursor("%9.2f", total[i]);
    sum += total[i];
  }
  ui::set_cursor(1, 1);
  ui::print_at_cursor("%9.2f", ui::checked_amount(sum));
}

void open_items_view() {
  uint8_t* rec = store::record_of(F_AREBU);
  int key_slot = key_slot_of_field(F_AREBU, slots::arebu::KUNDENNR);
  const uint8_t* number = store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER);
  PrefixScan scan;
  // All five characters of the number form the prefix, so together with the filter the scan covers
  // the unsettled receivables of this one customer.
  if (!key_slot ||
      !scan_init_field(scan, F_AREBU, key_slot, slots::arebu::KUNDENNR, number, CUSTOMER_NUMBER_LENGTH, unsettled))
    return;
  if (scan_first(scan, rec) != 0) {
    ui::sound_tone(50, 5);  // nothing open: no view
    return;
  }
  ui::set_cursor_size(0);
  if (ui::open_window(V_TOP, V_LEFT, V_BOTTOM, V_RIGHT, 0, 7, 1, false, 0) != 0) return;
  const char* const head[4] = {
      "Gesamt OP.│ohne Mahn.│1. Mahnung│2. Mahnung│3. Mahnung│4. Mahnung"_cp,
      "          │          │          │          │          │          "_cp,
      "──────────┴──────────┴──────────┴──────────┴──────────┴──────────"_cp,
      " Rech.-Nr. Rech.-Datum offener Betrag  letzte Bewegung  Mahnstufe",
  };
  for (int r = 0; r < 4; ++r) {
    ui::set_cursor(r, 0);
    ui::write_text(head[r]);
  }
  show_totals(scan, rec);

  ListView view;
  view.first_row = V_FIRST_ROW;
  view.rows = V_ROWS;
  view.width = V_WIDTH;
  view.draw = draw_receivable;
  list_fill(view, scan, rec);
  for (;;) {
    int key = ui::read_key();
    // Keys such as the arrows arrive as a 0 followed by a scan code. For a plain key code stays 0
    // and the switch does nothing.
    int code = key == 0 ? ui::read_key() : 0;
    if (key == KEY_ENTER || key == KEY_ESC) break;
    int e = 0;
    switch (code) {
      case platform::SCAN_DOWN: e = list_move(view, scan, rec, 1); break;
      case platform::SCAN_UP: e = list_move(view, scan, rec, -1); break;
      case platform::SCAN_PGDN: e = list_page(view, scan, rec, 1, V_ROWS); break;
      case platform::SCAN_PGUP: e = list_page(view, scan, rec, -1, V_ROWS); break;
      // list_run returns 0 when ESC stops it, so that ESC ends the run and leaves the view open.
      case platform::SCAN_END: e = list_run(view, scan, rec, 1); break;
      case platform::SCAN_HOME: e = list_run(view, scan, rec, -1); break;
      case platform::SCAN_F10:
        ui::show_help(HELP_LIST);
        ui::set_cursor_size(0);
        break;
      default: break;
    }
    // A page that stops at an end sounds the tone too, even after some of its 18 steps were made.
    if (e != 0) ui::sound_tone(50, 5);
  }
  ui::close_window();
  ui::set_cursor_size(7);
}

void show_customer() {
  ui::set_colours(0, 7);
  const uint8_t* number = store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER);
  ui::set_cursor(2, FIELD_COL);
  if (number[0] == 0) ui::write_text("     ");
  else write_bytes_at(2, FIELD_COL, number, CUSTOMER_NUMBER_LENGTH);
  const int address[3] = {slots::akunden::NAME, slots::akunden::STRASSE, slots::akunden::ORT};
  for (int i = 0; i < 3; ++i)
    write_bytes_at(3 + i, FIELD_COL, store::field_ptr(F_AKUNDEN, address[i]),
                   store::field_length(F_AKUNDEN, address[i]));
}

// Looks the number in the working record up; a number not on file leaves
// the other customer fields blank.
bool look_up() {
  if (find_customer() == 0) return true;
  // Taken out before clear_record wipes it, so that the number typed stays in the field.
  std::string number = store::get_text(F_AKUNDEN, slots::akunden::NUMMER);
  store::clear_record(F_AKUNDEN);
  store::set_text(F_AKUNDEN, slots::akunden::NUMMER, number);
  return false;
}

}  // namespace

void customer_open_items() {
  ToolsState& t = tools_state();
  // Keeps a second call from starting the tool inside itself while it waits for a key.
  if (t.open_items_open) return;
  // Checked before anything is saved, opened or cleared, so this return has nothing to give back.
  if (!store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER) || !store::field_ptr(F_AREBU, slots::arebu::OFFEN)) return;
  std::vector<uint8_t> saved_customer(store::record_of(F_AKUNDEN), store::record_of(F_AKUNDEN) + store::WORK_RECORD_SIZE);
  std::vector<uint8_t> saved_receivable(store::record_of(F_AREBU), store::record_of(F_AREBU) + store::WORK_RECORD_SIZE);
  if (!open_window_image(WINDOW)) return;
  t.open_items_open = true;

  store::clear_record(F_AKUNDEN);
  store::set_text(F_AKUNDEN, slots::akunden::NUMMER, store::record_access().current_customer);
  bool found = look_up();
  for (;;) {
    show_customer();
    ui::FieldSpec field_input;
    // The field is edited directly in the working record, where look_up then finds the number.
    field_input.data = store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER);
    field_input.row = 2;
    field_input.column = FIELD_COL;
    field_input.type = ui::FIELD_UPPER;
    field_input.mode = 7;
    field_input.width = CUSTOMER_NUMBER_LENGTH;
    int r = ui::edit_field(field_input);
    if (r == ui::EDIT_ESC) break;
    if (r == ui::EDIT_HELP) {
      ui::show_help(HELP_CUSTOMER);
      continue;
    }
    if (r == ui::EDIT_F7) {
      // A dialog left without a customer puts the former record back, so found keeps its value for
      // that record.
      if (customer_search_dialog() == 0) found = true;
      continue;
    }
    found = look_up();
    // look_up has just run on the number as it now stands, so F1 opens the view only for a
    // customer on file.
    if (r == ui::EDIT_F1 && found) {
      open_items_view();
      ui::set_cursor_size(7);
    }
  }
  ui::close_window();
  std::copy(saved_customer.begin(), saved_customer.end(), store::record_of(F_AKUNDEN));
  std::copy(saved_receivable.begin(), saved_receivable.end(), store::record_of(F_AREBU));
  t.open_items_open = false;
}

}  // namespace tools
