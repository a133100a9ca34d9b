#pragma once
// The batch tools over articles and Jumbo articles, without their forms:
// each takes the entries of its form and walks its range (batch_walk.h).
// Entries are blank-padded texts of the field's width, as the field editor
// keeps them.
#include <string>

#include "articles/batch_walk.h"

namespace articles {

constexpr double MIN_ROUNDING_STEP = 0.01;
// A step below a cent would leave prices unrounded (or divide by zero).
inline bool rounding_step_valid(double step) { return step >= MIN_ROUNDING_STEP - 1e-9; }

struct ArticleRange {
  std::string from = std::string(15, ' '), to = std::string(15, ' ');
};

struct PriceChangeEntries : ArticleRange {
  double percent = 0;
  double step = 0.01;
  std::string group = std::string(4, ' ');  // discount group filter
};
// Purchase and sale prices recalculated with the percent change and
// rounded to the step; nothing happens for a step below a cent.
RunCounts change_article_prices(const PriceChangeEntries& e, const RunControl& c);

struct KindFilterEntries : ArticleRange {
  std::string kind = std::string(4, ' ');
};
// The average purchase price := the purchase price.
RunCounts set_average_to_purchase_price(const KindFilterEntries& e, const RunControl& c);

struct ArticleMatchcodeEntries : KindFilterEntries {
  std::string matchcode = std::string(15, ' ');
};
RunCounts change_article_matchcodes(const ArticleMatchcodeEntries& e, const RunControl& c);

struct JumboMatchcodeEntries {
  std::string from = std::string(14, ' '), to = std::string(14, ' ');
  std::string matchcode = std::string(15, ' ');
};
RunCounts change_jumbo_matchcodes(const JumboMatchcodeEntries& e, const RunControl& c);

struct SupplierChangeEntries : KindFilterEntries {
  std::string supplier = std::string(5, ' ');
  char copy = ' ';  // 'J' copies, anything else moves
};
// Why a supplier change cannot start: 0 when it can.
constexpr int SUPPLIER_MISSING = 1, SUPPLIER_IS_CURRENT = 2;
int supplier_change_refusal(const SupplierChangeEntries& e);
// `exists_already` is told of an article the new supplier has already
// (it stays as it is, with its text).
RunCounts change_article_supplier(const SupplierChangeEntries& e, const RunControl& c,
                                  const std::function<void()>& exists_already);

constexpr int REPLACEMENT_ROWS = 10;
struct Replacement {
  std::string old_number = std::string(15, ' '), new_number = std::string(15, ' ');
  std::string supplier = std::string(5, ' ');
};
struct JumboReplacementEntries {
  std::string from = std::string(14, ' '), to = std::string(14, ' ');
  std::string filter = std::string(15, ' ');
  int filter_length = 0;  // characters typed into the filter last time
  Replacement rows[REPLACEMENT_ROWS];
};
RunCounts replace_jumbo_components(const JumboReplacementEntries& e, const RunControl& c);

struct GroupAssignmentEntries : ArticleRange {
  std::string group = std::string(4, ' ');  // 3 characters count for product groups
};
RunCounts assign_discount_group(const GroupAssignmentEntries& e, const RunControl& c);
RunCounts assign_product_group(const GroupAssignmentEntries& e, const RunControl& c);

// Discount (or product) groups of the current supplier made from the codes
// its articles carry, named after the first article with the code; groups
// that exist keep their names. `progress` shows the group being added
// (in the working record of rabatt or wgruppe).
RunCounts build_discount_groups(const RunControl& c);
RunCounts build_product_groups(const RunControl& c);

struct KeywordMatchcodeEntries : ArticleRange {
  std::string keyword = std::string(50, ' ');
  std::string matchcode = std::string(15, ' ');
};
RunCounts set_matchcode_by_keyword(const KeywordMatchcodeEntries& e, const RunControl& c);

}  // namespace articles
