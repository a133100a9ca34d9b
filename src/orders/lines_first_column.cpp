#include "orders/lines_first_column.h"

#include <cstring>
#include <string_view>

#include "orders/article_lookup.h"
#include "orders/line_figures.h"
#include "orders/line_operations.h"
#include "orders/lines_screen.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace orders {

namespace {

// The fill is done: kinds that take no quantity are completed by it, the
// others go on to their quantity; a free position to its description.
void after_fill(OrderSession& s, int filled) {
  calc::OrderLine& line = s.doc.lines[s.current];
  if (!shows_quantity(line.kind)) line.completed = 1;
  if (filled == FILL_FREE_POSITION) s.column = 0;
  else s.column = shows_quantity(line.kind) ? 1 : 3;
  draw_rows_from(s, s.current);
  show_line_figures(s);
}

// Numbers, matchcodes and product groups are keys in capitals; the
// descriptions are found whatever their case.
bool capital_term(int mode) {
  return mode == SEARCH_ARTICLE_NUMBER || mode == SEARCH_ARTICLE_MATCHCODE || mode == SEARCH_ARTICLE_GROUP ||
         mode == SEARCH_JUMBO_NUMBER || mode == SEARCH_JUMBO_MATCHCODE;
}

bool blank(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (uint8_t(p[i]) > ' ') return false;
  return true;
}

}  // namespace

int first_column_entry(OrderSession& s, int width) {
  calc::OrderLine& line = s.doc.lines[s.current];
  const bool filled = line.kind != calc::KIND_EMPTY;
  const bool free_position = filled && line.article_number[0] == '*';
  char term[ROW_TEXT_WIDTH];
  std::memset(term, ' ', sizeof term);
  if (width > ROW_TEXT_WIDTH || free_position) width = ROW_TEXT_WIDTH;
  if (free_position) std::memcpy(term, line.texts.front().text, sizeof term);
  // A filled line's description gives way to the term while it is typed.
  if (filled && !free_position) {
    ui::set_cursor(FIRST_LINE_ROW + int(s.current - s.top), TEXT_COL);
    ui::repeat_char(' ', ROW_TEXT_WIDTH);
  }
  ui::FieldSpec f;
  f.data = term;
  f.row = int16_t(FIRST_LINE_ROW + int(s.current - s.top));
  f.column = TEXT_COL;
  f.type = !free_position && capital_term(search_state().mode) ? ui::FIELD_UPPER : ui::FIELD_TEXT;
  f.width = int16_t(width);
  const int result = ui::edit_field(f);
  if (free_position) {
    if (f.changed) {
      std::memcpy(line.texts.front().text, term, sizeof term);
      s.doc.header.changed = true;
    }
    return result == ui::EDIT_F7 ? ui::EDIT_LEFT_BY_GLOBAL : result;
  }
  if (result != ui::EDIT_ENTER && result != ui::EDIT_F7) {
    if (filled) draw_row(s, s.current);  // the description again
    return result;
  }
  const std::string_view typed(term, size_t(width));
  if (filled && result == ui::EDIT_ENTER && blank(term, size_t(width))) {
    draw_row(s, s.current);
    return result;
  }
  const int fill = result == ui::EDIT_F7 ? fill_line_from_list(s, typed) : fill_line_from_article(s, typed);
  if (fill == FILL_JUMBO) {
    draw_row(s, s.current);
    return FIRST_COLUMN_COMMAND_JUMBO;
  }
  if (fill == FILL_DONE || fill == FILL_FREE_POSITION) after_fill(s, fill);
  else draw_row(s, s.current);  // the term goes, the line stays as it was
  return ui::EDIT_LEFT_BY_GLOBAL;
}

}  // namespace orders
