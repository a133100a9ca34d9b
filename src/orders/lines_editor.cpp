// The lines editor: one field at a time on the current line, the keys
// that leave it turned into the flow's commands. A line is completed once
// it is filled and (for the kinds that take one) its quantity was entered;
// moving down from a line that is not completed, and inserting before it,
// are refused with a beep.
#include "orders/lines_editor.h"

#include <cstring>

#include "calc/article_prices.h"
#include "calc/order_calculation.h"
#include "orders/line_figures.h"
#include "orders/line_operations.h"
#include "orders/lines_first_column.h"
#include "orders/lines_functions.h"
#include "orders/lines_help.h"
#include "orders/lines_screen.h"
#include "store/company_settings.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::OrderLine;

constexpr const char* LEAVE_QUESTION = " Wirklich beenden ? (J/N) : ";
constexpr int CONTINUE = 0;

enum Column { FIRST = 0, QUANTITY = 1, PRICE = 2, POSITION = 3 };

void beep() { ui::sound_tone(80, 10); }

bool column_applies(const OrderLine& l, int c) {
  switch (c) {
    case FIRST: return true;
    case QUANTITY: return l.kind != calc::KIND_EMPTY && shows_quantity(l.kind);
    case PRICE: return priced_kind(l.kind);
    case POSITION: return l.kind != calc::KIND_EMPTY;
    default: return false;
  }
}

int next_column(const OrderLine& l, int c) {
  for (int n = c + 1; n <= POSITION; ++n)
    if (column_applies(l, n)) return n;
  return -1;
}

int previous_column(const OrderLine& l, int c) {
  for (int n = c - 1; n >= FIRST; --n)
    if (column_applies(l, n)) return n;
  return -1;
}

// The width of a search term in the first column by the search mode.
int term_width(int mode) {
  switch (mode) {
    case SEARCH_ARTICLE_NUMBER:
    case SEARCH_ARTICLE_MATCHCODE:
    case SEARCH_JUMBO_MATCHCODE: return 15;
    case SEARCH_ARTICLE_GROUP: return 3;
    case SEARCH_JUMBO_NUMBER: return 14;
    default: return ROW_TEXT_WIDTH;
  }
}

unsigned help_of(const OrderLine& l, int column) {
  switch (column) {
    case QUANTITY: return HELP_QUANTITY;
    case PRICE: return HELP_UNIT_PRICE;
    case POSITION: return HELP_POSITION;
    default: return l.kind == calc::KIND_EMPTY ? HELP_FIRST_COLUMN : HELP_DESCRIPTION;
  }
}

void redraw_line(const OrderSession& s) {
  draw_row(s, s.current);
  show_line_figures(s);
}

// The quantity typed into a line: priced lines are priced again; the
// kinds that take a quantity are completed by it (the alternatives too,
// or no line could follow one).
void take_quantity(OrderSession& s, OrderLine& line) {
  if (priced_kind(line.kind)) calc::price_line(s.doc.header, line);
  if (quantity_completes(line.kind)) line.completed = 1;
  s.doc.header.changed = true;
}

void take_unit_price(OrderSession& s, OrderLine& line, double price) {
  const calc::PriceBasis basis = calc::price_basis(nullptr);
  set_unit_price(s.doc.header, line, price, basis.markup);
  s.doc.header.changed = true;
}

// The field of the current column; the editor's result.
int edit_current_field(OrderSession& s, int variant) {
  OrderLine& line = s.doc.lines[s.current];
  ui::FieldSpec f;
  f.row = int16_t(FIRST_LINE_ROW + int(s.current - s.top));
  int result = ui::EDIT_ESC;
  switch (s.column) {
    case QUANTITY: {
      f.data = &line.quantity;
      f.column = QUANTITY_COL;
      f.type = ui::FIELD_FLOAT;
      f.width = QUANTITY_WIDTH;
      f.decimals = int16_t(store::company_settings().price_decimals);
      result = ui::edit_field(f);
      if (f.changed || f.entered) take_quantity(s, line);
      redraw_line(s);
      break;
    }
    case PRICE: {
      double price = calc::round_cents(double(line.material_price) + double(line.labour_price));
      f.data = &price;
      f.column = PRICE_COL;
      f.type = ui::FIELD_DOUBLE;
      f.width = PRICE_WIDTH;
      f.decimals = 2;
      result = ui::edit_field(f);
      if (f.changed) take_unit_price(s, line, price);
      redraw_line(s);
      break;
    }
    case POSITION: {
      f.data = line.position_text;
      f.column = POSITION_COL;
      f.type = ui::FIELD_TEXT;
      f.width = sizeof line.position_text;
      result = ui::edit_field(f);
      if (f.changed) s.doc.header.changed = true;
      break;
    }
    default: {
      if (line.kind == calc::KIND_EMPTY) {
        result = first_column_entry(s, term_width(search_state().mode), variant);
        break;
      }
      f.data = line.texts.front().text;
      f.column = TEXT_COL;
      f.type = ui::FIELD_TEXT;
      f.width = ROW_TEXT_WIDTH;
      result = ui::edit_field(f);
      if (f.changed) s.doc.header.changed = true;
      break;
    }
  }
  return result;
}

// What a key that left the field does: a command, or CONTINUE (the column
// may have moved).
int command_of(OrderSession& s, int result) {
  OrderLine& line = s.doc.lines[s.current];
  const bool has_next = s.current + 1 < s.doc.lines.size();
  switch (result) {
    case ui::EDIT_ENTER: {
      if (line.kind == calc::KIND_EMPTY) return CONTINUE;  // the first column told what happened
      int n = next_column(line, s.column);
      if (n >= 0) {
        s.column = n;
        return CONTINUE;
      }
      if (line.completed) return LINES_NEXT;
      beep();
      s.column = column_applies(line, QUANTITY) ? int(QUANTITY) : int(FIRST);
      return CONTINUE;
    }
    case ui::EDIT_DOWN:
      if (line.completed) return LINES_NEXT;
      beep();
      return CONTINUE;
    case ui::EDIT_UP: {
      int p = previous_column(line, s.column);
      if (p >= 0) {
        s.column = p;
        return CONTINUE;
      }
      if (s.current > 0) return LINES_PREVIOUS;
      beep();
      return CONTINUE;
    }
    case ui::EDIT_F3:
      if (has_next) return LINES_DELETE;
      beep();
      return CONTINUE;
    case ui::EDIT_F4:
      if (line.completed) return LINES_INSERT;
      beep();
      return CONTINUE;
    case ui::EDIT_F1: return LINES_LOAD_OTHER;
    case ui::EDIT_ESC: return ui::ask_yes_no(LEAVE_QUESTION, 'N') == 'J' ? int(LINES_LEAVE) : CONTINUE;
    case ui::EDIT_HOME: return LINES_FIRST_PAGE;
    case ui::EDIT_END: return LINES_LAST_LINE;
    case ui::EDIT_PGDN: return LINES_PAGE_DOWN;
    case ui::EDIT_PGUP: return LINES_PAGE_UP;
    case ui::EDIT_F8: return LINES_CALCULATE;
    case ui::EDIT_F9: return lines_functions(s);
    case ui::EDIT_HELP: (void)ui::show_help(uint16_t(help_of(line, s.column))); return CONTINUE;
    default:
      if (result >= LINES_SEARCH_MODE_FIRST && result < LINES_SEARCH_MODE_FIRST + 8) return result;
      return CONTINUE;
  }
}

}  // namespace

int edit_order_lines(OrderSession& s, int variant) {
  SearchState& st = search_state();
  if (st.mode < SEARCH_ARTICLE_NUMBER || st.mode > SEARCH_ARTICLE_TERM) st.mode = SEARCH_ARTICLE_DESCRIPTION;
  calc::ensure_trailing_empty_line(s.doc);
  if (s.current >= s.doc.lines.size()) s.current = s.doc.lines.size() - 1;
  (void)keep_current_visible(s);
  draw_lines_screen(s);
  for (;;) {
    OrderLine& line = s.doc.lines[s.current];
    if (!column_applies(line, s.column)) s.column = FIRST;
    const int result = edit_current_field(s, variant);
    const int command = result == FIRST_COLUMN_COMMAND_JUMBO ? int(LINES_EXPAND_JUMBO) : command_of(s, result);
    if (command != CONTINUE) {
      s.doc.header.current_title = s.doc.lines[s.current].title_number;
      return command;
    }
  }
}

}  // namespace orders
