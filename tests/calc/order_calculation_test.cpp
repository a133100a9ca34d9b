// The order calculation: line pricing, the schemes, the surcharge lines,
// travel, the fixed-price split, the derived percentages and the guards
// that keep every figure finite; whole orders against hand-worked figures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "golden_orders.h"

namespace {

using namespace calc;

// The tests build a header and a few lines, run either a single-line function or recalculate_order
// over them, and compare prices, sums and percentages with figures worked out by hand. The scheme
// percentages and the reason bits live in the shared calc_state(), not in the header, so they are
// reset before and after each test of this fixture. The scheme is input and output at once: a test
// sets percentages before a run and finds the derived ones in the same fields afterwards.
class Calc : public ::testing::Test {
 protected:
  void SetUp() override { reset_calc_state(); }
  void TearDown() override { reset_calc_state(); }
  SchemeParameters& scheme() { return calc_state().scheme; }
};

// The price mode stays at its default, with which price_line still works out the prices. Title 0
// stands for the order's own values.
OrderLine item(int16_t kind, float q, float minutes, float p0, int16_t title = 0) {
  OrderLine l;
  l.kind = kind;
  l.quantity = q;
  l.minutes = minutes;
  l.prices[0] = p0;
  l.title_number = title;
  return l;
}

// Mode 'Z' marks the prices as fixed, so a run that keeps prices only sums them. Purchase price
// and minutes are 0, so the line brings sales but no cost of its own.
OrderLine priced(float q, float m, float l) {
  OrderLine x = item(KIND_ITEM, q, 0, 0);
  x.material_price = m;
  x.labour_price = l;
  x.price_mode = 'Z';
  return x;
}

// A surcharge line carries its percentage in the quantity field.
OrderLine surcharge(int16_t kind, float p) { return item(kind, p, 0, 0); }

// A division by zero would spread through the sums into the totals and percentages, so it is
// enough to look at these.
void expect_finite(const OrderHeader& h) {
  for (double v : {h.sums.material_sales, h.sums.labour_sales, h.sums.material_cost, h.sums.labour_cost,
                   h.sums.minutes, h.net_total, h.vat_total, h.gross_total, h.total_minutes})
    EXPECT_TRUE(std::isfinite(v));
  const SchemeParameters& s = calc_state().scheme;
  for (double v : {s.surcharge_material, s.surcharge_labour, s.profit_material, s.profit_labour, s.travel_percent})
    EXPECT_TRUE(std::isfinite(v));
}

TEST(Rounding, TheCalculationsEdgeCases) {
  // 1.005 has no exact binary form and lies just below the half; 100.5 + 0.501 = 101.001 still
  // gives 1.01. The last pair is about 2.5 billion cents, more than 32 bits with a sign can hold.
  const std::pair<double, double> cents[] = {
      {1.005, 1.01}, {-1.005, -1.01}, {0.994, 0.99}, {0.495, 0.50}, {25000000.005, 25000000.01},
  };
  for (auto [in, out] : cents) EXPECT_DOUBLE_EQ(round_cents(in), out) << in;
  // 1.928 is about 600 / 420 + 0.5, the day count in the travel test below. Halves go away from
  // zero on both sides.
  EXPECT_DOUBLE_EQ(round_to_step(1.928, 1.0), 2.0);
  EXPECT_DOUBLE_EQ(round_to_step(-2.5, 1.0), -3.0);
  EXPECT_DOUBLE_EQ(round_thousandths(2.0005), 2.001);
}

TEST_F(Calc, EverydayPricingOfALine) {
  OrderHeader h;
  h.time_surcharge_percent = 10;
  // The order is labour surcharge, material surcharge, minute rate, material cost; labour stands
  // before material here, unlike in most argument lists of this test.
  h.titles[0] = {15, 20, 1.40, 0};
  OrderLine l = item(KIND_ITEM, 1, 30, 10);
  // 30 minutes + 10 % = 33, × 1.40 = 46.20; with 15 % on labour that makes the 53.13 below, and 10
  // × 1.20 the 12.00.
  EXPECT_DOUBLE_EQ(line_time(h, l), 33.00);
  EXPECT_DOUBLE_EQ(labour_base(h, l), 46.20);
  price_line(h, l);
  EXPECT_FLOAT_EQ(l.material_price, 12.00f);
  EXPECT_FLOAT_EQ(l.labour_price, 53.13f);
  EXPECT_EQ(l.price_mode, 'Z');
  // Priced once, then kept: a new rate leaves it alone.
  h.titles[0].minute_rate = 2;
  price_line(h, l);
  EXPECT_FLOAT_EQ(l.labour_price, 53.13f);
  // LOHN: no material; its price with the labour surcharge, or from the
  // time when automatic and the company does not price LOHN by list.
  OrderLine lohn = item(KIND_LABOUR, 1, 30, 40);
  price_line(h, lohn);
  EXPECT_FLOAT_EQ(lohn.material_price, 0);
  // 40 × 1.15 = 46.00; the 30 minutes play no part as long as the line is not automatic.
  EXPECT_FLOAT_EQ(lohn.labour_price, 46.00f);
  OrderLine automatic = item(KIND_LABOUR, 1, 30, 40);
  automatic.price_mode = 'A';
  price_line(h, automatic);
  // The rate is 2 because it was changed above, after the first line had been priced.
  EXPECT_FLOAT_EQ(automatic.labour_price, 75.90f);  // 2 × 33 = 66, + 15 %
  EXPECT_EQ(automatic.price_mode, 'A');
  // The total shown: none for a quantity within ±0.0009.
  EXPECT_DOUBLE_EQ(line_total(priced(3, 1.115f, 0)), 3.35);
  EXPECT_DOUBLE_EQ(line_total(priced(0.0005f, 100, 100)), 0);
}

TEST_F(Calc, PriceIndexOutsideTheTableTakesThePurchasePrice) {
  OrderHeader h;
  OrderLine l = item(KIND_ITEM, 1, 0, 10);
  // The 99 in the highest slot tells a fall back to slot 0 from an index cut down to the end of
  // the table.
  l.prices[4] = 99;
  for (int16_t bad : {int16_t(-1), int16_t(5), int16_t(300)}) {
    l.price_index = bad;
    EXPECT_DOUBLE_EQ(indexed_price(l), 10) << bad;
  }
  l.price_index = 4;
  EXPECT_DOUBLE_EQ(indexed_price(l), 99);
  EXPECT_FALSE(price_basis_acceptable(-1));
  EXPECT_FALSE(price_basis_acceptable(5));
  EXPECT_TRUE(price_basis_acceptable(0) && price_basis_acceptable(4));
  // A stored basis out of range gives index 0 in the basic setting.
  h.price_basis = -1;
  std::vector<OrderLine> lines = {l};
  (void)recalculate_order(h, lines, CODE_BASIC);
  // The line goes in with index 4, so the 0 was set by the run.
  EXPECT_EQ(lines[0].price_index, 0);
}

TEST_F(Calc, TravelDaysAndPercent) {
  OrderHeader h;
  h.travel_minutes = 30;
  // Only the first line is work. The text line and the alternative have minutes too, and counting
  // either would give 1100 or more.
  std::vector<OrderLine> lines = {item(KIND_ITEM, 1, 600, 0), item(KIND_TEXT, 1, 500, 0),
                                  item(KIND_ITEM + KIND_ALTERNATIVE_OFFSET, 1, 500, 0)};
  Travel t = compute_travel(h, lines);
  EXPECT_DOUBLE_EQ(t.work_minutes, 600);
  // Two journeys of 30 minutes leave 420 of the working day: 600 / 420 + 0.5 = 1.93, rounded to 2
  // days. Travel is then 2 × 30 × 2 = 120 minutes, which is 20 % of 600.
  EXPECT_DOUBLE_EQ(t.days, 2);
  EXPECT_DOUBLE_EQ(t.travel_percent, 20);
  EXPECT_DOUBLE_EQ(scheme().travel_percent, 20);
  EXPECT_DOUBLE_EQ(t.travel_time(), 120);
  // No work: no travel.
  lines = {item(KIND_ITEM, 0, 600, 0)};
  EXPECT_DOUBLE_EQ(compute_travel(h, lines).travel_percent, 0);
  // Journeys that fill the day: no days instead of a division by zero.
  for (double tm : {240.0, 240.004, 300.0}) {
    // Cleared on each pass, so that a bit set by the value before cannot satisfy the check.
    clear_calc_reasons();
    h.travel_minutes = tm;
    lines = {item(KIND_ITEM, 1, 600, 0)};
    t = compute_travel(h, lines);
    EXPECT_DOUBLE_EQ(t.days, 0) << tm;
    EXPECT_DOUBLE_EQ(t.travel_percent, 0) << tm;
    EXPECT_TRUE(calc_reasons() & REASON_WORKDAY) << tm;
  }
}

TEST_F(Calc, SurchargeOnTheOrderAndItsCostUnderTheSurchargeScheme) {
  OrderHeader h;
  scheme().surcharge_material = 25;
  OrderLine pos = priced(1, 1000, 500), zu = surcharge(KIND_SURCHARGE, 10);
  recalculate_line(h, pos, MODE_KEEP);
  double cost_before = h.sums.material_cost;
  // The line is run in the surcharge mode so that its cost is taken back out with the scheme's 25
  // %.
  recalculate_line(h, zu, MODE_SURCHARGE);
  EXPECT_DOUBLE_EQ(h.sums.material_sales, 1100);
  EXPECT_DOUBLE_EQ(h.sums.labour_sales, 550);
  // 10 % of 1000 is 100 in sales, and 100 / 1.25 = 80 in cost.
  EXPECT_DOUBLE_EQ(h.sums.material_cost - cost_before, 80);
  EXPECT_DOUBLE_EQ(h.title_sums[0].material_sales, 1100);
  EXPECT_EQ(h.surcharge_lines, 1);
  // Not into the running sums.
  EXPECT_DOUBLE_EQ(h.running_material, 1000);
}

TEST_F(Calc, BlockSurchargesOnTheRunningSums) {
  struct Case {
    int16_t kind;
    float p;
    double material, labour;  // added sales
  };
  const Case cases[] = {
      {KIND_BLOCK_SURCHARGE, 10, 30, 20},
      {KIND_BLOCK_SURCHARGE_W, 10, 30, 20},
      {KIND_BLOCK_MATERIAL_SURCHARGE, 10, 30, 0},
      {KIND_BLOCK_SURCHARGE, 0, 0, 0},
  };
  for (const Case& c : cases) {
    OrderHeader h;
    // The reset line starts the running sums anew: the first 1000 / 1000 stays in the totals but
    // not in the base. The base is 2 × 150 = 300 and 2 × 100 = 200, and 10 % of it is 30 / 20.
    std::vector<OrderLine> lines = {priced(1, 1000, 1000), surcharge(KIND_BLOCK_RESET, 0), priced(2, 150, 100),
                                    surcharge(c.kind, c.p)};
    for (OrderLine& l : lines) recalculate_line(h, l, MODE_KEEP);
    EXPECT_DOUBLE_EQ(h.sums.material_sales, 1300 + c.material) << c.kind;
    EXPECT_DOUBLE_EQ(h.sums.labour_sales, 1200 + c.labour) << c.kind;
  }
}

TEST_F(Calc, InclusiveSurchargeOnceAndNotTruncated) {
  // The 2.5 % case shows that the fraction counts: cut to 2 % it would add 20 and 10 instead of 25
  // and 12.5.
  for (auto [pct, material, labour] : {std::tuple{5.0f, 50.0, 25.0}, std::tuple{2.5f, 25.0, 12.5}}) {
    OrderHeader h;
    // Both percentages run within one test, so SetUp does not separate them.
    reset_calc_state();
    // The 400 stands before the start line and must stay outside the surcharge; only the 1000 /
    // 500 between start and end is its base.
    std::vector<OrderLine> lines = {priced(1, 400, 0), surcharge(KIND_INCLUSIVE_START, pct), priced(1, 1000, 500),
                                    surcharge(KIND_INCLUSIVE_END, 0), surcharge(KIND_INCLUSIVE_END, 0)};
    for (size_t i = 0; i < lines.size(); ++i) {
      recalculate_line(h, lines[i], MODE_KEEP);
      // Index 3 is the first end line, where the surcharge is added.
      if (i == 3) {
        EXPECT_DOUBLE_EQ(h.sums.material_sales, 1400 + material) << pct;
        EXPECT_DOUBLE_EQ(h.sums.labour_sales, 500 + labour) << pct;
      }
    }
    // The second IZE adds nothing.
    EXPECT_DOUBLE_EQ(h.sums.material_sales, 1400 + material) << pct;
    EXPECT_DOUBLE_EQ(h.sums.labour_sales, 500 + labour) << pct;
  }
}

TEST_F(Calc, FixedPriceSplit) {
  struct Case {
    double lump, material, labour, out_material, out_labour;
  };
  // The lump sum is divided in the proportion of the sales: 10000 × 3000 / 4000 = 7500 for
  // material, the rest for labour. Without material sales, or with a sum of 0, labour takes it
  // all.
  const Case cases[] = {
      {10000, 6000, 4000, 6000, 4000},
      {10000, 3000, 1000, 7500, 2500},
      {10000, 0, 1000, 0, 10000},
      {10000, 500, -500, 0, 10000},  // sales that cancel: all on labour, no infinity
  };
  for (const Case& c : cases) {
    LumpSplit s = split_lump_sum(c.lump, c.material, c.labour);
    EXPECT_DOUBLE_EQ(s.material, c.out_material) << c.material;
    EXPECT_DOUBLE_EQ(s.labour, c.out_labour) << c.material;
  }
  // Through the figures: the fixed price is the net total.
  OrderHeader h;
  h.lump_sum = 10000;
  h.vat_percent = 15;
  std::vector<OrderLine> lines = {priced(1, 3000, 1000)};
  // The prices stay as they are; only the figures carry the split. VAT goes on the lump sum: 10000
  // × 1.15 = 11500.
  CalcFigures f = recalculate_order(h, lines, CODE_SUMS_ONLY);
  EXPECT_DOUBLE_EQ(f.material.sales, 7500);
  EXPECT_DOUBLE_EQ(f.labour.sales, 2500);
  EXPECT_DOUBLE_EQ(h.net_total, 10000);
  EXPECT_DOUBLE_EQ(h.gross_total, 11500);
}

// An order the schemes can work on: P0 100 and 60 minutes at 1.00 per
// minute, no travel.
std::vector<OrderLine> scheme_order() {
  OrderLine a = item(KIND_ITEM, 2, 60, 100);
  OrderLine b = item(KIND_LABOUR, 1, 45, 0);
  OrderLine alt = item(KIND_ITEM + KIND_ALTERNATIVE_OFFSET, 3, 10, 50);
  // Tests address these lines by index, and one erases the alternative at index 2, so the order
  // has to stay.
  return {a, b, alt, OrderLine()};
}

TEST_F(Calc, ProfitRunThenSurchargeSchemeReproducesThePrices) {
  OrderHeader h;
  h.titles[0] = {0, 0, 1.00, 0};
  // Starts at 3 so that the 0 expected below can only come from the run.
  h.price_basis = 3;
  std::vector<OrderLine> lines = scheme_order();
  scheme().profit_material = 20;
  scheme().profit_labour = 25;
  (void)recalculate_order(h, lines, MODE_PROFIT);
  EXPECT_FLOAT_EQ(lines[0].material_price, 125.00f);  // 100 / 80 × 100
  EXPECT_FLOAT_EQ(lines[0].labour_price, 80.00f);     // 60 / 75 × 100
  EXPECT_FLOAT_EQ(lines[1].labour_price, 60.00f);     // 45 / 75 × 100
  EXPECT_EQ(h.price_basis, 0);
  // A profit is a part of the sales, a surcharge a part of the cost. Material: 250 sales on 200
  // cost is 25 % surcharge and 20 % profit. Labour: 220 on 165 is 33.33 % and 25 %.
  EXPECT_DOUBLE_EQ(scheme().surcharge_material, 25);
  EXPECT_DOUBLE_EQ(scheme().surcharge_labour, 33.33);
  EXPECT_NEAR(scheme().profit_material, 20, 1e-9);
  EXPECT_NEAR(scheme().profit_labour, 25, 1e-9);
  // The title surcharges that give the same prices in the basic setting.
  EXPECT_DOUBLE_EQ(h.titles[5].material_surcharge, 25);
  EXPECT_DOUBLE_EQ(h.titles[5].labour_surcharge, 33.33);
  // Two entries for each line, material at 2 × i and labour at 2 × i + 1.
  std::vector<float> before;
  for (const OrderLine& l : lines) before.insert(before.end(), {l.material_price, l.labour_price});
  (void)recalculate_order(h, lines, MODE_SURCHARGE);
  // The second run takes the derived surcharges left in the scheme. The rounded 33.33 is close
  // enough: 60 × 1.3333 = 79.998 still rounds to 80.00.
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FLOAT_EQ(lines[i].material_price, before[2 * i]) << i;
    EXPECT_FLOAT_EQ(lines[i].labour_price, before[2 * i + 1]) << i;
  }
}

TEST_F(Calc, AlternativesArePricedButChangeNoSum) {
  OrderHeader with, without;
  std::vector<OrderLine> all = scheme_order(), plain = scheme_order();
  plain.erase(plain.begin() + 2);
  for (auto* h : {&with, &without}) h->titles[0] = {10, 20, 1.00, 5};
  (void)recalculate_order(with, all, CODE_BASIC);
  (void)recalculate_order(without, plain, CODE_BASIC);
  // If it were summed, the alternative would add 3 × 60.00 = 180 to the material sales of the
  // first order.
  EXPECT_DOUBLE_EQ(with.sums.material_sales, without.sums.material_sales);
  EXPECT_DOUBLE_EQ(with.sums.labour_sales, without.sums.labour_sales);
  EXPECT_DOUBLE_EQ(with.sums.material_cost, without.sums.material_cost);
  EXPECT_DOUBLE_EQ(with.sums.labour_cost, without.sums.labour_cost);
  EXPECT_DOUBLE_EQ(with.net_total, without.net_total);
  EXPECT_FLOAT_EQ(all[2].material_price, 60.00f);  // 50 × 1.2
  EXPECT_EQ(all[2].price_mode, 'A');
}

TEST_F(Calc, DivisorsAtZeroGiveZeroAndAReason) {
  OrderHeader h;
  h.titles[0] = {0, 0, 1.00, 0};
  std::vector<OrderLine> lines = scheme_order();
  // A price is cost / (100 - profit) × 100, so 100 makes both divisors 0. The two sides fall back
  // differently: material to 0, labour to its cost.
  scheme().profit_material = 100;
  scheme().profit_labour = 100;
  (void)recalculate_order(h, lines, MODE_PROFIT);
  EXPECT_FLOAT_EQ(lines[0].material_price, 0);
  EXPECT_FLOAT_EQ(lines[0].labour_price, 60.00f);  // labour without profit
  EXPECT_TRUE(calc_reasons() & REASON_PROFIT_MATERIAL);
  EXPECT_TRUE(calc_reasons() & REASON_PROFIT_LABOUR);
  expect_finite(h);
  EXPECT_STRNE(calc_reason_text(REASON_PROFIT_MATERIAL), "");

  // A surcharge of -100 % under the Zuschlag scheme: the surcharge line's
  // costs become 0, the material cost % -100 makes no purchase total.
  OrderHeader z;
  z.titles[0] = {0, 0, 1.00, -100};
  // Clears the profits of 100 % set above, so that the second half starts from its own percentages
  // only.
  scheme() = SchemeParameters{};
  scheme().surcharge_material = -100;
  scheme().surcharge_labour = -100;
  std::vector<OrderLine> with_zu = {priced(1, 100, 100), surcharge(KIND_SURCHARGE, 10)};
  (void)recalculate_order(z, with_zu, MODE_SURCHARGE);
  EXPECT_TRUE(calc_reasons() & REASON_SURCHARGE_MATERIAL);
  EXPECT_TRUE(calc_reasons() & REASON_MATERIAL_COST);
  expect_finite(z);
  // The title surcharge is derived by dividing by the purchase total, which is missing here, and
  // it is written into the titles beyond those in use.
  for (const TitleParams& tp : z.titles) EXPECT_TRUE(std::isfinite(tp.material_surcharge));

  // Profits must stay below 100 and surcharges above -100, since beyond that the divisor is 0 or
  // negative. A share only scales the part above the base, so -100 is accepted there.
  EXPECT_FALSE(percent_acceptable(PercentField::PROFIT_MATERIAL, 100));
  EXPECT_FALSE(percent_acceptable(PercentField::PROFIT_LABOUR, 150));
  EXPECT_TRUE(percent_acceptable(PercentField::PROFIT_LABOUR, 99.5));
  EXPECT_FALSE(percent_acceptable(PercentField::SURCHARGE_MATERIAL, -100));
  EXPECT_FALSE(percent_acceptable(PercentField::MATERIAL_COST, -120));
  EXPECT_TRUE(percent_acceptable(PercentField::TITLE_LABOUR, -50));
  EXPECT_TRUE(percent_acceptable(PercentField::SHARE, -100));
}

TEST_F(Calc, ShareSchemeWithNoSharesKeepsThePrices) {
  // Bases that lie on half a cent: 10.05 × 1.5 = 15.075 and 10.04 × 1.125
  // = 11.295. Added unrounded they would move the prices by a cent.
  OrderHeader h;
  h.titles[0] = {0, 0, 1.00, 50};
  // Set by hand, which works because the line is run alone; recalculate_order would work out the
  // travel percentage anew.
  scheme().travel_percent = 12.5;
  OrderLine l = item(KIND_ITEM, 1, 10.04f, 10.05f);
  l.material_price = 20;
  l.labour_price = 20;
  // Both shares are 0 here, so base and remainder have to add up to the old price: 15.08 + 4.92 =
  // 20.00.
  recalculate_line(h, l, MODE_SHARE);
  EXPECT_FLOAT_EQ(l.material_price, 20.00f);
  EXPECT_FLOAT_EQ(l.labour_price, 20.00f);
  EXPECT_EQ(l.price_mode, 'Z');
  // Shares go on the part above the base: +50 % of 20.00 - 15.08.
  scheme().share_material = 50;
  recalculate_line(h, l, MODE_SHARE);
  EXPECT_FLOAT_EQ(l.material_price, 22.46f);  // 15.08 + 7.38
}

TEST_F(Calc, GoldenOrderInTheBasicSetting) {
  OrderHeader h;
  golden::basic_header(h);
  // The same table supplies the input and the expected prices, so one index serves both.
  std::vector<OrderLine> lines = golden::lines_of(golden::basic_order());
  CalcFigures f = recalculate_order(h, lines, CODE_BASIC);
  const auto& expected = golden::basic_order();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(lines[i].material_price, float(expected[i].m)) << "line " << i;
    EXPECT_FLOAT_EQ(lines[i].labour_price, float(expected[i].l)) << "line " << i;
    // A blank mode in the table means that nothing is expected of it for that line.
    if (expected[i].mode != ' ') {
      EXPECT_EQ(lines[i].price_mode, expected[i].mode) << "line " << i;
    }
    // Priced lines take over the price basis 1 of the header; texts and the empty line are left
    // out.
    if (expected[i].kind < KIND_TEXT && expected[i].kind != KIND_EMPTY) {
      EXPECT_EQ(lines[i].price_index, 1) << i;
    }
  }
  EXPECT_FLOAT_EQ(lines[6].quantity, 4);  // the group line takes the first quantity
  auto expect_sums = [](const golden::SumsSpec& s, double ms, double ls, double mc, double lc, const char* what) {
    EXPECT_NEAR(ms, s.material_sales, 1e-6) << what;
    EXPECT_NEAR(ls, s.labour_sales, 1e-6) << what;
    EXPECT_NEAR(mc, s.material_cost, 1e-6) << what;
    EXPECT_NEAR(lc, s.labour_cost, 1e-6) << what;
  };
  for (int t : {1, 2}) {
    const TitleSums& ts = h.title_sums[t];
    expect_sums(t == 1 ? golden::BASIC_TITLE1 : golden::BASIC_TITLE2, ts.material_sales, ts.labour_sales,
                ts.material_cost, ts.labour_cost, t == 1 ? "title 1" : "title 2");
  }
  expect_sums(golden::BASIC_ORDER, h.sums.material_sales, h.sums.labour_sales, h.sums.material_cost,
              h.sums.labour_cost, "order");
  EXPECT_NEAR(h.sums.minutes, golden::BASIC_ORDER_MINUTES, 1e-6);
  EXPECT_EQ(h.surcharge_lines, 1);
  EXPECT_NEAR(f.work_minutes, 297, 1e-6);
  EXPECT_NEAR(f.travel_minutes, 60, 1e-6);
  EXPECT_NEAR(f.labour.cost, golden::BASIC_LABOUR_COST_WITH_TRAVEL, 1e-6);
  EXPECT_DOUBLE_EQ(scheme().surcharge_material, golden::BASIC_SURCHARGE_MATERIAL);
  // Negative because the travel counts as labour cost: 363.36 sales stand against 330.33 + 60 =
  // 390.33.
  EXPECT_DOUBLE_EQ(scheme().surcharge_labour, golden::BASIC_SURCHARGE_LABOUR);
  EXPECT_NEAR(h.net_total, golden::BASIC_NET, 1e-6);
  EXPECT_NEAR(h.vat_total, golden::BASIC_VAT, 1e-6);
  EXPECT_NEAR(h.gross_total, golden::BASIC_GROSS, 1e-6);
  EXPECT_NEAR(h.total_minutes, 357, 1e-6);
  // The basic setting copies the order values into every title.
  EXPECT_DOUBLE_EQ(h.titles[29].material_cost, 5);
  EXPECT_EQ(h.price_basis, 1);  // only a scheme sets it back to 0
  // Run again: the same figures, nothing counted twice.
  (void)recalculate_order(h, lines, CODE_SUMS_ONLY);
  EXPECT_NEAR(h.net_total, golden::BASIC_NET, 1e-6);
  EXPECT_NEAR(h.title_sums[2].labour_sales, golden::BASIC_TITLE2.labour_sales, 1e-6);
}

TEST_F(Calc, GoldenOrderUnderTheSurchargeScheme) {
  OrderHeader h;
  golden::basic_header(h);
  scheme().surcharge_material = 25;
  scheme().surcharge_labour = 30;
  std::vector<OrderLine> lines = golden::lines_of(golden::basic_order());
  CalcFigures f = recalculate_order(h, lines, MODE_SURCHARGE);
  const auto& prices = golden::surcharge_prices();
  ASSERT_EQ(prices.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FLOAT_EQ(lines[i].material_price, float(prices[i].m)) << "line " << i;
    EXPECT_FLOAT_EQ(lines[i].labour_price, float(prices[i].l)) << "line " << i;
  }
  auto expect_sums = [](const golden::SumsSpec& s, double ms, double ls, double mc, double lc, int what) {
    EXPECT_NEAR(ms, s.material_sales, 1e-6) << what;
    EXPECT_NEAR(ls, s.labour_sales, 1e-6) << what;
    EXPECT_NEAR(mc, s.material_cost, 1e-6) << what;
    EXPECT_NEAR(lc, s.labour_cost, 1e-6) << what;
  };
  const TitleSums &t1 = h.title_sums[1], &t2 = h.title_sums[2];
  expect_sums(golden::SURCHARGE_TITLE1, t1.material_sales, t1.labour_sales, t1.material_cost, t1.labour_cost, 1);
  expect_sums(golden::SURCHARGE_TITLE2, t2.material_sales, t2.labour_sales, t2.material_cost, t2.labour_cost, 2);
  expect_sums(golden::SURCHARGE_ORDER, h.sums.material_sales, h.sums.labour_sales, h.sums.material_cost,
              h.sums.labour_cost, 0);
  EXPECT_EQ(h.price_basis, 0);
  // Title 0, a title in use and one without lines: the values from basic_header are replaced in
  // each of them.
  for (int t : {0, 1, 29}) {
    EXPECT_DOUBLE_EQ(h.titles[t].labour_surcharge, golden::SURCHARGE_NEW_TITLE_LABOUR) << t;
    EXPECT_DOUBLE_EQ(h.titles[t].material_surcharge, golden::SURCHARGE_NEW_TITLE_MATERIAL) << t;
  }
  EXPECT_NEAR(f.labour.cost, golden::SURCHARGE_LABOUR_COST_WITH_TRAVEL, 1e-6);
  // The run has replaced the 25 and 30 it was given with what the sums yield, 88.13 / 70.47 and
  // 487.54 / 395.06. A second run would therefore start from other percentages.
  EXPECT_DOUBLE_EQ(scheme().surcharge_material, golden::SURCHARGE_DERIVED_MATERIAL);
  EXPECT_DOUBLE_EQ(scheme().surcharge_labour, golden::SURCHARGE_DERIVED_LABOUR);
  EXPECT_NEAR(h.net_total, golden::SURCHARGE_NET, 1e-6);
  EXPECT_NEAR(h.vat_total, golden::SURCHARGE_VAT, 1e-6);
  EXPECT_NEAR(h.gross_total, golden::SURCHARGE_GROSS, 1e-6);
  // A scheme fixes the prices it sets, where the basic setting leaves the lines at 'A'.
  EXPECT_EQ(lines[1].price_mode, 'Z');
}

TEST_F(Calc, GoldenTitleAloneCountsOnlyItsOwnSums) {
  OrderHeader h;
  golden::basic_header(h);
  std::vector<OrderLine> lines = golden::lines_of(golden::basic_order());
  (void)recalculate_order(h, lines, CODE_BASIC);
  h.calculation_level = 2;
  h.current_title = 2;
  // The second pass starts from the sums of the first and must reach the same figures, so the run
  // has to clear them itself.
  for (int run = 0; run < 2; ++run) {
    CalcFigures f = recalculate_order(h, lines, CODE_SUMS_ONLY);
    const golden::SumsSpec& s = golden::TITLE2_ALONE;
    EXPECT_NEAR(h.sums.material_sales, s.material_sales, 1e-6) << run;
    EXPECT_NEAR(h.sums.labour_sales, s.labour_sales, 1e-6) << run;
    EXPECT_NEAR(h.sums.material_cost, s.material_cost, 1e-6) << run;
    EXPECT_NEAR(h.sums.labour_cost, s.labour_cost, 1e-6) << run;
    EXPECT_NEAR(h.title_sums[2].material_sales, s.material_sales, 1e-6) << run;
    EXPECT_NEAR(f.labour.cost, 76.23 + 60, 1e-6) << run;  // with the whole order's travel
    // 41.58 + 83.85 = 125.43, the sales of title 2 alone.
    EXPECT_NEAR(h.net_total, 125.43, 1e-6) << run;
  }
  fill_text(lines[7].texts[0].text, TEXT_BLOCK_WIDTH, "Rohbau");
  EXPECT_EQ(title_text_of(h, lines).substr(0, 6), "Rohbau");
  h.calculation_level = 1;
  EXPECT_EQ(title_text_of(h, lines), "Auftrag kalkulieren (alle Titel)            ");
}

// What the order storage does on save with the kept prices: the same sums
// as the recalculation that set them.
TEST_F(Calc, KeptLinesGiveTheSumsOfTheirCalculation) {
  OrderHeader h;
  golden::basic_header(h);
  std::vector<OrderLine> lines = golden::lines_of(golden::basic_order());
  (void)recalculate_order(h, lines, CODE_BASIC);
  OrderHeader loaded;
  golden::basic_header(loaded);
  // The costs of surcharge lines are found with the title surcharges, as in 1.80 / 1.2 = 1.50, so
  // the loaded header needs those the run used.
  for (int t = 0; t < MAX_TITLES; ++t) loaded.titles[t] = h.titles[t];
  // sum_kept_line only adds, so the sums have to start at 0.
  reset_order_sums(loaded);
  for (const OrderLine& stored : lines)
    if (kind_is_recalculated(stored.kind)) {
      // A copy goes in because the function may write to its line; the stored one remains for the
      // comparison.
      OrderLine l = stored;
      sum_kept_line(loaded, l);
      EXPECT_EQ(l.material_price, stored.material_price);
      EXPECT_EQ(l.labour_price, stored.labour_price);
    }
  const golden::SumsSpec& s = golden::BASIC_ORDER;
  EXPECT_NEAR(loaded.sums.material_sales, s.material_sales, 1e-6);
  EXPECT_NEAR(loaded.sums.labour_sales, s.labour_sales, 1e-6);
  EXPECT_NEAR(loaded.sums.material_cost, s.material_cost, 1e-6);
  EXPECT_NEAR(loaded.sums.labour_cost, s.labour_cost, 1e-6);
}

TEST_F(Calc, RestoredLinesFollowTheirTitleUnlessFixed) {
  OrderHeader h;
  // The values sit in title 2 only, so the results show that a line is priced by its own title: 10
  // × 1.2 = 12.00 and 10 × 2.00 × 1.1 = 22.00.
  h.titles[2] = {10, 20, 2.00, 0};
  OrderLine automatic = item(KIND_ITEM, 1, 10, 10, 2), fixed = item(KIND_ITEM, 1, 10, 10, 2);
  automatic.price_mode = 'A';
  fixed.price_mode = 'Z';
  fixed.material_price = 7;
  fixed.labour_price = 8;
  price_restored_line(h, automatic);
  price_restored_line(h, fixed);
  EXPECT_FLOAT_EQ(automatic.material_price, 12.00f);
  EXPECT_FLOAT_EQ(automatic.labour_price, 22.00f);
  EXPECT_EQ(automatic.price_mode, 'A');
  EXPECT_FLOAT_EQ(fixed.material_price, 7);
  EXPECT_FLOAT_EQ(fixed.labour_price, 8);
  // Restoring sets prices only; the sums are left for a later calculation.
  EXPECT_DOUBLE_EQ(h.sums.material_sales, 0);
}

}  // namespace
