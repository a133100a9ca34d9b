#pragma once
// The kind of an order line (or of the article it comes from) by its
// four-character kind code, compared over exactly four characters as
// stored; any code not in the table, blanks included, is an ordinary
// article (1).
namespace calc {

constexpr int KIND_ARTICLE = 1, KIND_SERVICE = 2, KIND_LABOUR = 3, KIND_SPECIAL = 4;

int line_kind_of(const char* code);

// Ordinary articles and services ("LEIS"): what the batch price tools
// touch when no other filter is given.
inline bool article_or_service(const char* code) {
  int k = line_kind_of(code);
  return k == KIND_ARTICLE || k == KIND_SERVICE;
}

}  // namespace calc
