/*
 * Numbers are formatted by snprintf first and altered afterwards; money text builds on that
 * result.
 */
#include "print/amounts.h"

#include <cstdio>

#include "store/company_settings.h"

namespace print {

std::string number_text(double v, int width, int decimals) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  // snprintf returns the untruncated length, so it is capped at 63; an error gives an empty
  // string.
  std::string s(buf, n < 0 ? 0 : size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
  if (store::decimal_comma())
    for (char& c : s)
      if (c == '.') c = ',';
  return s;
}

std::string currency() { return store::currency_label(); }

std::string money_text(double v, int width) { return amount_text(v, width) + " " + currency(); }

}  // namespace print
