/*
 * Draws the order lines screen and decides which lines its rows show. line_row_text builds a row
 * as one string, draw_row puts it on the screen, and the wider redraws go through draw_row. The
 * drawing functions take the session as const and do not scroll, so keep_current_visible has to
 * run before them when the current line has moved.
 */
#include "orders/lines_screen.h"

#include <cstdio>
#include <cstring>

#include "calc/order_calculation.h"
#include "orders/article_lookup.h"
#include "orders/line_figures.h"
#include "orders/line_operations.h"
#include "store/company_settings.h"
#include "ui/screen.h"

namespace orders {

namespace {

constexpr int ROW_WIDTH = 79;
constexpr int ORDER_NUMBER_COL = 32, SEARCH_ROW = 5, SEARCH_COL = 12, SEARCH_WIDTH = 20;
constexpr int ROW_FG = 0, ROW_BG = 7;

// A number printed into its cells, or stars when it does not fit.
void put_number(std::string& row, int col, int width, const char* format, int decimals, double v) {
  char text[64];
  // A negative `decimals` means the format has only one star, so just the width is passed.
  int n = decimals < 0 ? std::snprintf(text, sizeof text, format, width, v)
                       : std::snprintf(text, sizeof text, format, width, decimals, v);
  // snprintf returns the length needed even when it cuts the text: 1234567.89 needs 10 cells, so a
  // width of 9 gives stars.
  if (n < 0 || n > width) {
    row.replace(size_t(col), size_t(width), size_t(width), '*');
    return;
  }
  row.replace(size_t(col), size_t(width), text, size_t(n));
}

}  // namespace

std::string line_row_text(const calc::OrderLine& line, int decimals) {
  std::string row(ROW_WIDTH, ' ');
  row.replace(POSITION_COL, 7, line.position_text, 7);
  row.replace(TEXT_COL, ROW_TEXT_WIDTH, line.texts.front().text, ROW_TEXT_WIDTH);
  // Done before the early return, so rows without a quantity lose their NULs too.
  for (size_t i = 0; i < row.size(); ++i)
    if (row[i] == '\0') row[i] = ' ';
  if (!shows_quantity(line.kind)) return row;
  put_number(row, QUANTITY_COL, QUANTITY_WIDTH, "%*.*f", decimals, double(line.quantity));
  put_number(row, PRICE_COL, PRICE_WIDTH, "%*.2f", -1, double(line.material_price) + double(line.labour_price));
  // The mark is exactly PRICE_WIDTH characters long, so the row keeps its 79 cells.
  if (line.kind > calc::KIND_ALTERNATIVE_OFFSET && line.kind < calc::KIND_TEXT)
    row.replace(TOTAL_COL, PRICE_WIDTH, "   E. P. ");
  else
    put_number(row, TOTAL_COL, PRICE_WIDTH, "%*.2f", -1, calc::line_total(line));
  return row;
}

bool keep_current_visible(OrderSession& s) {
  const size_t before = s.top;
  const size_t n = s.doc.lines.size();
  // An index past the end falls back to the last line, or to 0 in an empty list.
  if (s.current >= n) s.current = n ? n - 1 : 0;
  if (s.top > s.current) s.top = s.current;
  // While lines follow, the current line stays above the last row.
  const size_t last_row = s.current + 1 < n ? LAST_CURRENT_ROW : LINE_ROWS - 1;
  // With top 0 and current 14 while lines follow, top becomes 14 - 13 = 1.
  if (s.current - s.top > last_row) s.top = s.current - last_row;
  return s.top != before;
}

void draw_row(const OrderSession& s, size_t i) {
  if (i < s.top || i >= s.top + LINE_ROWS) return;
  ui::save_attribute();
  ui::set_colours(ROW_FG, ROW_BG);
  ui::set_cursor(FIRST_LINE_ROW + int(i - s.top), 0);
  if (i < s.doc.lines.size()) {
    std::string row = line_row_text(s.doc.lines[i], store::company_settings().price_decimals);
    ui::write_text_n(row.data(), int(row.size()));
  } else {
    ui::repeat_char(' ', ROW_WIDTH);
  }
  ui::restore_attribute();
}

void draw_rows_from(const OrderSession& s, size_t from) {
  if (from < s.top) from = s.top;
  for (size_t i = from; i < s.top + LINE_ROWS; ++i) draw_row(s, i);
}

void draw_search_mode() {
  ui::save_attribute();
  ui::set_colours(4, 7);
  ui::set_cursor(SEARCH_ROW, SEARCH_COL);
  char text[SEARCH_WIDTH + 1];
  // Padded and cut to 20 cells, so a short name wipes out a longer one.
  std::snprintf(text, sizeof text, "%-*.*s", SEARCH_WIDTH, SEARCH_WIDTH, search_mode_name(search_state().mode));
  ui::write_text(text);
  ui::restore_attribute();
}

void draw_lines_screen(const OrderSession& s) {
  (void)ui::show_screen(LINES_SCREEN, 1);
  ui::save_attribute();
  ui::set_colours(0, 3);
  ui::set_cursor(0, ORDER_NUMBER_COL);
  // The precisions keep the reads within the six characters: 123456 shows as 12/3456.
  ui::print_at_cursor("%2.2s/%4.4s", s.doc.header.order_number, s.doc.header.order_number + 2);
  ui::restore_attribute();
  draw_search_mode();
  draw_rows_from(s, s.top);
  show_line_figures(s);
}

}  // namespace orders
