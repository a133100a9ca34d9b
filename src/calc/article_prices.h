#pragma once
// The sale prices of an article from its purchase price: material items
// by the surcharge and markups of their discount group (or the company
// defaults), labour items by the minute rate with its overheads. No screen
// here; the editor shows the table.
#include <cstdint>

#include "calc/money.h"

namespace calc {

struct PriceBasis {
  double minute_rate = 0;        // DM per minute
  double overhead1 = 0, overhead2 = 0;  // labour overheads in percent
  double labour_surcharge = 0;   // percent
  double material_surcharge = 0; // percent on the net purchase price
  double markup[4] = {};         // of sale prices 1-4, percent
};

struct PriceTable {
  bool labour = false;
  double sale[4] = {};
  double total[4] = {}, profit[4] = {}, margin[4] = {};
  bool margin_shown[4] = {};
  double material = 0;      // M: net with the material surcharge
  double labour_cost = 0;   // L: minutes at the rate with overheads
  double cost = 0;          // K
};

// The company defaults (working record of aparams), each replaced by the
// discount group's own value where that is not zero. `group` is a rabatt
// record image, or null when the article has none on file.
PriceBasis price_basis(const uint8_t* group);

// New sale prices (rounded to cents) and the table behind them.
PriceTable calculate_sale_prices(bool labour, double net, double minutes, const PriceBasis& b);
// The table for sale prices as they are stored.
PriceTable stored_price_table(bool labour, double net, double minutes, const double sale[4], const PriceBasis& b);

// Prices beyond this are taken as 0 before calculating.
constexpr double PRICE_LIMIT = 99999999.0;
inline double usable_price(double v) { return v > PRICE_LIMIT ? 0 : v; }

// The labour minute rate with both overheads (percent) on the base rate.
double labour_minute_rate(double base_rate, double overhead1, double overhead2);
// The net price of a list price less a discount in percent.
double net_of_list_price(double list_price, double discount_percent);
// A net price with a markup in percent.
double marked_up(double net, double markup_percent);

}  // namespace calc
