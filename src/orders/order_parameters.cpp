/*
 * Edits the additional parameters of an order header in one window and the engineer or architect
 * number in a second one. The parameter window is driven by a table: parameter() maps a field
 * index to a header member, and the same index gives the window row and the help page. Its fields
 * write straight into the header, whereas select_planner works on a copy of the number and stores
 * it only on F1. Both set the header's `changed` flag, which marks the document as having unsaved
 * changes.
 */
#include "orders/order_parameters.h"

#include <cstring>
#include <string>

#include "orders/field_snapshot.h"
#include "orders/header_customer.h"
#include "platform/cp437.h"
#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::OrderHeader;
namespace K = slots::akunden;

constexpr int VALUE_COL = 20;
// These must match the cases in parameter() that return the two numbers, as they decide where the
// planner window opens.
constexpr int ENGINEER_FIELD = 0, ARCHITECT_FIELD = 1;

// `data` points into the header, and `type` fixes what it points to: a double for FIELD_DOUBLE, an
// int16_t for FIELD_INT, otherwise at least `width` characters.
struct Parameter {
  ui::FieldKind type;
  int width, decimals;
  void* data;
};

Parameter parameter(OrderHeader& h, int i) {
  using ui::FIELD_UPPER, ui::FIELD_TEXT, ui::FIELD_DOUBLE, ui::FIELD_INT;
  switch (i) {
    case 0: return {FIELD_UPPER, 5, 0, h.engineer_number};
    case 1: return {FIELD_UPPER, 5, 0, h.architect_number};
    case 2: return {FIELD_UPPER, 5, 0, h.further_numbers[0]};
    case 3: return {FIELD_UPPER, 5, 0, h.further_numbers[1]};
    case 4: return {FIELD_DOUBLE, 6, 2, &h.cash_discount_percent};
    case 5: return {FIELD_INT, 3, 0, &h.cash_discount_days};
    case 6: return {FIELD_DOUBLE, 6, 2, &h.discount_percent};
    case 7: return {FIELD_DOUBLE, 9, 2, &h.parameters[0]};
    case 8: return {FIELD_TEXT, 20, 0, h.payment_text};
    case 9: return {FIELD_DOUBLE, 5, 2, &h.parameters[1]};
    case 10: return {FIELD_DOUBLE, 5, 2, &h.parameters[2]};
    case 11: return {FIELD_UPPER, 1, 0, &h.parameter_flag};
    case 12: return {FIELD_DOUBLE, 9, 2, &h.parameters[3]};
    default: return {FIELD_DOUBLE, 6, 2, &h.line_figures_percent};
  }
}
// Cases 0 to 12 plus the default as field 13. A new field needs its own case and a higher count,
// or it ends up as the default.
constexpr int PARAMETER_COUNT = 14;

void draw_text(int row, int col, const char* text, int width) {
  ui::set_cursor(row, col);
  // Reads exactly `width` characters, so the text needs no terminator but must be that long; NULs
  // are written as blanks.
  for (int i = 0; i < width; ++i) ui::write_char(uint8_t(text[i] < ' ' ? ' ' : text[i]));
}

void draw_parameter(const Parameter& p, int row) {
  ui::set_colours(0, 3);
  ui::set_cursor(row, VALUE_COL);
  if (p.type == ui::FIELD_DOUBLE) ui::print_at_cursor("%*.*f", p.width, p.decimals, *static_cast<double*>(p.data));
  else if (p.type == ui::FIELD_INT) ui::print_at_cursor("%*d", p.width, int(*static_cast<int16_t*>(p.data)));
  else draw_text(row, VALUE_COL, static_cast<const char*>(p.data), p.width);
  ui::set_colours(0, 7);
}

void draw_planner(const char* number, bool found) {
  ui::set_colours(0, 3);
  draw_text(0, 14, number, 5);
  ui::set_colours(0, 7);
  const int slots[3] = {K::NAME, K::STRASSE, K::ORT};
  for (int i = 0; i < 3; ++i) {
    // The address comes from the working record of akunden, which is read only when the customer
    // was found; otherwise the three rows are blanked.
    std::string text = found ? store::get_text(store::F_AKUNDEN, slots[i]) : std::string();
    text.resize(40, ' ');
    draw_text(3 + i, 14, text.data(), 40);
  }
}

}  // namespace

bool select_planner(OrderHeader& h, int kind) {
  char* target = kind == PLANNER_ARCHITECT ? h.architect_number : h.engineer_number;
  // The copy lets ESC leave the header's number as it was.
  char number[5];
  std::memcpy(number, target, sizeof number);
  ui::BoxScope box;
  if (!tools::open_window_image(PLANNER_WINDOW)) return false;
  box.adopt_window();
  ui::set_colours(0, 7);
  ui::set_cursor(1, 1);
  ui::write_text(kind == PLANNER_ARCHITECT ? "Architekt" : "Ingenieurbüro"_cp);
  // An empty number is not looked up, so the window opens with a blank address and no error.
  bool found = number[0] > ' ' && read_customer(number) == 0;
  draw_planner(number, found);
  for (;;) {
    ui::FieldSpec f = ui::field_input_at(number, 0, 14, ui::FIELD_UPPER, 5);
    f.mode = 7;
    ui::set_colours(0, 3);
    // Must be taken before the input, as it holds the old content for the comparison below.
    const FieldSnapshot before(f);
    int r = ui::edit_field(f);
    ui::set_colours(0, 7);
    if (r == ui::EDIT_ESC) return false;
    if (r == ui::EDIT_HELP) {
      (void)ui::show_help(uint16_t(HELP_PLANNER + unsigned(kind)));
      continue;
    }
    if (r == ui::EDIT_F7) {
      if (tools::customer_search_dialog() == 0) {
        // The search leaves the chosen customer in the working record; a cancelled search keeps
        // the number already there.
        std::memcpy(number, store::field_ptr(store::F_AKUNDEN, K::NUMMER), sizeof number);
        found = true;
      }
      draw_planner(number, found);
      continue;
    }
    // The customer is read again only when the number differs. An unknown one beeps and blanks the
    // address but stays in the field. This runs before the F1 check, so a number typed and
    // confirmed at once is looked up too.
    if (before.changed()) {
      int rc = read_customer(number);
      found = rc == 0;
      if (rc == store::ERR_NOT_FOUND) ui::sound_tone(50, 10);
      else if (rc != 0) (void)ui::report_file_error(store::F_AKUNDEN);
      draw_planner(number, found);
    }
    if (r == ui::EDIT_F1) {
      std::memcpy(target, number, sizeof number);
      h.changed = true;
      return true;
    }
  }
}

void edit_order_parameters(OrderHeader& h) {
  ui::BoxScope box;
  if (!tools::open_window_image(PARAMETER_WINDOW)) return;
  box.adopt_window();
  for (int i = 0; i < PARAMETER_COUNT; ++i) draw_parameter(parameter(h, i), i);
  int field = 0;
  for (;;) {
    Parameter p = parameter(h, field);
    ui::FieldSpec f;
    f.data = p.data;
    f.row = int16_t(field);
    f.column = VALUE_COL;
    f.type = int16_t(p.type);
    f.width = int16_t(p.width);
    f.decimals = int16_t(p.decimals);
    ui::set_colours(0, 3);
    const FieldSnapshot before(f);
    int r = ui::edit_field(f);
    ui::set_colours(0, 7);
    // Shows the value in its resting format again, for example 2.5 as "  2.50" in a field of width
    // 6 with 2 decimals.
    draw_parameter(p, field);
    const bool changed = before.changed();
    // Set only when the content differs, so walking through the fields does not mark the order as
    // changed.
    if (changed) h.changed = true;
    const bool planner = field == ENGINEER_FIELD || field == ARCHITECT_FIELD;
    // F7 opens the planner window in any case, Enter and Down only after the number was changed,
    // so an unchanged one can be passed without a detour.
    if (planner && (r == ui::EDIT_F7 || (changed && (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN)))) {
      (void)select_planner(h, field == ENGINEER_FIELD ? PLANNER_ENGINEER : PLANNER_ARCHITECT);
      // Fetched again because the planner window may have stored another number.
      draw_parameter(parameter(h, field), field);
      // F7 stays on the field, while Enter and Down go on to the next one below.
      if (r == ui::EDIT_F7) continue;
    }
    switch (r) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (field < PARAMETER_COUNT - 1) ++field;
        break;
      case ui::EDIT_UP:
        if (field > 0) --field;
        break;
      case ui::EDIT_HELP: (void)ui::show_help(uint16_t(HELP_PARAMETER_FIELDS + unsigned(field))); break;
      case ui::EDIT_F1:
      // ESC ends the window just like F1: the values are already in the header, and nothing is
      // taken back.
      case ui::EDIT_ESC: return;
      default: break;
    }
  }
}

}  // namespace orders
