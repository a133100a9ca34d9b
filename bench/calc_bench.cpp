// Recalculating a large order: a 5,000-line order in 20 titles with
// groups and surcharge lines under every scheme, and the same order ten
// times as long to show that the cost grows with the lines alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "calc/order_calculation.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace calc;

std::vector<OrderLine> make_order(int lines, int titles) {
  std::vector<OrderLine> order;
  order.reserve(size_t(lines) + 1);
  const int per_title = lines / titles;
  for (int t = 1; t <= titles; ++t) {
    OrderLine title;
    title.kind = KIND_TITLE;
    title.title_number = int16_t(t);
    order.push_back(title);
    for (int i = 1; i < per_title; ++i) {
      OrderLine l;
      l.title_number = int16_t(t);
      switch (i % 25) {
        case 5: l.kind = KIND_GROUP_START; break;
        case 9: l.kind = KIND_GROUP_END; break;
        case 12: l.kind = KIND_BLOCK_RESET; break;
        case 13: l.kind = KIND_INCLUSIVE_START, l.quantity = 2.5f; break;
        case 18: l.kind = KIND_INCLUSIVE_END; break;
        case 20: l.kind = KIND_BLOCK_SURCHARGE, l.quantity = 3; break;
        case 23: l.kind = KIND_TEXT; break;
        default:
          l.kind = int16_t(i % 7 == 0 ? KIND_LABOUR : i % 11 == 0 ? KIND_ITEM + KIND_ALTERNATIVE_OFFSET : KIND_ITEM);
          l.quantity = float(1 + i % 9);
          l.minutes = float(5 + i % 40);
          for (int p = 0; p < 5; ++p) l.prices[p] = float(3.5 + (i % 50) + p * 1.25);
      }
      order.push_back(l);
    }
    // One surcharge on the order so far at the end of each title: it
    // compounds, so more would only make the figures grow.
    OrderLine zu;
    zu.kind = KIND_SURCHARGE;
    zu.title_number = int16_t(t);
    zu.quantity = 1;
    order.push_back(zu);
  }
  order.push_back(OrderLine());
  return order;
}

void set_up(OrderHeader& h) {
  h.time_surcharge_percent = 10;
  h.travel_minutes = 25;
  h.vat_percent = 15;
  h.price_basis = 1;
  h.titles[0] = {12, 18, 0.95, 4};
  SchemeParameters& s = calc_state().scheme;
  s.surcharge_material = 22, s.surcharge_labour = 30;
  s.profit_material = 15, s.profit_labour = 20;
  s.share_material = 5, s.share_labour = -5;
}

// Seconds for one round of every code over the order, best of `tries`.
double seconds_per_round(int lines, int tries, double& checksum) {
  double best = 1e30;
  for (int r = 0; r < tries; ++r) {
    reset_calc_state();
    OrderHeader h;
    set_up(h);
    std::vector<OrderLine> order = make_order(lines, 20);
    auto start = Clock::now();
    for (int code : {CODE_BASIC, MODE_SURCHARGE, MODE_PROFIT, MODE_SHARE, CODE_SUMS_ONLY})
      checksum += recalculate_order(h, order, code).total.sales;
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  double checksum = 0;
  const double small = seconds_per_round(5000, 40, checksum);
  const double large = seconds_per_round(50000, 10, checksum);
  const double runs = 5;  // codes per round
  std::printf("calc_5000: %.3f ms per recalculation, %.0f lines/s\n", small / runs * 1e3, 5000 * runs / small);
  std::printf("calc_50000: %.3f ms per recalculation, %.0f lines/s\n", large / runs * 1e3, 50000 * runs / large);
  std::printf("checksum %.2f\n", checksum);
  std::printf("ratio calc_50000/calc_5000=%.2f\n", large / small);
  return 0;
}
