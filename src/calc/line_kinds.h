#pragma once
// The kind of an article by its four-character kind code: the one table
// of line kinds (calc/order_document.h) serves articles and order lines.
#include "calc/order_document.h"

namespace calc {

constexpr int KIND_ARTICLE = KIND_ITEM;

// Ordinary articles and services ("LEIS"): what the batch price tools
// touch when no other filter is given.
inline bool article_or_service(const char* code) {
  int k = line_kind_of(code);
  return k == KIND_ARTICLE || k == KIND_SERVICE;
}

}  // namespace calc
