// The menu item "Auftragsübersicht zeigen/drucken": an order number, its
// figures on screen 33, F1 prints them.
#include <cstring>

#include "calc/order_calculation.h"
#include "documents/number_field.h"
#include "documents/order_store.h"
#include "overview/overview_figures.h"
#include "platform/keyboard.h"
#include "print/print_engine.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "tools/tools.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace overview {

namespace {

constexpr int OVERVIEW_SCREEN = 33;
constexpr uint16_t NUMBER_HELP = 601;
// show_overview_figures writes the number at this same place with literal coordinates, so moving
// the field means changing both.
constexpr int NUMBER_ROW = 2, NUMBER_COL = 22;

// Puts the form back with the current number: at the start, after the order list and after a
// result was viewed.
void show_entry_screen(const char* number) {
  ui::select_output_page(0);
  ui::show_page(0);
  ui::show_screen(OVERVIEW_SCREEN, 1);
  ui::set_cursor(NUMBER_ROW, NUMBER_COL);
  ui::write_text_n(number, 6);
}

// Right-aligned in nine characters: 1234.5 becomes "  1234.50". From 1000000.00 on the text is ten
// characters long and ends one column further right.
void amount(int row, int col, double v) {
  ui::set_cursor(row, col);
  ui::print_at_cursor("%9.2f", v);
}
void margin(int row, int col, double v) {
  ui::set_cursor(row, col);
  ui::print_at_cursor("%6.2f", v);
}

// The figures of the order in the working record of aufdat.
OverviewFigures figures_of_stored_order(calc::OrderHeader& h) {
  // Has to come before the walk, which asks calc_state whether "LOHN" lines are costed by list
  // price or by the minute rate.
  calc::load_calc_company_settings();
  documents::header_from_record(h);
  const OverviewCompany company = overview_company_from_record();
  // Reads the header and the company values again from the working records, so aufdat must still
  // hold this order here. The caller's h serves the site material step and the display.
  OverviewFigures f = collect_overview_figures();
  // The measured labour cost already holds the "ZU  " share the walk
  // added; only the material, which the site material replaced, takes
  // its surcharge share again (inside add_site_material).
  if (!company.lines_only) add_site_material(f, h, company);
  return f;
}

// Waits in the result view; F1 prints. Returns when the number entry is
// to resume.
void result_loop(const OverviewFigures& f, const calc::OrderHeader& h) {
  for (;;) {
    ui::set_cursor(23, 40);
    ui::set_cursor_size(7);
    uint16_t key = ui::read_key_word();
    uint8_t ch = platform::key_char(key);
    if (ch == 27) return;
    // A key that carries a character is ignored; only function keys, whose character is 0, reach
    // the switch.
    if (ch) continue;
    switch (platform::key_scan(key)) {
      case platform::SCAN_F9: tools::special_functions_menu(); break;
      case platform::SCAN_SHIFT_F1: ui::dump_screen_to_file(); break;
      case platform::SCAN_SHIFT_F1 + 6:  // Shift+F7
        // The hook may be unset; the key then does nothing.
        if (ui::global_functions().change_current_supplier) ui::global_functions().change_current_supplier();
        break;
      case platform::SCAN_F1: {
        const char* today = ui::today_text();
        if (print::select_printer(1, print::JobTitle{"Nachkalkulation", print::field(h.order_number, 6), today}) ==
            print::PRINT_OK) {
          print_overview(f, h, today);
          (void)print::finish_printout();  // a failed delivery was told by the device dialog
        }
        // F1 ends the view whether or not a printer was chosen; only a successful choice starts
        // and finishes a printout.
        return;
      }
      default: break;
    }
  }
}

}  // namespace

void show_overview_figures(const OverviewFigures& f, const calc::OrderHeader& h) {
  ui::set_cursor_size(0);
  ui::set_cursor(2, 22);
  ui::write_text_n(h.order_number, 6);
  ui::set_cursor(3, 22);
  ui::write_text_n(h.address_lines[0], 40);
  ui::set_cursor(4, 22);
  ui::write_text_n(h.site_text, 40);
  // Member pointers let one entry pick the same figure from both columns, so quoted and measured
  // cannot drift apart.
  struct Row {
    int row;
    double OverviewColumn::*value;
    double OverviewColumn::*margin;
  };
  // A null margin marks a cost or sales row, which shows amounts only.
  const Row rows[] = {
      {8, &OverviewColumn::labour_cost, nullptr},
      {9, &OverviewColumn::labour_sales, nullptr},
      {11, &OverviewColumn::labour_gain, &OverviewColumn::labour_margin},
      {13, &OverviewColumn::material_cost, nullptr},
      {14, &OverviewColumn::material_sales, nullptr},
      {16, &OverviewColumn::material_gain, &OverviewColumn::material_margin},
      {18, &OverviewColumn::total_cost, nullptr},
      {19, &OverviewColumn::total_sales, nullptr},
      {21, &OverviewColumn::total_gain, &OverviewColumn::total_margin},
  };
  // Row 11, for example, gets the quoted labour gain at column 26 with its margin at 42, and the
  // measured gain at 57 with its margin at 71.
  for (const Row& r : rows) {
    amount(r.row, 26, f.quoted.*r.value);
    amount(r.row, 57, f.measured.*r.value);
    if (r.margin) {
      margin(r.row, 42, f.quoted.*r.margin);
      margin(r.row, 71, f.measured.*r.margin);
    }
  }
}

// Each pass edits the number, reads that order into the working record, shows its figures and
// waits in result_loop. ESC in the number field is the only way out.
void order_overview() {
  // The seventh byte stays zero and ends the text after the six copied characters.
  char number[7] = {};
  std::memcpy(number, store::field_ptr(store::F_APARAMS, slots::aparams::AUFTRAGSNR), 6);
  show_entry_screen(number);
  for (;;) {
    ui::FieldSpec input = documents::number_field_input(number, NUMBER_ROW, NUMBER_COL);
    ui::set_cursor_size(7);
    const int r = ui::edit_field(input);
    bool typed = input.entered != 0;
    switch (r) {
      case ui::EDIT_ESC: return;
      case ui::EDIT_F9: tools::special_functions_menu(); continue;
      case ui::EDIT_HELP: (void)ui::show_help(NUMBER_HELP); continue;
      case ui::EDIT_F7:
        // A number picked from the list counts as typed, so the lookup below runs without a
        // further entry.
        if (documents::choose_order_number(number)) typed = true;
        show_entry_screen(number);
        break;
      default: break;
    }
    if (!typed) continue;
    // Fills the working record of aufdat, on which the header, the line chain and the figures all
    // depend. When the read fails, a tone sounds and the number field is offered again.
    if (store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, number, 6}},
                              store::record_of(store::F_AUFDAT)) != 0) {
      ui::sound_tone(10, 10);
      continue;
    }
    // Declared inside the loop, so nothing of the previous order's header carries over.
    calc::OrderHeader h;
    const OverviewFigures f = figures_of_stored_order(h);
    show_overview_figures(f, h);
    result_loop(f, h);
    show_entry_screen(number);
  }
}

}  // namespace overview
