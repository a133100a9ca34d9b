/*
 * Merges text lines into a list by searching backwards for the last numbered line that is not
 * above the new one.
 */
#include "import/text_lines.h"

#include <algorithm>
#include <utility>

namespace importer {

void add_text_lines(std::vector<TextLine>& collected, const std::vector<TextLine>& lines) {
  add_text_lines(collected, std::vector<TextLine>(lines));
}

void add_text_lines(std::vector<TextLine>& collected, std::vector<TextLine>&& lines) {
  for (TextLine& l : lines) {
    if (l.number == 0) {
      collected.push_back(std::move(l));
      continue;
    }
    // Records mostly come in order: look from the end.
    auto pos = std::find_if(collected.rbegin(), collected.rend(),
                            [&](const TextLine& c) { return c.number != 0 && c.number <= l.number; });
    if (pos != collected.rend() && pos->number == l.number) {
      *pos = std::move(l);
      continue;
    }
    // base() is the place after the match: 20 goes between 10 and 30. Without a match it is the
    // front.
    collected.insert(pos.base(), std::move(l));
  }
}

}  // namespace importer
