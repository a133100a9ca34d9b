// Articles moved or copied to another supplier with their additional
// texts. Each article and its text change in one transaction: a failure
// of either undoes both, so no article is left without its text nor a
// text without its article.
#include <cstring>
#include <vector>

#include "articles/article_filters.h"
#include "articles/batch_tools.h"
#include "master/record_lookup.h"
#include "slots/aartikel.h"
#include "slots/aliefer.h"
#include "slots/dimtext.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace articles {

namespace {

using store::F_AARTIKEL;
using store::F_DIMTEXT;

constexpr int TEXT_KEY = 20, SUPPLIER_WIDTH = 5;

// The additional text under `key` into `text`; 0, ERR_NOT_FOUND or an error.
// It is then the current record of dimtext.
int read_text(const std::string& key, std::vector<uint8_t>& text) {
  uint8_t fixed[store::WORK_RECORD_SIZE];
  int rc = store::read_by_fields(F_DIMTEXT, 1, {{slots::dimtext::SCHLUESSEL, key.data()}}, fixed);
  if (rc) return rc;
  int n = store::variable_record_length(F_DIMTEXT);
  if (n <= 0) return store::last_error() ? store::last_error() : store::ERR_BAD_LENGTH;
  text.assign(size_t(n), 0);
  return store::read_variable_record(F_DIMTEXT, text.data(), n) < 0 ? store::last_error() : 0;
}

// The text of the article follows it to the new supplier.
int carry_text(const std::string& old_supplier, const std::string& article, const std::string& new_supplier, bool copy) {
  std::vector<uint8_t> text;
  int rc = read_text(old_supplier + article, text);
  if (rc == store::ERR_NOT_FOUND) return 0;
  if (rc) return rc;
  if (!copy)
    if (int d = store::delete_variable_record(F_DIMTEXT)) return d;
  std::memcpy(text.data(), new_supplier.data(), SUPPLIER_WIDTH);
  std::vector<uint8_t> stale;
  rc = read_text(new_supplier + article, stale);
  if (rc == 0) rc = store::delete_variable_record(F_DIMTEXT);
  if (rc && rc != store::ERR_NOT_FOUND) return rc;
  return store::add_variable_record(F_DIMTEXT, text.data(), int(text.size()));
}

}  // namespace

int supplier_change_refusal(const SupplierChangeEntries& e) {
  uint8_t rec[store::WORK_RECORD_SIZE];
  if (store::read_by_fields(store::F_ALIEFER, 1, {{slots::aliefer::NUMMER, e.supplier.data()}}, rec) != 0)
    return SUPPLIER_MISSING;
  // Moving to the same supplier changes nothing, copying there finds every
  // article on file already.
  if (std::memcmp(master::current_supplier(), e.supplier.data(), SUPPLIER_WIDTH) == 0) return SUPPLIER_IS_CURRENT;
  return 0;
}

RunCounts change_article_supplier(const SupplierChangeEntries& e, const RunControl& c,
                                  const std::function<void()>& exists_already) {
  if (supplier_change_refusal(e) != 0) return {};
  const bool copy = e.copy == 'J';
  auto passes = [&] { return kind_matches(e.kind); };
  auto change = [&] {
    const std::string old_supplier = store::get_text(F_AARTIKEL, slots::aartikel::LIEFERANT);
    const std::string article = store::get_text(F_AARTIKEL, slots::aartikel::ARTIKELNR);
    if (int rc = store::begin_batch()) return rc;
    put(F_AARTIKEL, slots::aartikel::LIEFERANT, e.supplier);
    int rc = copy ? store::add_record(F_AARTIKEL, store::record_of(F_AARTIKEL)) : rewrite_working(F_AARTIKEL);
    if (rc == 0) rc = carry_text(old_supplier, article, e.supplier, copy);
    if (rc != 0) {
      int error = rc, error_file = store::last_error_file();
      (void)store::cancel_batch();  // undoes the article with its text; the error is the one to tell
      put(F_AARTIKEL, slots::aartikel::LIEFERANT, old_supplier);
      if (error == store::ERR_DUPLICATE_KEY && error_file >= 0 && store::key_file(error_file) == F_AARTIKEL) {
        if (exists_already) exists_already();
        return CHANGE_REFUSED;
      }
      return error;
    }
    return store::end_batch();
  };
  return walk_records({F_AARTIKEL, e.from.c_str(), e.to.c_str(), 0}, c, passes, change);
}

}  // namespace articles
