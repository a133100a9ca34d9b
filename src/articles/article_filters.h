#pragma once
// Filters and small field helpers the article batch tools share; they
// look at the working record of aartikel.
#include <string>

namespace articles {

// A blank filter takes every record, otherwise the field must equal it.
bool kind_matches(const std::string& kind);
// A blank kind filter takes ordinary articles and services only, so that
// labour, special and text articles keep their prices.
bool kind_or_priced(const std::string& kind);
// The field of the working record of `file` := `text` (its width).
void put(int file, int slot, const std::string& text);
// The record after a change, written back in its place: 0 or the store's error.
int rewrite_working(int file);

}  // namespace articles
