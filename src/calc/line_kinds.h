#pragma once
// What the article tools ask of a kind code. The kind table itself is the
// order document's (calc::line_kind_of): one table for lines and articles.
#include "calc/order_document.h"

namespace calc {

// Ordinary articles and services ("LEIS"): what the batch price tools
// touch when no other filter is given.
inline bool article_or_service(const char* code) {
  int k = line_kind_of(code);
  return k == KIND_ITEM || k == KIND_SERVICE;
}

}  // namespace calc
