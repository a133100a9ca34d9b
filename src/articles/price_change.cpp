// Price change and average purchase price over the articles of a range.
#include <cstring>

#include "articles/article_filters.h"
#include "articles/batch_tools.h"
#include "calc/article_recalculation.h"
#include "slots/aartikel.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace articles {

using store::F_AARTIKEL;

RunCounts change_article_prices(const PriceChangeEntries& e, const RunControl& c) {
  // An invalid step ends the run with all counts at zero, before any record is read.
  if (!rounding_step_valid(e.step)) return {};
  // The first character decides whether a group was entered. If so, all four bytes must match,
  // blanks included: "12  " does not take in "123 ".
  const bool by_group = uint8_t(e.group[0]) > ' ';
  auto passes = [&] {
    if (by_group) return std::memcmp(store::field_ptr(F_AARTIKEL, slots::aartikel::RABATTGRUPPE), e.group.data(), 4) == 0;
    return kind_or_priced(std::string(4, ' '));
  };
  auto change = [&] {
    // An error from the recalculation returns before the rewrite, so the stored article keeps its
    // old prices.
    if (int rc = calc::recalculate_article_prices(e.percent, e.step)) return rc;
    return rewrite_working(F_AARTIKEL);
  };
  return walk_records({F_AARTIKEL, e.from.c_str(), e.to.c_str()}, c, passes, change);
}

// Copies the net purchase price over the average in each article that passes; the stock plays no
// part.
RunCounts set_average_to_purchase_price(const KindFilterEntries& e, const RunControl& c) {
  auto passes = [&] { return kind_or_priced(e.kind); };
  auto change = [] {
    store::set_double(F_AARTIKEL, slots::aartikel::EK_DURCHSCHNITT, store::get_double(F_AARTIKEL, slots::aartikel::EK_NETTO));
    return rewrite_working(F_AARTIKEL);
  };
  return walk_records({F_AARTIKEL, e.from.c_str(), e.to.c_str()}, c, passes, change);
}

}  // namespace articles
