// The pre-calculation: no position lines; the positions are summed per
// title and for the whole order with the order's parameters (sales at the
// positions' prices, costs at purchase price with the material cost
// percentage and at the titles' labour minute rates), then the summary
// sheet with figures and times.
#include "calc/money.h"
#include "calc/order_calculation.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "work_papers/paper_frame.h"
#include "work_papers/work_papers.h"

namespace work_papers {

namespace {

struct Costs {
  double material = 0, labour = 0;
};

// What one position leaves for the later ones; the sums themselves are in order.title_sums.
struct PrecalcRun {
  calc::OrderHeader& order;
  // group_armed holds from the group's start until its first priced position, which supplies
  // group_kind and group_quantity.
  bool in_group = false, group_armed = false;
  int16_t group_kind = calc::KIND_TEXT;
  double group_quantity = 0;
  Costs group;
  double base_material = 0, base_labour = 0;
  double inclusive_percent = 0;
  std::vector<std::string> title_names;
};

// Adds to index 0 and, for a title, to the title.
template <typename F>
void to_order_and_title(calc::OrderHeader& h, int title, F add) {
  add(h.title_sums[0]);
  // Title 0 is the order itself and must not be added twice.
  if (title > 0) add(h.title_sums[calc::title_slot(title)]);
}

void priced(PrecalcRun& r, const calc::OrderLine& line) {
  const double q = line.quantity;
  // A position without quantity adds nothing and does not use up group_armed either.
  if (!outside_band(q)) return;
  const int title = calc::title_slot(line.title_number);
  const double t = calc::line_time(r.order, line);
  const double c = calc::labour_base(r.order, line);  // L0: LOHN positions by their LOHN base
  const bool labour_only = calc::labour_only_kind(line.kind);
  double m = labour_only ? 0 : double(line.material_price), l = line.labour_price;
  // The inclusive percentage raises the unit prices, rounded before the quantity is applied: 10.00
  // at 5 % is 10.50, three of them 31.50. The costs stay as they are.
  if (r.inclusive_percent != 0) {
    m = calc::round_cents(m + r.inclusive_percent * m * 0.01);
    l = calc::round_cents(l + r.inclusive_percent * l * 0.01);
  }
  const double p = labour_only ? 0 : double(line.prices[0]);
  const double matk = r.order.titles[title].material_cost;
  // Purchase value plus the title's material cost percentage: 2 pieces at 10.00 with 15 % cost
  // 3.00 + 20.00 = 23.00.
  const double material_cost = calc::round_cents(matk * p * q * 0.01 + q * p);
  const double labour_cost = calc::round_cents(c * q);
  const double material = calc::round_cents(m * q), labour = calc::round_cents(l * q);
  const double minutes = calc::round_cents(q * t);
  if (r.group_armed) {
    r.group_armed = false;
    r.group_kind = line.kind;
    r.group_quantity = q;
  }
  // Done before the group branch returns, so positions within a group count towards block
  // surcharges too.
  r.base_material += material;
  r.base_labour += labour;
  if (r.in_group) {
    // The group's sales come with its end line; its work and costs are
    // those of its positions.
    r.group.material += material_cost;
    r.group.labour += labour_cost;
    to_order_and_title(r.order, title, [&](calc::TitleSums& s) { s.minutes += minutes; });
    return;
  }
  to_order_and_title(r.order, title, [&](calc::TitleSums& s) {
    s.minutes += minutes;
    s.material_sales += material;
    s.material_cost += material_cost;
    s.labour_sales += labour;
    s.labour_cost += labour_cost;
  });
}

void group_end(PrecalcRun& r, const calc::OrderLine& line) {
  const bool had_group = r.in_group;
  r.in_group = false;
  // An end line without an open group adds nothing.
  if (!had_group || r.group_kind >= calc::KIND_ALTERNATIVE_OFFSET) return;
  const double g = r.group_quantity;
  // Sales are the group's quantity times the price on the end line, 4 at 25.00 giving 100.00,
  // while the costs were gathered position by position. The minutes are already in the sums.
  const double material = calc::round_cents(g * double(line.material_price));
  const double labour = calc::round_cents(g * double(line.labour_price));
  to_order_and_title(r.order, line.title_number, [&](calc::TitleSums& s) {
    s.material_sales += material;
    s.labour_sales += labour;
    s.material_cost += r.group.material;
    s.labour_cost += r.group.labour;
  });
}

// A surcharge of p % on material and labour sales: the sales grow by it,
// the costs by what it is before the title's surcharges.
void surcharge(PrecalcRun& r, const calc::OrderLine& line, double material_base, double labour_base) {
  // On a surcharge line the quantity is the percentage.
  const double p = line.quantity;
  const int title = calc::title_slot(line.title_number);
  const calc::TitleParams& tp = r.order.titles[title];
  const double dm = calc::round_cents(material_base * p * 0.01);
  const double dl = calc::round_cents(p * labour_base * 0.01);
  const double zm = 100 + tp.material_surcharge, zl = 100 + tp.labour_surcharge;
  // Takes the title's surcharge back out of the amount: 5 % on sales of 1000 is 50, and with a
  // material surcharge of 25 % the cost is 100 * 50 / 125 = 40. A surcharge of -100 % would make
  // the divisor 0, hence the guard.
  const double cm = zm > DEAD_BAND ? calc::round_cents(100 * dm / zm) : 0;
  const double cl = zl > DEAD_BAND ? calc::round_cents(100 * dl / zl) : 0;
  to_order_and_title(r.order, title, [&](calc::TitleSums& s) {
    s.material_sales += dm;
    s.labour_sales += dl;
    s.material_cost += cm;
    s.labour_cost += cl;
  });
}

void sum_position(PrecalcRun& r, const calc::OrderLine& line) {
  switch (line.kind) {
    case calc::KIND_ITEM:
    case calc::KIND_SERVICE:
    case calc::KIND_LABOUR:
    case calc::KIND_SPECIAL: priced(r, line); break;
    case calc::KIND_TITLE:
    case calc::KIND_ALT_TITLE:
      // The last title met stays here and tells the summary how many title sheets there are.
      r.order.current_title = int16_t(calc::title_slot(line.title_number));
      r.title_names[size_t(r.order.current_title)] = block_text(line, 0);
      break;
    case calc::KIND_BLOCK_START:
    case calc::KIND_BLOCK_RESET: r.base_material = r.base_labour = 0; break;
    case calc::KIND_GROUP_START:
      r.in_group = r.group_armed = true;
      // Stands until the first priced position of the group brings its own kind.
      r.group_kind = calc::KIND_TEXT;
      r.group = Costs{};
      r.base_material = r.base_labour = 0;
      break;
    case calc::KIND_GROUP_END: group_end(r, line); break;
    case calc::KIND_INCLUSIVE_START: r.inclusive_percent = line.quantity; break;
    case calc::KIND_INCLUSIVE_END: r.inclusive_percent = 0; break;
    case calc::KIND_SURCHARGE:
      // Works on the sales of the whole order so far, earlier surcharges included: 10 % twice on
      // 100 adds 10, then 11. The amount is booked to the title of the line.
      surcharge(r, line, r.order.title_sums[0].material_sales, r.order.title_sums[0].labour_sales);
      break;
    case calc::KIND_BLOCK_SURCHARGE:
    // The block base is not raised by surcharges, so 10 % twice on 100 adds 10 each time.
    case calc::KIND_BLOCK_SURCHARGE_W: surcharge(r, line, r.base_material, r.base_labour); break;
    case calc::KIND_BLOCK_MATERIAL_SURCHARGE: surcharge(r, line, r.base_material, 0); break;
    default: break;
  }
}

}  // namespace

int print_precalculation(calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines) {
  PrecalcRun r{order, false, false, calc::KIND_TEXT, 0, Costs{}, 0, 0, 0, {}};
  // Sized in advance, because title positions write by index.
  r.title_names.resize(calc::MAX_TITLES);
  // The sums are kept in the order itself, so those of an earlier run must go before the positions
  // are added.
  for (calc::TitleSums& t : order.title_sums) t = calc::TitleSums{};
  order.current_title = 0;
  for (const calc::OrderLine& line : lines) sum_position(r, line);
  const calc::TitleSums& all = order.title_sums[0];
  // An agreed lump sum goes before the calculated sales.
  order.net_total = order.lump_sum > DEAD_BAND ? order.lump_sum : calc::round_cents(all.material_sales + all.labour_sales);

  print::PageState ps = print::start_page_state(print::kind::PRE_CALCULATION, 0);
  print::print_page_head(order, ps);
  // Needs the finished sums and current_title, so it can only follow the loop over all positions.
  print_calculation_summary(order, print::kind::PRE_CALCULATION, ps, r.title_names);
  print::print_page_foot(ps);
  return PAPER_PRINTED;
}

}  // namespace work_papers
