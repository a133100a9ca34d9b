/*
 * Converts text between code page 437 and UTF-8, one character at a time through its Unicode code
 * point. Towards UTF-8 each byte is looked up and then encoded. The way back lets decode_utf8 say
 * how far to advance, at least one byte, so malformed input costs question marks but cannot stall
 * the loop.
 */
#include "platform/cp437.h"

namespace platform {

namespace {

void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xF0 | (u >> 18));
    out += char(0x80 | ((u >> 12) & 0x3F));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

}  // namespace

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) append_utf8(out, cp437_to_unicode(uint8_t(c)));
  return out;
}

size_t decode_utf8(std::string_view s, size_t i, char32_t& u) {
  const auto byte = [&](size_t k) { return uint8_t(s[k]); };
  uint8_t c = byte(i);
  if (c < 0x80) { u = c; return 1; }
  int len;
  char32_t min;
  // min is the smallest code point that needs this length; a smaller one is an overlong form, as
  // C0 80 for 0.
  if ((c & 0xE0) == 0xC0) { len = 2; u = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { len = 3; u = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { len = 4; u = c & 0x07; min = 0x10000; }
  else { u = INVALID_UTF8; return 1; }
  for (int k = 1; k < len; ++k) {
    // A missing or wrong continuation byte ends the character before it, so that byte is read
    // again as a start: C3 41 gives ? and then A.
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) { u = INVALID_UTF8; return size_t(k); }
    u = u << 6 | (byte(i + k) & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = INVALID_UTF8;
  return size_t(len);
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t u;
    i += decode_utf8(utf8, i, u);
    int cp = u == INVALID_UTF8 ? -1 : unicode_to_cp437(u);
    // Control characters keep their byte: texts with line breaks or
    // tabs pass through unchanged.
    if (u < 0x20 || u == 0x7F) cp = int(u);
    out += char(cp < 0 ? '?' : cp);
  }
  return out;
}

}  // namespace platform
