/*
 * Tests the kind in the aartikel working record against a filter entry, and fills and writes back
 * working records, so a record must be read first.
 */
#include "articles/article_filters.h"

#include <cstring>

#include "calc/order_document.h"
#include "slots/aartikel.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace articles {

namespace {
const char* kind_of_article() { return reinterpret_cast<const char*>(store::field_ptr(store::F_AARTIKEL, slots::aartikel::ART)); }
// The first byte alone decides, so " ABC" counts as blank too.
bool blank(const std::string& s) { return s.empty() || uint8_t(s[0]) < '!'; }
}  // namespace

// Four bytes are compared, so a filter that is not blank must hold at least four.
bool kind_matches(const std::string& kind) {
  return blank(kind) || std::memcmp(kind_of_article(), kind.data(), 4) == 0;
}

bool kind_or_priced(const std::string& kind) {
  if (blank(kind)) return calc::article_or_service(kind_of_article());
  return std::memcmp(kind_of_article(), kind.data(), 4) == 0;
}

// Short texts are padded with blanks, long ones cut, and zero bytes become blanks.
void put(int file, int slot, const std::string& text) {
  uint8_t* p = store::field_ptr(file, slot);
  int n = store::field_length(file, slot);
  if (!p) return;
  for (int i = 0; i < n; ++i) p[i] = i < int(text.size()) && text[size_t(i)] ? uint8_t(text[size_t(i)]) : ' ';
}

int rewrite_working(int file) { return store::rewrite_record(file, store::record_of(file)); }

}  // namespace articles
