#pragma once
// Whole orders with the figures worked out by hand (rounded to cents at
// every step as the calculation rounds). Two titles, a group, a LOHN
// line, an alternative position, a "BAZ ", a "BZU " and a "ZU  ".
//
// Header: time surcharge 10 %, travel 30 minutes each way, VAT 15 %,
// price basis 1. Order values (title slot 0): Zuschl.Lohn 10, Zuschl.Mat.
// 20, Lohnminute 1.00, Mat.Kosten 5; the basic setting copies them into
// every title.
//
// Travel: Σ m × q over kinds below 10 = 60 + 90 + 0 + 60 + 60 = 270,
// × 1.1 = 297 minutes; days = step(297 / 420 + 0.5) = 1; travel % =
// 2 × 30 × 1 / 297 × 100 = 20.2020…, travel time 60 minutes.
#include <cstdint>
#include <vector>

#include "calc/order_document.h"

namespace golden {

struct LineSpec {
  int16_t kind;
  int16_t title;
  float quantity, minutes, p0, p1;
  // Expected after the run: material price, labour price, price mode.
  double m, l;
  char mode;
};

struct SumsSpec {
  double material_sales, labour_sales, material_cost, labour_cost;
};

// Code 15 (basic setting) over the whole order.
//   1  2 × (P1 15 × 1.2 = 18.00; t' 33, L0 33.00, L 36.30); cost 21.00
//   2  LOHN 1.5 × (L0 = LB = 66.00, L 72.60); no material cost
//   4  in the group: 4 × (8 × 1.2 = 9.60); cost 21.00
//   5  in the group: LEIS 4 × (t' 16.50, L 18.15)
//   GBE: 38.40 / 4 = 9.60 and 72.60 / 4 = 18.15, quantity 4
//   title 1: sales 74.40 / 254.10, cost 42.00 / 231.00
//   10 10 × (3.60; t' 6.60, L 7.26); cost 21.00 — after the BAZ
//   11 alternative: priced 144.00 / 12.10, no sums
//   BZU 5 % of 36.00 / 72.60 = 1.80 / 3.63, costs /1.2 and /1.1 = 1.50 / 3.30
//   ZU 10 % of the order's 112.20 / 330.33 = 11.22 / 33.03, costs 9.35 / 30.03
//   title 2: sales 49.02 / 109.26, cost 31.85 / 99.33
inline const std::vector<LineSpec>& basic_order() {
  static const std::vector<LineSpec> lines = {
      {calc::KIND_TITLE, 1, 0, 0, 0, 0, 0, 0, ' '},
      {calc::KIND_ITEM, 1, 2, 30, 10, 15, 18.00, 36.30, 'A'},
      {calc::KIND_LABOUR, 1, 1.5f, 60, 40, 50, 0, 72.60, 'A'},
      {calc::KIND_GROUP_START, 1, 0, 0, 0, 0, 0, 0, ' '},
      {calc::KIND_ITEM, 1, 4, 0, 5, 8, 9.60, 0, 'A'},
      {calc::KIND_SERVICE, 1, 4, 15, 0, 0, 0, 18.15, 'A'},
      {calc::KIND_GROUP_END, 1, 0, 0, 0, 0, 9.60, 18.15, ' '},
      {calc::KIND_TITLE, 2, 0, 0, 0, 0, 0, 0, ' '},
      {calc::KIND_BLOCK_RESET, 2, 0, 0, 0, 0, 0, 0, ' '},
      {calc::KIND_ITEM, 2, 10, 6, 2, 3, 3.60, 7.26, 'A'},
      {calc::KIND_ITEM + calc::KIND_ALTERNATIVE_OFFSET, 2, 5, 10, 100, 120, 144.00, 12.10, 'A'},
      {calc::KIND_BLOCK_SURCHARGE, 2, 5, 0, 0, 0, 0, 0, ' '},
      {calc::KIND_SURCHARGE, 2, 10, 0, 0, 0, 0, 0, ' '},
      {calc::KIND_EMPTY, 2, 0, 0, 0, 0, 0, 0, ' '},
  };
  return lines;
}

constexpr SumsSpec BASIC_TITLE1 = {74.40, 254.10, 42.00, 231.00};
constexpr SumsSpec BASIC_TITLE2 = {49.02, 109.26, 31.85, 99.33};
constexpr SumsSpec BASIC_ORDER = {123.42, 363.36, 73.85, 330.33};
constexpr double BASIC_ORDER_MINUTES = 297;  // 66 + 99 + 66 + 66
// Figures: labour cost 330.33 + 1.00 × 60 = 390.33; totals 486.78 / 464.18.
constexpr double BASIC_LABOUR_COST_WITH_TRAVEL = 390.33;
constexpr double BASIC_SURCHARGE_MATERIAL = 67.12;  // 49.57 / 73.85
constexpr double BASIC_SURCHARGE_LABOUR = -6.91;    // -26.97 / 390.33
constexpr double BASIC_NET = 486.78, BASIC_VAT = 73.02, BASIC_GROSS = 559.80;

// Then code 99 on title 2 alone (calculation level 2): the prices kept,
// only its lines counted, the "ZU  " on this title's sums:
//   10: 36.00 / 72.60, cost 21.00 / 66.00; BZU 1.80 / 3.63, 1.50 / 3.30;
//   ZU 10 % of 37.80 / 76.23 = 3.78 / 7.62, costs 3.15 / 6.93.
constexpr SumsSpec TITLE2_ALONE = {41.58, 83.85, 25.65, 76.23};

inline std::vector<calc::OrderLine> lines_of(const std::vector<LineSpec>& spec) {
  std::vector<calc::OrderLine> lines;
  for (const LineSpec& s : spec) {
    calc::OrderLine l;
    l.kind = s.kind;
    l.title_number = s.title;
    l.quantity = s.quantity;
    l.minutes = s.minutes;
    l.prices[0] = s.p0;
    l.prices[1] = s.p1;
    lines.push_back(l);
  }
  return lines;
}

inline void basic_header(calc::OrderHeader& h) {
  h.time_surcharge_percent = 10;
  h.travel_minutes = 30;
  h.vat_percent = 15;
  h.price_basis = 1;
  h.calculation_level = 1;
  h.current_title = 0;
  h.titles[0] = {10, 20, 1.00, 5};
}

}  // namespace golden
