#pragma once
// The purchase and sale prices of the article in the working record of
// aartikel, worked out afresh from the supplier's prices, the article's
// own discounts or its discount group, the supplier's general groups
// "000 " (a factor on the net price) and "DEG " (a pricing letter) and
// the company markups; an optional percent change on the purchase price,
// and every price rounded to a step. The discount groups are those of
// the article's supplier; they are read into a scratch buffer, so the
// working record of rabatt stays as it is.
namespace calc {

// 0, or the store's error of reading a discount group other than "not
// found" (the prices are then left as they were).
[[nodiscard]] int recalculate_article_prices(double percent_change, double rounding_step);

}  // namespace calc
