#pragma once
// The purchase and sale prices of the article in the working record of
// aartikel, worked out afresh from the supplier's prices, the article's
// own discounts or its discount group, the supplier's general groups
// "000 " (a factor on the net price) and "DEG " (a pricing letter) and
// the company markups; an optional percent change on the purchase price,
// and every price rounded to a step. The imports and the batch price
// change use it; the article form has its own table (article_prices.h).
#include <cstdint>
#include <functional>
#include <string_view>

namespace calc {

// The current article's supplier's discount group record image (rabatt)
// for a 4-character group code, or null when the group is not on file.
// The image must stay valid until the next call.
using DiscountGroupSource = std::function<const uint8_t*(std::string_view group)>;

// Sets slots 5-9 (net purchase price, sale prices 1-4) with the groups
// from `groups` (an import keeps them in memory).
void recalculate_article_prices(double percent_change, double rounding_step, const DiscountGroupSource& groups);

// The same with the article's supplier's groups read from the store into
// scratch buffers, so the working record of rabatt stays as it is. 0, or
// the store's error of reading a group other than "not found" (the prices
// are then left as they were).
[[nodiscard]] int recalculate_article_prices(double percent_change, double rounding_step);

}  // namespace calc
