// The walk over the stored lines of one order, both columns at once.
#include <cmath>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "documents/order_store.h"
#include "overview/overview_figures.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace overview {

using calc::OrderLine;
using calc::round_cents;

namespace {

// The running sums the block surcharges work on, one pair per column.
struct Running {
  double labour = 0, material = 0;
};

// One column being built: its figures and its running sums.
struct ColumnWalk {
  OverviewColumn& c;
  Running run;
};

class Walk {
 public:
  Walk(const calc::OrderHeader& h, const OverviewCompany& company, OverviewFigures& f)
      : h_(h), company_(company), f_(f), measured_{f.measured, {}}, quoted_{f.quoted, {}} {
    // t' with the time surcharge rounded as the order record gives it.
    timing_ = h;
    timing_.time_surcharge_percent = round_cents(h.time_surcharge_percent);
    // A title without a title line of its own (one opened by "ATIT", or
    // none at all) works with the order's surcharges.
    for (int t = 0; t < calc::MAX_TITLES; ++t) {
      zl_[t] = round_cents(h.titles[0].labour_surcharge);
      zm_[t] = round_cents(h.titles[0].material_surcharge);
    }
    rate_ = round_cents(h.titles[0].minute_rate);
    matk_ = order_material_cost();
  }

  void take(const OrderLine& l) {
    const int k = l.kind;
    if (k == calc::KIND_ITEM || k == calc::KIND_SERVICE || k == calc::KIND_SPECIAL) return priced(l);
    if (k == calc::KIND_LABOUR) return labour(l);
    if (k > calc::KIND_ALTERNATIVE_OFFSET && k <= calc::KIND_ALTERNATIVE_OFFSET + calc::KIND_SPECIAL) {
      if (capture_) {
        capture_ = false;
        recorded_kind_ = k;
      }
      return;
    }
    switch (k) {
      case calc::KIND_TITLE: return title(l);
      case calc::KIND_GROUP_START:
        in_group_ = capture_ = true;
        // A group that captures no position adds nothing at its end,
        // rather than what the group before it captured.
        gm_ = gq_ = 0;
        recorded_kind_ = 0;
        return;
      case calc::KIND_GROUP_END: return group_end(l);
      case calc::KIND_BLOCK_RESET: measured_.run = quoted_.run = {}; return;
      case calc::KIND_INCLUSIVE_START:
        measured_.run = quoted_.run = {};
        inclusive_ = l.quantity;
        return;
      case calc::KIND_INCLUSIVE_END: {
        const double i = inclusive_;
        inclusive_ = 0;
        block_surcharge(measured_, i, true);
        block_surcharge(quoted_, i, true);
        return;
      }
      case calc::KIND_BLOCK_SURCHARGE:
      case calc::KIND_BLOCK_SURCHARGE_W:
        block_surcharge(measured_, l.quantity, true);
        block_surcharge(quoted_, l.quantity, true);
        return;
      case calc::KIND_BLOCK_MATERIAL_SURCHARGE:
        block_surcharge(measured_, l.quantity, false);
        block_surcharge(quoted_, l.quantity, false);
        return;
      case calc::KIND_SURCHARGE: {
        (void)surcharge(measured_, l.quantity);
        Running cost = surcharge(quoted_, l.quantity);
        f_.surcharge_labour_cost += cost.labour;
        f_.surcharge_material_cost += cost.material;
        return;
      }
      default: return;  // texts, blocks, subtotals, pages, ATIT: no figures
    }
  }

  void complete() {
    OverviewColumn& m = f_.measured;
    OverviewColumn& q = f_.quoted;
    // The measured column: travel without its cost, the discount, the
    // fixed price.
    m.working_minutes += 2 * h_.travel_minutes * calc::travel_days(m.working_minutes, h_.travel_minutes);
    if (h_.discount_percent > 0.009) {
      m.labour_sales -= round_cents(h_.discount_percent * m.labour_sales * 0.01);
      m.material_sales -= round_cents(h_.discount_percent * m.material_sales * 0.01);
    }
    fixed_price(m);
    derive_column(m);
    // The quoted column: the fixed price, travel with its labour cost.
    fixed_price(q);
    const double days = calc::travel_days(q.working_minutes, h_.travel_minutes);
    q.working_minutes += 2 * h_.travel_minutes * days;
    q.labour_cost += round_cents(h_.titles[0].minute_rate * 2 * h_.travel_minutes * days);
    derive_column(q);
  }

 private:
  double order_material_cost() const {
    const double order = h_.titles[0].material_cost;
    return order >= 0.009 ? order : company_.material_cost_percent;
  }

  int current_zl_slot(const OrderLine& l) { return title_ = calc::title_slot(l.title_number); }

  // Kinds 1, 2 and 4: minutes, labour and material cost always; sales
  // outside a group (the group's end line carries them).
  void priced(const OrderLine& l) {
    (void)current_zl_slot(l);
    const double t = calc::line_time(timing_, l);
    const double p0 = l.prices[0];
    auto add = [&](ColumnWalk& w, double x) {
      w.c.working_minutes += round_cents(t * x);
      w.c.labour_cost += round_cents(t * rate_ * x);
      w.c.material_cost += round_cents(p0 * matk_ * 0.01 * x + p0 * x);
      if (in_group_) return;
      const double material = round_cents(double(l.material_price) * x);
      const double labour = round_cents(double(l.labour_price) * x);
      w.c.material_sales += material;
      w.run.material += material;
      w.c.labour_sales += labour;
      w.run.labour += labour;
    };
    both_columns(l, add);
  }

  // "LOHN": labour only, costed from the list price where the company
  // says so (the calculation's LOHN base), else by the minute rate.
  void labour(const OrderLine& l) {
    (void)current_zl_slot(l);
    const double t = calc::line_time(timing_, l);
    const bool by_list = calc::calc_state().company.labour_by_list_price;
    const double base = by_list ? calc::labour_list_base(timing_, l) : 0;
    auto add = [&](ColumnWalk& w, double x) {
      w.c.working_minutes += round_cents(t * x);
      w.c.labour_cost += by_list ? base * x : round_cents(t * rate_ * x);
      if (in_group_) return;
      const double labour = round_cents(double(l.labour_price) * x);
      w.c.labour_sales += labour;
      w.run.labour += labour;
    };
    both_columns(l, add);
  }

  template <class Add>
  void both_columns(const OrderLine& l, Add add) {
    const double qm = double(l.measured_total) + double(l.measured_current);
    const double q = l.quantity;
    if (std::fabs(qm) > 0.0009) {
      add(measured_, qm);
      if (capture_) gm_ = qm;
    }
    if (std::fabs(q) > 0.0009) {
      add(quoted_, q);
      if (capture_) {
        gq_ = q;
        recorded_kind_ = l.kind;
        capture_ = false;
      }
    }
  }

  void title(const OrderLine& l) {
    const int t = current_zl_slot(l);
    zl_[t] = l.prices[0];
    zm_[t] = l.prices[1];
    rate_ = std::fabs(l.prices[2]) > 0.009 ? double(l.prices[2]) : round_cents(h_.titles[0].minute_rate);
    matk_ = std::fabs(l.prices[3]) > 0.009 ? double(l.prices[3]) : order_material_cost();
  }

  void group_end(const OrderLine& l) {
    in_group_ = capture_ = false;
    if (recorded_kind_ >= 10) return;  // the group's position was an alternative
    const double m = l.material_price, lab = l.labour_price;
    f_.measured.material_sales += m * gm_;
    f_.measured.labour_sales += lab * gm_;
    f_.quoted.material_sales += m * gq_;
    f_.quoted.labour_sales += lab * gq_;
  }

  double labour_divisor() const { return zl_[title_] + 100; }
  double material_divisor() const { return zm_[title_] + 100; }

  // "IZE ", "BZU ", "BZW " (with labour) and "BZM ": a percentage of the
  // column's running sums.
  void block_surcharge(ColumnWalk& w, double p, bool with_labour) {
    const Running& r = w.run;
    if (with_labour)
      w.c.labour_cost += round_cents(calc::guarded_quotient(p, labour_divisor(), calc::REASON_TITLE_LABOUR) * r.labour);
    w.c.material_cost +=
        round_cents(calc::guarded_quotient(p, material_divisor(), calc::REASON_TITLE_MATERIAL) * r.material);
    if (with_labour) w.c.labour_sales += round_cents(p * 0.01 * r.labour);
    w.c.material_sales += round_cents(p * 0.01 * r.material);
  }

  // "ZU  ": a percentage of the column's sales so far; the cost amounts
  // are returned.
  Running surcharge(ColumnWalk& w, double p) {
    Running cost;
    cost.labour = round_cents(calc::guarded_quotient(p, labour_divisor(), calc::REASON_TITLE_LABOUR) * w.c.labour_sales);
    cost.material =
        round_cents(calc::guarded_quotient(p, material_divisor(), calc::REASON_TITLE_MATERIAL) * w.c.material_sales);
    w.c.labour_cost += cost.labour;
    w.c.material_cost += cost.material;
    w.c.labour_sales += round_cents(w.c.labour_sales * 0.01 * p);
    w.c.material_sales += round_cents(w.c.material_sales * 0.01 * p);
    return cost;
  }

  void fixed_price(OverviewColumn& c) const {
    if (!(h_.lump_sum > 0.009)) return;
    calc::LumpSplit s = calc::split_lump_sum(h_.lump_sum, c.material_sales, c.labour_sales);
    c.material_sales = s.material;
    c.labour_sales = s.labour;
  }

  const calc::OrderHeader& h_;
  calc::OrderHeader timing_;
  const OverviewCompany& company_;
  OverviewFigures& f_;
  ColumnWalk measured_, quoted_;
  double zl_[calc::MAX_TITLES] = {}, zm_[calc::MAX_TITLES] = {};
  double rate_ = 0, matk_ = 0;
  int title_ = 0;
  double inclusive_ = 0;
  bool in_group_ = false, capture_ = false;
  double gm_ = 0, gq_ = 0;
  int recorded_kind_ = 0;
};

double margin(double gain, double sales) { return sales > 0.009 ? round_cents(gain * 100 / sales) : 0; }

}  // namespace

void derive_column(OverviewColumn& c) {
  c.labour_gain = round_cents(c.labour_sales - c.labour_cost);
  c.labour_margin = margin(c.labour_gain, c.labour_sales);
  c.material_gain = round_cents(c.material_sales - c.material_cost);
  c.material_margin = margin(c.material_gain, c.material_sales);
  c.total_cost = round_cents(c.labour_cost + c.material_cost);
  c.total_sales = round_cents(c.labour_sales + c.material_sales);
  c.total_gain = round_cents(c.total_sales - c.total_cost);
  c.total_margin = margin(c.total_gain, c.total_sales);
  c.contribution_per_minute = c.working_minutes > 0.009 ? round_cents(c.total_gain / c.working_minutes) : 0;
}

OverviewCompany overview_company_from_record() {
  namespace P = slots::aparams;
  OverviewCompany c;
  c.material_cost_percent = store::get_double(store::F_APARAMS, P::MATERIALKOSTEN);
  std::string flag = store::get_text(store::F_APARAMS, P::UEBERSICHT_ZEILEN);
  c.lines_only = !flag.empty() && flag[0] == 'J';
  return c;
}

OverviewFigures overview_of_lines(const calc::OrderHeader& h, const OverviewCompany& company,
                                  const std::vector<OrderLine>& lines) {
  OverviewFigures f;
  Walk walk(h, company, f);
  for (const OrderLine& l : lines) walk.take(l);
  walk.complete();
  return f;
}

OverviewFigures collect_overview_figures() {
  calc::OrderHeader h;
  documents::header_from_record(h);
  std::vector<OrderLine> lines;
  (void)documents::read_stored_lines(store::record_of(store::F_AUFDAT), lines);  // what was read counts
  return overview_of_lines(h, overview_company_from_record(), lines);
}

}  // namespace overview
