#pragma once
// The lines screen: the form with the figures panel, one row per line
// (position, text, quantity, unit price, total) and the part of the list
// the rows show.
#include <cstddef>
#include <string>

#include "calc/order_document.h"
#include "orders/order_session.h"

namespace orders {

constexpr int LINES_SCREEN = 220;
// Columns of a row.
constexpr int POSITION_COL = 1, TEXT_COL = 9, QUANTITY_COL = 51, PRICE_COL = 60, TOTAL_COL = 70;
constexpr int ROW_TEXT_WIDTH = 41, QUANTITY_WIDTH = 8, PRICE_WIDTH = 9;
// The current line stays on this row (of 0-14) or above while lines follow.
constexpr int LAST_CURRENT_ROW = 13;

// The 79 cells of a line's row from column 0; `decimals` of the quantity.
std::string line_row_text(const calc::OrderLine& line, int decimals);

// Moves `top` so that the current line shows (at most on LAST_CURRENT_ROW
// while lines follow it). True when `top` changed.
bool keep_current_visible(OrderSession& s);

// The whole screen: form, order number, search mode, rows, figures.
void draw_lines_screen(const OrderSession& s);
// The rows from line `from` down (rows past the last line blank).
void draw_rows_from(const OrderSession& s, size_t from);
void draw_row(const OrderSession& s, size_t i);
void draw_search_mode();

}  // namespace orders
