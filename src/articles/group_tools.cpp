// Discount and product groups: built from the codes the articles of the
// current supplier carry, and written into a range of articles.
#include <algorithm>
#include <cstring>

#include "articles/article_filters.h"
#include "articles/batch_tools.h"
#include "slots/aartikel.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace articles {

namespace {

using store::F_AARTIKEL;

// Slot numbers that let one routine serve both kinds of group. The code, name and supplier slots
// belong to `file`, while article_slot is a slot of the article file.
struct GroupFile {
  int file, code_slot, name_slot, supplier_slot;
  int article_slot;  // the code in the article
  int width;
};
constexpr GroupFile DISCOUNT{store::F_RABATT, slots::rabatt::RABATTGRUPPE, slots::rabatt::TEXT, slots::rabatt::LIEFERANT,
                             slots::aartikel::RABATTGRUPPE, 4};
constexpr GroupFile PRODUCT{store::F_WGRUPPE, slots::wgruppe::WARENGRUPPE, slots::wgruppe::NAME, slots::wgruppe::LIEFERANT,
                            slots::aartikel::WARENGRUPPE, 3};

// Both bounds have the 15 characters that the walk compares for articles; from blanks to 0xFF
// bytes no entered range is needed.
const std::string WHOLE_RANGE = std::string(15, ' '), TO_END = std::string(15, '\xff');

// One character above blank is enough, wherever it stands. Blanks and zero bytes alone count as no
// code, and so does a missing field.
bool carries_code(const GroupFile& g) {
  const uint8_t* code = store::field_ptr(F_AARTIKEL, g.article_slot);
  return code && std::any_of(code, code + g.width, [](uint8_t ch) { return ch > ' '; });
}

RunCounts build_groups(const GroupFile& g, const RunControl& c) {
  // The walk calls progress before the change, when the group's record still holds the previous
  // group. The copy drops that call, and the change makes it itself once the record is filled.
  RunControl shown = c;
  shown.progress = nullptr;  // the group is shown once it is made
  auto change = [&] {
    // Cleared first, so that fields not set here keep nothing from the group before.
    store::clear_record(g.file);
    put(g.file, g.code_slot, store::get_text(F_AARTIKEL, g.article_slot));
    put(g.file, g.name_slot, store::get_text(F_AARTIKEL, slots::aartikel::TEXT1));
    put(g.file, g.supplier_slot, store::get_text(F_AARTIKEL, slots::aartikel::LIEFERANT));
    if (c.progress) c.progress();
    // Adding is itself the test for an existing group. If two articles carry code 12, the first
    // stores the group under its own text and the second gets the duplicate key error, which
    // becomes a refusal instead of a store error.
    int rc = store::add_record(g.file, store::record_of(g.file));
    // The first article with the code named the group; it keeps that name.
    return rc == store::ERR_DUPLICATE_KEY ? CHANGE_REFUSED : rc;
  };
  return walk_records({F_AARTIKEL, WHOLE_RANGE.c_str(), TO_END.c_str()}, shown, [&] { return carries_code(g); }, change);
}

// Every article in the range gets the group, as the filter passes all of them. The code is cut to
// the width of the group kind before it goes into the article.
RunCounts assign_group(const GroupFile& g, const GroupAssignmentEntries& e, const RunControl& c) {
  auto change = [&] {
    put(F_AARTIKEL, g.article_slot, e.group.substr(0, size_t(g.width)));
    return rewrite_working(F_AARTIKEL);
  };
  return walk_records({F_AARTIKEL, e.from.c_str(), e.to.c_str()}, c, [] { return true; }, change);
}

}  // namespace

RunCounts build_discount_groups(const RunControl& c) { return build_groups(DISCOUNT, c); }
RunCounts build_product_groups(const RunControl& c) { return build_groups(PRODUCT, c); }
RunCounts assign_discount_group(const GroupAssignmentEntries& e, const RunControl& c) { return assign_group(DISCOUNT, e, c); }
RunCounts assign_product_group(const GroupAssignmentEntries& e, const RunControl& c) { return assign_group(PRODUCT, e, c); }

}  // namespace articles
