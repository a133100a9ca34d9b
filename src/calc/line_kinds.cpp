/*
 * Looks up a line's kind by comparing the four bytes of its code, trailing blanks included, with
 * the entries of a fixed table in turn; a code found nowhere gives KIND_ARTICLE.
 */
#include "calc/line_kinds.h"

#include <cstring>

namespace calc {

namespace {

struct KindCode {
  const char* code;
  int kind;
};

constexpr KindCode KINDS[] = {
    {"ALT ", 21}, {"ATIT", 31}, {"BA  ", 40}, {"BE  ", 41}, {"BAZ ", 42}, {"BZU ", 71}, {"BZM ", 72},
    {"BZW ", 73}, {"GBA ", 43}, {"GBE ", 44}, {"IZA ", 75}, {"IZE ", 45}, {"LEIS", 2},  {"LOHN", 3},
    {"SEIT", 60}, {"SENR", 61}, {"SOND", 4},  {"TIT ", 30}, {"TEXT", 20}, {"ZWN ", 50}, {"ZWB ", 51},
    {"ZU  ", 70},
};

}  // namespace

int line_kind_of(const char* code) {
  for (const KindCode& k : KINDS)
    if (std::memcmp(code, k.code, 4) == 0) return k.kind;
  return KIND_ARTICLE;
}

}  // namespace calc
