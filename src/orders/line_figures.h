#pragma once
// The figures panel above the lines: sales, costs and margins of the
// current line, its minutes, its place in the list and its title.
#include <cstddef>

#include "calc/order_document.h"
#include "orders/order_session.h"

namespace orders {

struct FigureLine {
  double sales = 0, cost = 0, margin = 0, percent = 0;
};
struct LineFigures {
  FigureLine material, labour, total;
  double list_difference = 0;  // quantity × list price at the order's percentage less the discount
  double total_with_list = 0;  // total sales and that amount
  double minutes = 0;          // quantity × minutes with the time surcharge
  int index = 0;               // the line's place in the list, from 1
  int title = 0;
};
LineFigures line_figures(const calc::OrderHeader& h, const calc::OrderLine& line, size_t index);

// Rows 2-6 of the lines screen for the session's current line.
void show_line_figures(const OrderSession& s);

}  // namespace orders
