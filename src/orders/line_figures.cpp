/*
 * Works out sales, cost and margin of one document line for material, labour and both together,
 * and draws them with the list price difference and the time. The drawing calculates everything
 * anew from the session's current line and keeps nothing between calls. Material and labour are
 * rounded to cents before they are added, so the total matches the parts shown.
 */
#include "orders/line_figures.h"

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::round_cents;

void complete(FigureLine& f) {
  f.margin = round_cents(f.sales - f.cost);
  // Sales 80 and cost 60 give a margin of 20 and 25 percent. Without sales the percentage is 0
  // instead of a division by zero.
  f.percent = calc::amount_present(f.sales) ? round_cents(f.margin * 100 / f.sales) : 0;
}

constexpr int FIELD_FG = 0, FIELD_BG = 3;

void at(int row, int col, const char* format, double v) {
  ui::set_cursor(row, col);
  ui::print_at_cursor(format, v);
}

}  // namespace

LineFigures line_figures(const calc::OrderHeader& h, const calc::OrderLine& line, size_t index) {
  LineFigures f;
  const double q = line.quantity;
  const double t = calc::line_time(h, line);
  const calc::TitleParams& tp = h.titles[calc::title_slot(line.title_number)];
  const bool labour_only = calc::labour_only_kind(line.kind);
  f.material.sales = round_cents(double(line.material_price) * q);
  f.labour.sales = round_cents(double(line.labour_price) * q);
  const double ek = line.prices[0];
  // Rounded only after multiplying: 100.00 plus 10 percent, times 3, is 330.00.
  f.material.cost = labour_only ? 0 : round_cents((ek * tp.material_cost * 0.01 + ek) * q);
  f.labour.cost = round_cents(q * calc::labour_base(h, line));
  f.total.sales = round_cents(f.material.sales + f.labour.sales);
  f.total.cost = round_cents(f.material.cost + f.labour.cost);
  complete(f.material);
  complete(f.labour);
  complete(f.total);
  const double list = q * double(line.list_price);
  // List value 100 with 30 percent in the header and 20 on the article gives 10.00; a larger
  // article discount makes it negative.
  if (list > 0) f.list_difference = round_cents(list * (h.line_figures_percent - line.article_discount_percent) * 0.01);
  f.total_with_list = round_cents(f.total.sales + f.list_difference);
  f.minutes = q * t;
  f.index = int(index) + 1;
  f.title = line.title_number;
  return f;
}

void show_line_figures(const OrderSession& s) {
  if (s.current >= s.doc.lines.size()) return;
  const calc::OrderLine& line = s.doc.lines[s.current];
  const LineFigures f = line_figures(s.doc.header, line, s.current);
  ui::save_attribute();
  ui::set_colours(FIELD_FG, FIELD_BG);
  const FigureLine* rows[3] = {&f.material, &f.labour, &f.total};
  for (int r = 0; r < 3; ++r) {
    at(2 + r, 10, "%9.2f", rows[r]->sales);
    at(2 + r, 24, "%9.2f", rows[r]->cost);
    at(2 + r, 36, "%9.2f", rows[r]->margin);
    at(2 + r, 47, "%9.2f", rows[r]->percent);
  }
  at(6, 30, "%9.2f", f.list_difference);
  at(6, 66, "%9.2f", f.total_with_list);
  ui::set_cursor(1, 66);
  ui::print_at_cursor("%-4.4s", line.unit);
  at(2, 65, "%8.2f", f.minutes);
  ui::set_cursor(3, 66);
  ui::print_at_cursor("%4d", f.index);
  ui::set_cursor(4, 66);
  ui::print_at_cursor("%4d", f.title);
  ui::restore_attribute();
}

}  // namespace orders
