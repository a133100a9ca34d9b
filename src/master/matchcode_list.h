#pragma once
// The matchcode list of articles or Jumbos: the keys of one index from
// the record found for a typed term, for articles within the current
// supplier. Used by the order lines and the article tools.
namespace master {

constexpr int MATCHCODE_ARTICLES = 1;
constexpr int MATCHCODE_JUMBOS = 2;

// The term is the key field of `key_slot` in the working record of
// aartikel (kind 1) or ajumbo (kind 2); other key parts are cleared. 0
// when an entry was chosen (its record is then the working record),
// non-zero when cancelled.
int matchcode_list(int kind, int key_slot);

}  // namespace master
