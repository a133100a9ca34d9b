#pragma once
// The purchase and sale prices of the article in the working record of
// aartikel from its supplier prices and discounts, the supplier's discount
// groups and the company markups. The imports and the batch price change
// use it; the article form has its own table (article_prices.h).
#include <cstdint>
#include <functional>
#include <string_view>

namespace calc {

// The current article's supplier's discount group record image (rabatt)
// for a 4-character group code, or null when the group is not on file.
using DiscountGroupSource = std::function<const uint8_t*(std::string_view group)>;

// Sets slots 5-9 (net purchase price, sale prices 1-4). `percent` changes
// the net price by that many percent; `step` is the rounding step.
void recalculate_article_prices(double percent, double step, const DiscountGroupSource& groups);
// The same with the groups read from the store.
void recalculate_article_prices(double percent, double step);

}  // namespace calc
