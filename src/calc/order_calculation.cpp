// Recalculating a whole order or one title, the figures of the
// calculation screen, the scheme percentages derived from them and the
// stored totals.
#include "calc/order_calculation.h"

#include <cmath>

#include "calc/money.h"

namespace calc {

namespace {

// The scheme codes serve as modes themselves; CODE_SUMS_ONLY and unknown codes keep the prices.
int mode_of(int code) {
  switch (code) {
    case CODE_BASIC: return MODE_BASIC;
    case MODE_SURCHARGE:
    case MODE_PROFIT:
    case MODE_SHARE: return code;
    default: return MODE_KEEP;
  }
}

bool is_scheme(int code) { return code == MODE_SURCHARGE || code == MODE_PROFIT || code == MODE_SHARE; }

void recalculate_one(OrderHeader& h, OrderLine& line, int code, GroupSums& group) {
  // Has to come before the pricing, which reads the index through indexed_price.
  if (code == CODE_BASIC && line.kind < KIND_TEXT)
    line.price_index = price_basis_acceptable(h.price_basis) ? h.price_basis : 0;
  recalculate_line(h, line, mode_of(code));
  // Comes after the pricing, since the group adds up the prices just stored in the line.
  group_take_line(group, line);
}


// Sales of 150.00 over a cost of 120.00 give 100 / 120 × 30 = 25 %.
double surcharge_from(double sales, double cost) {
  return amount_is_zero(cost) ? 0 : round_cents(100 / cost * (sales - cost));
}

// After a scheme run: the title surcharges that give the same prices in
// the basic setting.
void derive_title_surcharges(OrderHeader& h) {
  const OrderSums& s = h.sums;
  double labour = surcharge_from(s.labour_sales, s.labour_cost);
  // The summed material cost includes the title's cost percentage, but a title surcharge goes on
  // the bare price, so the percentage is taken out first: 105.00 at 5 % gives 100.00.
  double purchase =
      round_cents(guarded_quotient(s.material_cost * 100, h.titles[0].material_cost + 100, REASON_MATERIAL_COST));
  double material = surcharge_from(s.material_sales, purchase);
  auto set = [&](TitleParams& tp) {
    tp.labour_surcharge = labour;
    tp.material_surcharge = material;
  };
  if (h.calculation_level == 2) {
    set(h.titles[title_slot(h.current_title)]);
  } else {
    for (TitleParams& tp : h.titles) set(tp);
  }
}

// Profit as a share of sales, left unrounded: 100.00 over 80.00 gives 20, where percent_over_cost
// gives 25.
double margin_of(const FigureRow& r) { return amount_is_zero(r.sales) ? 0 : (r.sales - r.cost) / r.sales * 100; }

double percent_over_cost(const FigureRow& r) {
  return amount_is_zero(r.cost) ? 0 : round_cents((r.sales - r.cost) / r.cost * 100);
}

}  // namespace

CalcFigures calculation_figures(const OrderHeader& h, const Travel& travel) {
  CalcFigures f;
  f.work_minutes = travel.work_minutes;
  f.travel_minutes = travel.travel_time();
  const double rate = h.titles[title_slot(h.current_title)].minute_rate;
  f.material.sales = h.sums.material_sales;
  f.material.cost = h.sums.material_cost;
  f.labour.sales = h.sums.labour_sales;
  // Travel time is costed at the current title's rate, and the overhead goes on top of both:
  // 500.00 plus 100 minutes at 0.50 is 550.00, and 10 % overhead makes it 605.00.
  double labour_cost = round_cents(h.sums.labour_cost + rate * f.travel_minutes);
  if (h.labour_overhead_percent > 0.01) labour_cost += round_cents(labour_cost * h.labour_overhead_percent * 0.01);
  f.labour.cost = labour_cost;
  // A fixed price replaces the sales but not the costs, so the margins below show what it leaves.
  if (h.lump_sum > 0.009) {
    LumpSplit s = split_lump_sum(h.lump_sum, f.material.sales, f.labour.sales);
    f.material.sales = s.material;
    f.labour.sales = s.labour;
  }
  f.total.sales = round_cents(f.material.sales + f.labour.sales);
  f.total.cost = round_cents(f.material.cost + f.labour.cost);
  for (FigureRow* r : {&f.material, &f.labour, &f.total}) r->margin = margin_of(*r);
  return f;
}

void store_totals(OrderHeader& h, const CalcFigures& f) {
  h.net_total = round_cents(f.total.sales);
  // VAT is worked out on the rounded net, so that the printed figures add up: 200.00 at 10 % gives
  // 20.00 and 220.00.
  h.vat_total = round_cents(h.net_total * 0.01 * h.vat_percent);
  h.gross_total = round_cents(h.net_total + h.vat_total);
  h.total_minutes = round_cents(f.all_minutes());
}

std::string title_text_of(const OrderHeader& h, const std::vector<OrderLine>& lines) {
  if (h.calculation_level != 2) return "Auftrag kalkulieren (alle Titel)            ";
  const int t = title_slot(h.current_title);
  for (const OrderLine& line : lines)
    if (line.kind == KIND_TITLE && line.title_number == t && !line.texts.empty())
      return field_text(line.texts[0].text, TEXT_BLOCK_WIDTH);
  return std::string();
}

CalcFigures recalculate_order(OrderHeader& h, std::vector<OrderLine>& lines, int code) {
  CalcState& st = calc_state();
  st.reasons = 0;
  // An unknown code must not change prices, so it is run as sums only.
  if (code != CODE_BASIC && !is_scheme(code)) code = CODE_SUMS_ONLY;
  // Needed before the first line is priced: it sets the travel percentage that recalculate_line
  // puts on labour.
  const Travel travel = compute_travel(h, lines);
  GroupSums group;
  // Nothing of an earlier run is counted again; the order's sums start
  // from nothing at title level too, where the "ZU  " lines and the
  // running sums read them.
  reset_order_sums(h);
  if (h.calculation_level == 2) {
    const int t = title_slot(h.current_title);
    for (OrderLine& line : lines)
      if (title_slot(line.title_number) == t) recalculate_one(h, line, code, group);
    const TitleSums& ts = h.title_sums[t];
    h.sums.minutes = ts.minutes;
    h.sums.material_sales = ts.material_sales;
    h.sums.material_cost = ts.material_cost;
    h.sums.labour_sales = ts.labour_sales;
    h.sums.labour_cost = ts.labour_cost;
  } else {
    // A copy, not a reference, because the loop below overwrites the slot it comes from.
    const TitleParams current = h.titles[title_slot(h.current_title)];
    h.titles[0] = current;
    if (code == CODE_BASIC)
      for (TitleParams& tp : h.titles) tp = current;
    for (OrderLine& line : lines) recalculate_one(h, line, code, group);
  }
  if (is_scheme(code)) {
    // The schemes price from P0, so the basis goes back to 0 to suit the title surcharges derived
    // next.
    h.price_basis = 0;
    derive_title_surcharges(h);
  }
  CalcFigures f = calculation_figures(h, travel);
  SchemeParameters& s = st.scheme;
  // The percentages actually reached, travel and overhead included, become the scheme's values for
  // the next run; the two shares stay as entered.
  s.surcharge_material = percent_over_cost(f.material);
  s.surcharge_labour = percent_over_cost(f.labour);
  s.profit_material = f.material.margin;
  s.profit_labour = f.labour.margin;
  store_totals(h, f);
  if (code != CODE_SUMS_ONLY) h.changed = true;  // the line prices were set anew
  return f;
}

}  // namespace calc
