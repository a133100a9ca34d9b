#pragma once
// Code page 437 to Unicode and back, all 256 codes (0x00-0x1F and 0x7F are
// the glyphs of the PC character set, never control characters).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

char32_t cp437_to_unicode(uint8_t c);
// Returns the CP437 code of a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t u);
std::string cp437_to_utf8(std::string_view cp437);
// Characters without a CP437 code become '?'.
std::string utf8_to_cp437(std::string_view utf8);

}  // namespace platform

namespace platform {
// Capitals for hot keys, capital fields and key segments: a-z, ä ö ü to
// A-Z, Ä Ö Ü; ß (0xE1) and every other code unchanged.
constexpr uint8_t to_upper_437(uint8_t c) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - 32);
  if (c == 0x81) return 0x9A;
  if (c == 0x84) return 0x8E;
  if (c == 0x94) return 0x99;
  return c;
}
}  // namespace platform
