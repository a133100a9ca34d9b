// One matchcode for a range of articles or Jumbos, and the matchcode of
// the articles whose texts contain a keyword.
#include <cstring>

#include "articles/article_filters.h"
#include "articles/batch_tools.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace articles {

using store::F_AARTIKEL;
using store::F_AJUMBO;

RunCounts change_article_matchcodes(const ArticleMatchcodeEntries& e, const RunControl& c) {
  auto passes = [&] { return kind_matches(e.kind); };
  auto change = [&] {
    put(F_AARTIKEL, slots::aartikel::MATCHCODE, e.matchcode);
    return rewrite_working(F_AARTIKEL);
  };
  return walk_records({F_AARTIKEL, e.from.c_str(), e.to.c_str()}, c, passes, change);
}

RunCounts change_jumbo_matchcodes(const JumboMatchcodeEntries& e, const RunControl& c) {
  auto change = [&] {
    put(F_AJUMBO, slots::ajumbo::MATCHCODE, e.matchcode);
    return rewrite_working(F_AJUMBO);
  };
  return walk_records({F_AJUMBO, e.from.c_str(), e.to.c_str()}, c, [] { return true; }, change);
}

RunCounts set_matchcode_by_keyword(const KeywordMatchcodeEntries& e, const RunControl& c) {
  std::string keyword = e.keyword;
  while (!keyword.empty() && (keyword.back() == ' ' || keyword.back() == 0)) keyword.pop_back();
  auto passes = [&] {
    if (keyword.empty()) return true;
    // The two texts as stored, the blanks of text 1 kept: a keyword spans
    // them only where text 1 fills its width.
    std::string joined = store::get_text(F_AARTIKEL, slots::aartikel::TEXT1) + store::get_text(F_AARTIKEL, slots::aartikel::TEXT2);
    return joined.find(keyword) != std::string::npos;
  };
  auto change = [&] {
    put(F_AARTIKEL, slots::aartikel::MATCHCODE, e.matchcode);
    return rewrite_working(F_AARTIKEL);
  };
  return walk_records({F_AARTIKEL, e.from.c_str(), e.to.c_str()}, c, passes, change);
}

}  // namespace articles
