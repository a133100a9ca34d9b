// One line's material and labour price: the everyday pricing and the
// recalculation under a scheme mode with its sums, the surcharge lines
// included.
#include <cmath>

#include "calc/money.h"
#include "calc/order_calculation.h"

namespace calc {

namespace {

// A quantity within ±0.0009 counts as none: 0.0005 is passed over, 0.001 is priced and summed.
bool no_quantity(double q) { return std::fabs(q) <= 0.0009; }

// Adds the same amounts to the order's sums and to those of title t, so that the two stay in step.
// Sales and cost alternate in the arguments: material sales, material cost, labour sales, labour
// cost.
void add_to_sums(OrderHeader& h, int t, double ms, double mc, double ls, double lc) {
  TitleSums& ts = h.title_sums[t];
  h.sums.material_sales += ms;
  h.sums.material_cost += mc;
  h.sums.labour_sales += ls;
  h.sums.labour_cost += lc;
  ts.material_sales += ms;
  ts.material_cost += mc;
  ts.labour_sales += ls;
  ts.labour_cost += lc;
}

// The costs behind a surcharge's amounts: what the scheme's percentages
// put on the cost, so that the surcharge keeps the scheme's margin.
void surcharge_costs(const OrderHeader& h, int t, int mode, double sm, double sl, double& cm, double& cl) {
  const SchemeParameters& s = calc_state().scheme;
  if (mode == MODE_SURCHARGE) {
    // Takes the surcharge back out of the sales amount: at 25 %, 125.00 comes from a cost of 12500
    // / 125 = 100.00.
    cm = round_cents(guarded_quotient(100 * sm, s.surcharge_material + 100, REASON_SURCHARGE_MATERIAL));
    cl = round_cents(guarded_quotient(100 * sl, s.surcharge_labour + 100, REASON_SURCHARGE_LABOUR));
  } else if (mode == MODE_PROFIT) {
    // Profit is a share of the sales amount, so no division is needed: at 20 %, 50.00 has a cost
    // of 50 - 10 = 40.00.
    cm = round_cents(sm - s.profit_material * 0.01 * sm);
    cl = round_cents(sl - s.profit_labour * 0.01 * sl);
  } else {
    // The remaining modes, MODE_KEEP and MODE_SHARE among them, take the title's own surcharges
    // back out.
    const TitleParams& tp = h.titles[t];
    cm = round_cents(guarded_quotient(100 * sm, tp.material_surcharge + 100, REASON_TITLE_MATERIAL));
    cl = round_cents(guarded_quotient(100 * sl, tp.labour_surcharge + 100, REASON_TITLE_LABOUR));
  }
}

// Turns a surcharge line into amounts on what the lines before it have summed, so the order of the
// lines matters. The amounts go into the order's and the title's sums but not into the running
// sums: a later block surcharge is not raised on an earlier one, while a later KIND_SURCHARGE line
// is.
void surcharge_line(OrderHeader& h, OrderLine& line, int mode) {
  const int t = title_slot(line.title_number);
  // On these lines the quantity field holds the percentage.
  const double p = line.quantity;
  double sm = 0, sl = 0;
  switch (line.kind) {
    case KIND_BLOCK_RESET:
      h.running_material = h.running_labour = 0;
      return;
    case KIND_INCLUSIVE_START:
      h.running_material = h.running_labour = 0;
      // The percentage waits in the header until the end line, which has the running sums of the
      // lines in between.
      h.inclusive_percent = p;
      return;
    case KIND_INCLUSIVE_END:
      // An end line without a start before it, or after a start with 0 %, adds nothing.
      if (h.inclusive_percent == 0) return;
      sm = round_cents(h.inclusive_percent * h.running_material * 0.01);
      sl = round_cents(h.inclusive_percent * h.running_labour * 0.01);
      // Cleared so that a second end line does not add the surcharge again.
      h.inclusive_percent = 0;
      break;
    case KIND_BLOCK_SURCHARGE:
    case KIND_BLOCK_SURCHARGE_W:
      if (p == 0) return;
      sm = round_cents(p * h.running_material * 0.01);
      sl = round_cents(p * h.running_labour * 0.01);
      break;
    case KIND_BLOCK_MATERIAL_SURCHARGE:
      if (p == 0) return;
      sm = round_cents(p * h.running_material * 0.01);
      break;
    case KIND_SURCHARGE:
      ++h.surcharge_lines;
      if (p == 0) return;
      // Works on the order's sums, not on the running ones: 5 % on material sales of 1000.00 gives
      // 50.00.
      sm = round_cents(p * h.sums.material_sales * 0.01);
      sl = round_cents(p * h.sums.labour_sales * 0.01);
      break;
    default:
      return;
  }
  double cm = 0, cl = 0;
  surcharge_costs(h, t, mode, sm, sl, cm, cl);
  add_to_sums(h, t, sm, cm, sl, cl);
}

// M / (100 - profit) × 100 for material: 0 (with its reason) at 100 %.
double with_profit_material(double e) {
  double pm = calc_state().scheme.profit_material;
  // At 20 % profit a cost of 80.00 becomes 8000 / 80 = 100.00, of which 20.00 is profit.
  return round_cents(guarded_quotient(e * 100, 100 - pm, REASON_PROFIT_MATERIAL));
}

// Labour at a profit of 100 % falls back to no profit on labour.
double with_profit_labour(double b) {
  double pl = calc_state().scheme.profit_labour;
  // Tested by hand instead of through guarded_quotient, whose 0 would wipe out the labour price.
  if (amount_is_zero(100 - pl)) {
    calc_state().reasons |= REASON_PROFIT_LABOUR;
    return round_cents(b);
  }
  return round_cents(b / (100 - pl) * 100);
}

}  // namespace

// Prices the line from its indexed price, its labour cost and its title's surcharges, and leaves
// the sums alone.
void price_line(const OrderHeader& h, OrderLine& line) {
  if (line.kind >= KIND_TEXT || line.kind == KIND_EMPTY) return;
  // The document's own pricing comes before the 'Z' check, so it is also given lines whose prices
  // are fixed.
  if (calc_state().line_pricing) return calc_state().line_pricing(h, line);
  if (line.price_mode == 'Z') return;
  const TitleParams& tp = h.titles[title_slot(line.title_number)];
  const double p = indexed_price(line);
  double m = 0, l = 0;
  if (!labour_only_kind(line.kind)) {
    // A price of 10.00 with a surcharge of 15 % gives 1.50 + 10.00 = 11.50.
    m = round_cents(p * tp.material_surcharge * 0.01 + p);
    double l0 = labour_base(h, line);
    l = round_cents(tp.labour_surcharge * l0 * 0.01 + l0);
  } else if (line.price_mode == 'A' && !calc_state().company.labour_by_list_price) {
    double l0 = labour_base(h, line);
    l = round_cents(tp.labour_surcharge * l0 * 0.01 + l0);
  } else {
    l = round_cents(p * tp.labour_surcharge * 0.01 + p);
  }
  line.material_price = float(m);
  line.labour_price = float(l);
  // Fixes the prices just set: the next call stops at the 'Z' check above, while 'A' lines are
  // priced anew.
  if (line.price_mode != 'A') line.price_mode = 'Z';
}

// Prices one line under the mode, then adds its amounts to the sums. The lines must come in
// document order, because surcharge lines work on what earlier ones left in the header.
void recalculate_line(OrderHeader& h, OrderLine& line, int mode) {
  const int t = title_slot(line.title_number);
  const TitleParams& tp = h.titles[t];
  const SchemeParameters& s = calc_state().scheme;
  const double q = line.quantity;
  const double tm = line_time(h, line);
  h.title_sums[t].minutes += q * tm;
  const int16_t k = line.kind;
  if (k >= KIND_TEXT || no_quantity(q)) {
    surcharge_line(h, line, mode);
    return;
  }
  const bool labour_only = labour_only_kind(k);
  const double l0 = labour_base(h, line);
  const double p0 = line.prices[0];
  // Labour cost with travel spread over it: at 10 % travel, 20.00 becomes 22.00.
  const double b = (s.travel_percent + 100) * l0 * 0.01;
  // The stored prices are the starting point: MODE_KEEP passes them on and MODE_SHARE needs them
  // to find the profit in them.
  double m = labour_only ? 0 : double(line.material_price);
  double l = line.labour_price;
  char price_mode = 'Z';
  if (!labour_only) {
    const double e = (tp.material_cost + 100) * p0 * 0.01;
    switch (mode) {
      case MODE_KEEP: break;
      case MODE_SURCHARGE:
        m = round_cents(e * (s.surcharge_material + 100) * 0.01);
        l = round_cents(b * (s.surcharge_labour + 100) * 0.01);
        break;
      case MODE_PROFIT:
        m = with_profit_material(e);
        l = with_profit_labour(b);
        break;
      case MODE_SHARE: {
        // The bases rounded before the shares go on them, so that shares
        // of 0 give back the prices as they are.
        const double er = round_cents(e), br = round_cents(b);
        // The share changes just the profit part: a price of 130.00 over a cost of 100.00 with a
        // share of 10 % gives 100 + 1.10 × 30 = 133.00.
        m = er + round_cents((s.share_material + 100) * 0.01 * round_cents(m - er));
        l = br + round_cents((l - br) * (s.share_labour + 100) * 0.01);
        break;
      }
      default:
        m = round_cents(indexed_price(line) * (1 + tp.material_surcharge * 0.01));
        l = round_cents(l0 * (1 + tp.labour_surcharge * 0.01));
        // Left automatic, so that price_line can follow later changes of the title's parameters.
        price_mode = 'A';
    }
  } else {
    switch (mode) {
      case MODE_KEEP: break;
      case MODE_SURCHARGE: l = round_cents((s.surcharge_labour + 100) * 0.01 * l0); break;
      case MODE_PROFIT: l = with_profit_labour(b); break;
      case MODE_SHARE: l = l0 + round_cents((s.share_labour + 100) * (l - l0) * 0.01); break;
      default:
        l = round_cents(tp.labour_surcharge * l0 * 0.01 + l0);
        price_mode = 'A';
    }
  }
  line.material_price = float(round_cents(m));
  line.labour_price = float(round_cents(l));
  line.price_mode = price_mode;
  if (k > KIND_ALTERNATIVE_OFFSET) return;  // alternative positions: priced, never summed
  // The sums from the prices as stored, so that they match what is printed.
  m = line.material_price;
  l = line.labour_price;
  double mc = 0;
  // Material cost is P0 with the title's cost percentage, times quantity: 2 × 100.00 at 5 % gives
  // 10 + 200 = 210.00. A labour line has no material cost.
  if (k != KIND_LABOUR) mc = round_cents(q * p0 * tp.material_cost * 0.01 + q * p0);
  h.sums.minutes += round_cents(q * tm);
  const double ms = round_cents(q * m), ls = round_cents(q * l);
  // Labour cost goes in without travel, which calculation_figures adds for the order as a whole.
  add_to_sums(h, t, ms, mc, ls, round_cents(q * l0));
  h.running_material += ms;
  h.running_labour += ls;
}

void price_restored_line(OrderHeader& h, OrderLine& line) { price_line(h, line); }

// Kept prices are still rounded to cents and stored again before they are summed.
void sum_kept_line(OrderHeader& h, OrderLine& line) { recalculate_line(h, line, MODE_KEEP); }

}  // namespace calc
