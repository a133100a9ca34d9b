#pragma once
// Whole orders with the figures worked out by hand (rounded to cents at
// every step as the calculation rounds). Two titles, a group, a LOHN
// line, an alternative position, a "BAZ ", a "BZU " and a "ZU  ".
//
// Header: time surcharge 10 %, travel 30 minutes each way, VAT 15 %,
// price basis 1. Order values (title slot 0): Zuschl.Lohn 10, Zuschl.Mat.
// 20, Lohnminute 1.00, Mat.Kosten 5, the same in every title.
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

// The same lines from new under the Zuschlag scheme (code 96) with
// Zuschl.Mat. 25 and Zuschl.Lohn 30; travel 20.2020 % goes on the labour
// of all but the LOHN line:
//   1  E = 10 × 1.05 = 10.50, M = 13.125 → 13.13; B = 33 × 1.20202 = 39.67,
//      L = 51.567 → 51.57; sales 26.26 / 103.14
//   2  LOHN: L = 66 × 1.3 = 85.80; sales 0 / 128.70
//   4  M = 5.25 × 1.25 = 6.5625 → 6.56; sales 26.24
//   5  B = 16.5 × 1.20202 = 19.833, L = 25.78; sales 103.12
//   GBE 26.24 / 4 = 6.56, 103.12 / 4 = 25.78
//   10 M = 2.10 × 1.25 = 2.63, L = 7.933 × 1.3 = 10.31; sales 26.30 / 103.10
//   11 M = 105 × 1.25 = 131.25, L = 13.222 × 1.3 = 17.19 (not summed)
//   BZU 5 %: 1.32 / 5.16, costs × 100/125 and × 100/130 = 1.06 / 3.97
//   ZU 10 % of 80.12 / 443.22 = 8.01 / 44.32, costs 6.41 / 34.09
// Afterwards: labour surcharge 152.48 / 335.06 = 45.51 %, purchase total
// 70.47 / 1.05 = 67.11, material surcharge 21.02 / 67.11 = 31.32 % in every
// title; labour cost with travel 395.06; Zuschlag 25.06 % / 23.41 %.
struct PricesSpec {
  double m, l;
};
inline const std::vector<PricesSpec>& surcharge_prices() {
  static const std::vector<PricesSpec> prices = {
      {0, 0}, {13.13, 51.57}, {0, 85.80}, {0, 0}, {6.56, 0}, {0, 25.78}, {6.56, 25.78},
      {0, 0}, {0, 0}, {2.63, 10.31}, {131.25, 17.19}, {0, 0}, {0, 0}, {0, 0},
  };
  return prices;
}
constexpr SumsSpec SURCHARGE_TITLE1 = {52.50, 334.96, 42.00, 231.00};
constexpr SumsSpec SURCHARGE_TITLE2 = {35.63, 152.58, 28.47, 104.06};
constexpr SumsSpec SURCHARGE_ORDER = {88.13, 487.54, 70.47, 335.06};
constexpr double SURCHARGE_NEW_TITLE_LABOUR = 45.51, SURCHARGE_NEW_TITLE_MATERIAL = 31.32;
constexpr double SURCHARGE_LABOUR_COST_WITH_TRAVEL = 395.06;
constexpr double SURCHARGE_DERIVED_MATERIAL = 25.06, SURCHARGE_DERIVED_LABOUR = 23.41;
constexpr double SURCHARGE_NET = 575.67, SURCHARGE_VAT = 86.35, SURCHARGE_GROSS = 662.02;

inline std::vector<calc::OrderLine> lines_of(const std::vector<LineSpec>& wanted) {
  std::vector<calc::OrderLine> lines;
  for (const LineSpec& s : wanted) {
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
  for (calc::TitleParams& t : h.titles) t = {10, 20, 1.00, 5};
}

}  // namespace golden
