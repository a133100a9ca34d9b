#include "orders/lines_first_column.h"

#include <cstring>
#include <string_view>

#include "orders/article_lookup.h"
#include "orders/line_figures.h"
#include "orders/line_operations.h"
#include "orders/lines_screen.h"
#include "ui/input.h"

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

}  // namespace

int first_column_entry(OrderSession& s, int width, int variant) {
  (void)variant;  // the lookup is the same for every entry variant
  char term[ROW_TEXT_WIDTH];
  std::memset(term, ' ', sizeof term);
  if (width > ROW_TEXT_WIDTH) width = ROW_TEXT_WIDTH;
  ui::FieldSpec f;
  f.data = term;
  f.row = int16_t(FIRST_LINE_ROW + int(s.current - s.top));
  f.column = TEXT_COL;
  f.type = ui::FIELD_TEXT;
  f.width = int16_t(width);
  const int result = ui::edit_field(f);
  if (result != ui::EDIT_ENTER && result != ui::EDIT_F7) return result;
  const std::string_view typed(term, size_t(width));
  const int filled = result == ui::EDIT_F7 ? fill_line_from_list(s, typed) : fill_line_from_article(s, typed);
  if (filled == FILL_JUMBO) {
    draw_row(s, s.current);
    return FIRST_COLUMN_COMMAND_JUMBO;
  }
  if (filled == FILL_DONE || filled == FILL_FREE_POSITION) after_fill(s, filled);
  else draw_row(s, s.current);  // the term goes, the line stays empty
  return ui::EDIT_LEFT_BY_GLOBAL;
}

}  // namespace orders
