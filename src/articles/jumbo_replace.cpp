// Component articles of Jumbo articles replaced by others, up to ten
// replacements a run, taken in row order within each component: a row
// may replace what an earlier row put in. A row without an old number
// replaces nothing; it would otherwise fill every empty component slot.
#include <cstring>

#include "articles/article_filters.h"
#include "articles/batch_tools.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace articles {

namespace {

using store::F_AJUMBO;
constexpr int COMPONENTS = 18, NUMBER_WIDTH = 15;
static_assert(slots::ajumbo::LIEFERANT01 + COMPONENTS - 1 == 56);

int article_slot(int c) { return slots::ajumbo::ARTIKEL01 + 2 * c; }
int supplier_slot(int c) { return slots::ajumbo::LIEFERANT01 + c; }

}  // namespace

RunCounts replace_jumbo_components(const JumboReplacementEntries& e, const RunControl& c) {
  const bool filtered = uint8_t(e.filter[0]) > ' ' && e.filter_length > 0;
  const size_t filter_length = size_t(std::min(e.filter_length, NUMBER_WIDTH));
  auto passes = [&] {
    return !filtered || std::memcmp(store::field_ptr(F_AJUMBO, slots::ajumbo::MATCHCODE), e.filter.data(), filter_length) == 0;
  };
  bool replaced = false;
  auto change = [&] {
    replaced = false;
    for (int comp = 0; comp < COMPONENTS; ++comp) {
      uint8_t* number = store::field_ptr(F_AJUMBO, article_slot(comp));
      if (!number) continue;
      for (const Replacement& r : e.rows) {
        if (uint8_t(r.old_number[0]) < '!') continue;
        if (std::memcmp(number, r.old_number.data(), NUMBER_WIDTH) != 0) continue;
        put(F_AJUMBO, article_slot(comp), r.new_number);
        put(F_AJUMBO, supplier_slot(comp), r.supplier);
        replaced = true;
      }
    }
    // Rewritten changed or not, as every Jumbo that passed.
    int rc = rewrite_working(F_AJUMBO);
    return rc == 0 && !replaced ? CHANGE_REFUSED : rc;
  };
  return walk_records({F_AJUMBO, e.from.c_str(), e.to.c_str()}, c, passes, change);
}

}  // namespace articles
