// The menu item "Aufmass(e) erfassen/ändern": choose an order, walk its
// positions, enter measurement rows, save.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "documents/number_field.h"
#include "documents/order_store.h"
#include "measurement/measured_quantities.h"
#include "measurement/measurement_sheet.h"
#include "measurement/measurement_state.h"
#include "platform/cp437.h"
#include "print/aufmass_spool.h"
#include "print/print_engine.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "tools/tools.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace measurement {

namespace {

constexpr int MEASUREMENT_SCREEN = 340;
// One help number for each of the four header fields; the rows below have one for the count and
// one shared by the other inputs.
constexpr uint16_t HELP_ORDER = 33950, HELP_PRINT = 33951, HELP_APPLY = 33952, HELP_NUMBER = 33953;
constexpr uint16_t HELP_COUNT = 33960, HELP_DIMENSION = 33961;
constexpr unsigned MENU_HELP_BASE = 32400;  // the menu's own items 6-15: 33000-33900
constexpr int ORDER_NOT_FOUND = 201;        // "Auftrag nicht vorhanden !"

// What edit_measurements returns to enter_measurements. LEAVE is also the header's answer for
// giving up, where 0 means go on to the rows.
enum Command : int {
  NEXT_LINE = 1, PREVIOUS_LINE = 2, OTHER_ORDER = 5, LEAVE = 6, FIRST_LINE = 10, LAST_LINE = 11,
  SAVE_AND_LEAVE = 98, SAVE = 99,
};

// Screen places.
constexpr int VALUE_COL = 22, SECOND_VALUE_COL = 60, INPUT_COL = 14;
constexpr int ROW_ORDER = 2, ROW_NAME = 3, ROW_BUILDER = 4, ROW_PRINT = 5, ROW_APPLY = 6, ROW_NUMBER = 7;
constexpr int ROW_POSITION = 9, ROW_QUANTITIES = 10, ROW_CURRENT = 11, ROW_FORMULA = 12;
// The three lines between the count and the result (14 to 16) belong to the formula's inputs, so a
// formula can show at most three of them below its count.
constexpr int ROW_COUNT = 13, ROW_RESULT = 17, ROW_MATERIAL = 19, ROW_LABOUR = 20;

// Everything one call of enter_measurements works on. The choices that outlast it are in
// measurement_state().
struct Run {
  calc::OrderDocument doc;
  bool loaded = false;
  // Indices into doc.lines, so they hold only while no line is added to or removed from the
  // document. load_chosen rebuilds them with each order.
  std::vector<size_t> positions;  // indices of the lines that take measurements
  // An index into positions, not into doc.lines.
  size_t at = 0;
  MeasurementRow row;
  Sheet sheet;
  // Set when a row is measured or a menu function alters lines, cleared by loading and saving;
  // offer_save asks its question only when it is set.
  bool changed = false;
  int decimals = 2;
};

// Needs an order with at least one position and `at` within positions; load_chosen ensures both
// before it sets loaded.
calc::OrderLine& current_line(Run& r) { return r.doc.lines[r.positions[r.at]]; }
const calc::OrderLine& current_line(const Run& r) { return r.doc.lines[r.positions[r.at]]; }

void at(int row, int col) { ui::set_cursor(row, col); }

// Clears count, dimensions, text and result but keeps the formula, so several rows of one shape
// can be entered in succession.
void fresh_row(Run& r) {
  const int formula = r.row.formula;
  r.row = MeasurementRow{};
  r.row.formula = formula;
}

// --- display ---------------------------------------------------------------

void show_header_values(const Run& r) {
  // Order, name and site come from the document, the last three values from the session's state.
  const MeasurementState& st = measurement_state();
  const calc::OrderHeader& h = r.doc.header;
  at(ROW_ORDER, VALUE_COL);
  ui::write_text_n(h.order_number, 6);
  at(ROW_NAME, VALUE_COL);
  ui::write_text_n(h.address_lines[0], 40);
  at(ROW_BUILDER, VALUE_COL);
  ui::write_text_n(h.site_name, 40);
  at(ROW_PRINT, VALUE_COL);
  ui::write_char(uint8_t(st.print_directly));
  at(ROW_APPLY, VALUE_COL);
  ui::write_char(uint8_t(st.apply));
  at(ROW_NUMBER, VALUE_COL);
  ui::print_at_cursor("%02d", st.number);
}

// Recomputed from all lines on each call, so it follows both new rows and the menu functions
// without any stored sums.
void show_totals(const Run& r) {
  const MeasurementTotals t = measurement_totals(r.doc.lines);
  at(ROW_MATERIAL, 26);
  ui::print_at_cursor("%10.2f", t.offered_material);
  at(ROW_MATERIAL, 51);
  ui::print_at_cursor("%10.2f", t.measured_material);
  at(ROW_MATERIAL, 64);
  ui::print_at_cursor("%10.2f", measured_percent(t.measured_material, t.offered_material));
  at(ROW_LABOUR, 26);
  ui::print_at_cursor("%10.2f", t.offered_labour);
  at(ROW_LABOUR, 51);
  ui::print_at_cursor("%10.2f", t.measured_labour);
  at(ROW_LABOUR, 64);
  ui::print_at_cursor("%10.2f", measured_percent(t.measured_labour, t.offered_labour));
}

// Shows the current position and the labels that fit the chosen formula. The inputs' values are
// left to show_row_values, which must come after it because the label area is blanked here.
void show_line(Run& r) {
  const calc::OrderLine& l = current_line(r);
  const int d = r.decimals;
  at(ROW_POSITION, 2);
  ui::print_at_cursor("Pos. %7.7s  %-50.50s", print::field(l.position_text, 7).c_str(),
                      print::field(l.texts.empty() ? "" : l.texts[0].text, calc::TEXT_BLOCK_WIDTH).c_str());
  at(ROW_QUANTITIES, VALUE_COL);
  ui::print_at_cursor("%10.*f %4.4s", d, double(l.quantity), print::field(l.unit, 4).c_str());
  at(ROW_QUANTITIES, SECOND_VALUE_COL);
  ui::print_at_cursor("%10.*f", d, double(l.measured_total));
  at(ROW_CURRENT, VALUE_COL);
  ui::print_at_cursor("%10.*f", d, double(l.measured_current));
  at(ROW_CURRENT, SECOND_VALUE_COL);
  ui::print_at_cursor("%10.*f", d, remaining_quantity(l));
  at(ROW_FORMULA, VALUE_COL);
  ui::print_at_cursor("%-13s", formula_name(r.row.formula));
  // The inputs of the formula, with their labels.
  const bool free = r.row.formula == FREE_FORM;
  // The free form shows two inputs, text and quantity, although dimension_count gives 1 for it:
  // the text is not a dimension.
  const int inputs = free ? 2 : dimension_count(r.row.formula);
  for (int i = 0; i < 3; ++i) {
    at(ROW_COUNT + 1 + i, 2);
    // All three lines are blanked, also those the formula does not use; otherwise going from a
    // cuboid to a circle would leave the labels of b and h standing.
    ui::print_at_cursor("%-76s", "");
    if (i >= inputs) continue;
    at(ROW_COUNT + 1 + i, 2);
    ui::print_at_cursor("%-10s:", free ? (i == 0 ? "Text" : "Menge") : dimension_label(r.row.formula, i));
  }
  show_totals(r);
}

void show_row_values(const Run& r) {
  const int d = r.decimals;
  at(ROW_COUNT, INPUT_COL);
  ui::print_at_cursor("%10.*f", d, r.row.count);
  if (r.row.formula == FREE_FORM) {
    at(ROW_COUNT + 1, INPUT_COL);
    ui::write_text_n(r.row.free_text, FREE_TEXT_WIDTH);
    at(ROW_COUNT + 2, INPUT_COL);
    // The quantity of the free form is kept in dims[0] but shown on the second line, below the
    // text.
    ui::print_at_cursor("%10.*f", d, r.row.dims[0]);
    return;
  }
  for (int i = 0; i < dimension_count(r.row.formula); ++i) {
    at(ROW_COUNT + 1 + i, INPUT_COL);
    ui::print_at_cursor("%10.*f", d, r.row.dims[i]);
  }
}

// Needs the computed row, so it has to run before fresh_row resets the result.
void show_result(const Run& r) {
  at(ROW_RESULT, INPUT_COL);
  ui::print_at_cursor("%8.*f %4.4s", r.decimals, r.row.result, print::field(current_line(r).unit, 4).c_str());
  at(ROW_RESULT, 40);
  // The sum covers the rows put on the sheet since the position was opened there, not the line's
  // whole current run. With no open position it shows 0.
  ui::print_at_cursor("Summe Pos. : %10.*f", r.decimals, r.sheet.position_open ? r.sheet.position_sum : 0.0);
}

void show_everything(Run& r) {
  ui::select_output_page(0);
  ui::show_page(0);
  ui::show_screen(MEASUREMENT_SCREEN, 1);
  show_header_values(r);
  // Before an order is loaded there is no current line to show, only the header.
  if (r.loaded && !r.positions.empty()) {
    show_line(r);
    show_row_values(r);
  }
}

// --- the header --------------------------------------------------------------

// Loads the order `number` for measuring. False (with the message shown)
// when it cannot be measured.
bool load_chosen(Run& r, const char* number) {
  // Loaded into a local document first, so a failed attempt leaves the order already in the run
  // untouched.
  calc::OrderDocument doc;
  const int rc = documents::load_order(doc, number, documents::LOAD_FOR_MEASUREMENT);
  if (rc == 101) {
    (void)ui::show_error_message(ORDER_NOT_FOUND);
    return false;
  }
  // A document read only in part would be saved in part: the lines the
  // chain lost would be gone.
  if (rc != 0) {
    (void)ui::show_error_text("Die Positionen des Auftrags sind nicht vollständig lesbar !"_cp);
    return false;
  }
  std::vector<size_t> positions;
  for (size_t i = 0; i < doc.lines.size(); ++i)
    if (measurable(doc.lines[i])) positions.push_back(i);
  if (positions.empty()) {
    (void)ui::show_error_text("Der Auftrag hat keine Positionen zum Aufmessen !");
    return false;
  }
  // From here nothing can fail: document, indices and flags change together, which keeps positions
  // in step with doc.lines.
  r.doc = std::move(doc);
  r.positions = std::move(positions);
  r.at = 0;
  r.loaded = true;
  r.changed = false;
  fresh_row(r);
  // Printing directly is chosen anew with each order, while the apply choice and the sheet number
  // stay as last entered.
  measurement_state().print_directly = 'J';
  return true;
}

// Runs the four header fields: order number, print directly, apply, sheet number. Returns LEAVE
// when the user gives up, or 0 once an order is loaded and the header confirmed. Choices are
// edited straight in measurement_state(), so they remain even after leaving.
int edit_measurement_header(Run& r) {
  MeasurementState& st = measurement_state();
  // Six characters and a closing zero. It starts with the number of the order in the run, so the
  // previous order is offered again after a save.
  char number[7] = {};
  std::memcpy(number, r.doc.header.order_number, 6);
  int field = 0;
  show_everything(r);
  for (;;) {
    ui::FieldSpec input;
    static const int rows[4] = {ROW_ORDER, ROW_PRINT, ROW_APPLY, ROW_NUMBER};
    static const uint16_t helps[4] = {HELP_ORDER, HELP_PRINT, HELP_APPLY, HELP_NUMBER};
    input.row = int16_t(rows[field]);
    input.column = VALUE_COL;
    input.type = ui::FIELD_UPPER;
    input.width = 1;
    switch (field) {
      case 0: input.data = number; input.width = 6; break;
      case 1: input.data = &st.print_directly; break;
      case 2: input.data = &st.apply; break;
      default: input.data = &st.number; input.type = ui::FIELD_INT; input.width = 2; break;
    }
    ui::set_cursor_size(7);
    const int res = ui::edit_field(input);
    switch (res) {
      case ui::EDIT_ESC:
        if (ui::ask_yes_no(" wirklich beenden (J/N) : ", 'N') == 'J') return LEAVE;
        continue;
      case ui::EDIT_HELP: (void)ui::show_help(helps[field]); continue;
      case ui::EDIT_F7:
      case ui::EDIT_F9:
        // F9 opens the special functions except in the order field, where it lists the orders as
        // F7 does in any field.
        if (field != 0 && res == ui::EDIT_F9) {
          tools::special_functions_menu();
          continue;
        }
        // The next field is entered only when an order was both chosen and loaded. The screen is
        // redrawn in either case.
        if (documents::choose_order_number(number) && load_chosen(r, number)) field = 1;
        show_everything(r);
        continue;
      case ui::EDIT_UP:
        if (field > 0) --field;
        continue;
      default: break;
    }
    if (field == 0) {
      // A number that cannot be loaded keeps the cursor in the order field.
      if (!load_chosen(r, number)) continue;
      field = 1;
      show_everything(r);
      continue;
    }
    if (!r.loaded) {
      field = 0;
      continue;
    }
    if (field < 3) {
      ++field;
      continue;
    }
    // The field takes an integer and so may come back negative; the sheet number starts at 0.
    if (st.number < 0) st.number = 0;
    show_header_values(r);
    if (ui::ask_yes_no(" Aufmass richtig (J/N) : ", 'J') == 'J') return 0;
    // A "no" goes back to the print choice, with the order still loaded.
    field = 1;
  }
}

// --- the rows ----------------------------------------------------------------

void finish_row(Run& r) {
  // Closes one row: compute it, put it on the sheet, add it to the line, then show the result and
  // offer an empty row. The sheet comes before the display because show_result reads the sum
  // sheet_row has just raised.
  compute_row(r.row);
  calc::OrderLine& l = current_line(r);
  // A row that measures nothing (Enter through its inputs) is not printed.
  if (std::fabs(r.row.result) > 0.0005) {
    sheet_row(r.sheet, l, r.row);
    // Added in double and narrowed once to the float the line stores. A negative result lowers the
    // run, so a deduction can be entered as a negative count.
    l.measured_current = float(double(l.measured_current) + r.row.result);
    r.changed = true;
  }
  show_result(r);
  fresh_row(r);
  // Redraws quantities, rest and totals with the new run. The result line lies below the area
  // blanked here, so the last result stays visible while the next row is typed.
  show_line(r);
  show_row_values(r);
}

// Works on the whole order, not just the position on screen. The run counts as changed only if
// some line really was.
void set_quantities(Run& r, int mode, const char* question) {
  if (ui::ask_yes_no(question, 'N') != 'J') return;
  if (set_measured_quantities(r.doc.lines, mode) > 0) r.changed = true;
}

// The special functions of the measurement (F9).
void measurement_functions(Run& r) {
  // These strings own the text whose pointers go into the menu, so they must live until the call
  // has returned.
  std::string formula_items[FORMULA_COUNT];
  for (int f = 0; f < FORMULA_COUNT; ++f) formula_items[f] = print::formatted("Formel auf %-13s setzen", formula_name(f));
  const int choice = tools::special_functions_with_items(
      {
          "Aufmass auf 0 setzen (löschen)"_cp,
          "Aufmassmenge auf Angebotsmenge setzen",
          "Angebotsmenge auf Aufmassmenge setzen",
          formula_items[0].c_str(),
          formula_items[1].c_str(),
          formula_items[2].c_str(),
          formula_items[3].c_str(),
          formula_items[4].c_str(),
          formula_items[5].c_str(),
          formula_items[6].c_str(),
          "Zu den Aufmass - Positionen",
      },
      3, 20, MENU_HELP_BASE);
  // The items given here are answered from 6 upwards: three quantity functions as 6 to 8, then the
  // seven formulas as 9 to 15.
  switch (choice) {
    case 6: set_quantities(r, CLEAR_MEASUREMENT, "Wirklich auf Null setzen ? (J/N) "); break;
    case 7: set_quantities(r, MEASURED_FROM_OFFERED, "Aufmassmengen setzen ? (J/N) "); break;
    case 8: set_quantities(r, OFFERED_FROM_MEASURED, "Angebotsmengen setzen ? (J/N) "); break;
    default:
      // Choice 12 gives formula 3, the trapezoid. The last item and any other choice change
      // nothing and lead back to the rows.
      if (choice >= 9 && choice < 9 + FORMULA_COUNT) {
        r.row.formula = choice - 9;
        // The inputs typed so far are dropped, since dims[] means something different under the
        // new formula.
        fresh_row(r);
      }
      break;
  }
}

// Edits rows of the current position until a key asks for something else, and returns that as a
// Command. Moving and saving are left to enter_measurements; a half-typed row is not added to the
// line.
int edit_measurements(Run& r) {
  show_line(r);
  show_row_values(r);
  int field = 0;
  for (;;) {
    const bool free = r.row.formula == FREE_FORM;
    // The count is field 0, so a trapezoid has four fields (0 to 3) and the free form three:
    // count, text, quantity.
    const int inputs = 1 + (free ? 2 : dimension_count(r.row.formula));
    ui::FieldSpec input;
    input.row = int16_t(ROW_COUNT + field);
    input.column = INPUT_COL;
    input.type = ui::FIELD_DOUBLE;
    input.width = 10;
    input.decimals = int16_t(r.decimals);
    if (field == 0) {
      input.data = &r.row.count;
    } else if (free && field == 1) {
      input.data = r.row.free_text;
      input.type = ui::FIELD_TEXT;
      input.width = FREE_TEXT_WIDTH;
      input.decimals = 0;
    } else {
      // Field 1 is dims[0], field 2 dims[1] and so on; in the free form field 2 is dims[0],
      // because the text took field 1.
      input.data = &r.row.dims[free ? 0 : field - 1];
    }
    ui::set_cursor_size(7);
    const int res = ui::edit_field(input);
    switch (res) {
      case ui::EDIT_PGDN: return NEXT_LINE;
      case ui::EDIT_PGUP: return PREVIOUS_LINE;
      case ui::EDIT_CTRL_PGUP: return FIRST_LINE;
      case ui::EDIT_CTRL_PGDN: return LAST_LINE;
      case ui::EDIT_F1: return SAVE;
      case ui::EDIT_F5: return OTHER_ORDER;
      case ui::EDIT_HELP: (void)ui::show_help(field == 0 ? HELP_COUNT : HELP_DIMENSION); continue;
      case ui::EDIT_F9:
        measurement_functions(r);
        // The new formula may have fewer inputs than the field number reached, so entry starts
        // again at the count.
        field = 0;
        show_line(r);
        show_row_values(r);
        continue;
      case ui::EDIT_ESC:
        if (ui::ask_yes_no(" Wirklich beenden (J/N) ", 'N') != 'J') continue;
        // Two questions: "no" to the first goes on editing, "no" to the second leaves without
        // saving.
        return ui::ask_yes_no(" Soll gespeichert werden ? (J/N) : ", 'J') == 'J' ? SAVE_AND_LEAVE : LEAVE;
      case ui::EDIT_UP:
        if (field > 0) --field;
        continue;
      default: break;
    }
    // Confirming the last input completes the row; before that it only moves on.
    if (++field < inputs) continue;
    finish_row(r);
    field = 0;
  }
}

// --- saving ------------------------------------------------------------------

// 0 when saved (the sheet then went to its place), else the save's error.
int save_run(Run& r) {
  const MeasurementState& st = measurement_state();
  // The open position needs its sum line before the sheet goes out. If the save then fails, a
  // later row of that position opens it again with a new sum.
  sheet_end_position(r.sheet);
  if (int rc = save_measurement(r.doc, st.apply == 'J')) return rc;  // the store told the user
  r.changed = false;
  // The document is already stored by now, so a sheet that does not go out brings a message but
  // the result stays 0.
  if (close_sheet(r.sheet, st.print_directly == 'J', print::AUFMASS_SPOOL_FILE) != 0)
    (void)ui::show_error_text("Das Aufmassblatt konnte nicht ausgegeben werden !");
  return 0;
}

// Before another order: what was measured is saved when the user says so.
// False when it should have been saved and was not.
bool offer_save(Run& r) {
  // True means the caller may go on, which includes the user declining to save.
  if (!r.changed) return true;
  if (ui::ask_yes_no(" Soll gespeichert werden ? (J/N) : ", 'J') != 'J') return true;
  return save_run(r) == 0;
}

// Ends the position on the sheet before the index moves. Going back to it later starts a new block
// there with its sum from 0, while the line's current run keeps adding up.
void move_to(Run& r, size_t at) {
  sheet_end_position(r.sheet);
  r.at = at;
  fresh_row(r);
}

SheetHead sheet_head_of(const calc::OrderHeader& h) {
  SheetHead head;
  head.number = measurement_state().number;
  head.date = ui::today_text();
  // The order number is six characters without a closing zero, so it is copied by length.
  std::memcpy(head.order_number, h.order_number, 6);
  head.name = print::field(h.address_lines[0], 40);
  head.builder = print::field(h.site_name, 40);
  return head;
}

}  // namespace

// Alternates between the header and the rows of the chosen order until the user leaves. The
// argument is not used.
void enter_measurements(int) {
  Run r;
  // Gives the order field a blank start, since the header editor copies its number from the
  // document.
  std::memset(r.doc.header.order_number, ' ', 6);
  for (;;) {
    if (edit_measurement_header(r) == LEAVE) return;
    r.decimals = store::company_settings().price_decimals;
    // A new sheet for each confirmed header, made only now because its head takes the number and
    // names entered there.
    r.sheet = Sheet{};
    r.sheet.head = sheet_head_of(r.doc.header);
    r.sheet.decimals = r.decimals;
    show_everything(r);
    bool to_header = false;
    while (!to_header) {
      // Cannot wrap below zero: the header returns 0 only with an order that has positions.
      const size_t last = r.positions.size() - 1;
      switch (edit_measurements(r)) {
        case NEXT_LINE:
          // At the last position a tone answers and nothing moves, so its block on the sheet stays
          // open.
          if (r.at < last) move_to(r, r.at + 1); else ui::sound_tone(50, 10);
          break;
        case PREVIOUS_LINE:
          if (r.at > 0) move_to(r, r.at - 1); else ui::sound_tone(50, 10);
          break;
        case FIRST_LINE: move_to(r, 0); break;
        case LAST_LINE: move_to(r, last); break;
        // A wanted save that fails keeps the user in the rows with the measurements still in
        // memory.
        case OTHER_ORDER: to_header = offer_save(r); break;
        case SAVE: to_header = save_run(r) == 0; break;
        case SAVE_AND_LEAVE:
          if (save_run(r) == 0) return;
          break;
        default: return;  // leave without saving
      }
      show_everything(r);
    }
    // The document stays in place so that its number can be offered, but the header must load it
    // again before rows can be entered.
    r.loaded = false;
  }
}

}  // namespace measurement
