#pragma once
// Code page 437 to Unicode and back, all 256 codes (0x00-0x1F and 0x7F are
// the glyphs of the PC character set, never control characters).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t CP437_TO_UNICODE[256] = {
#include "platform/cp437_table.inc"
};

constexpr char32_t cp437_to_unicode(uint8_t c) { return CP437_TO_UNICODE[c]; }

// The CP437 code of a Unicode character, or -1 when it has none. Blank
// maps to 0x20 (code 0 is shown as a blank too).
constexpr int unicode_to_cp437(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return int(u);
  for (int i = 1; i < 256; ++i)
    if (CP437_TO_UNICODE[i] == u && i != 0x20) return i;
  return -1;
}

std::string cp437_to_utf8(std::string_view cp437);
// Characters without a CP437 code become '?'; control characters (line
// breaks, tabs) keep their byte.
std::string utf8_to_cp437(std::string_view utf8);

// Reads the UTF-8 character starting at s[i] into u and returns the number
// of bytes it took (at least 1); malformed input gives INVALID_UTF8.
inline constexpr char32_t INVALID_UTF8 = 0xFFFFFFFF;
size_t decode_utf8(std::string_view s, size_t i, char32_t& u);

// Capitals for hot keys, capital fields and key segments: a-z, ä ö ü to
// A-Z, Ä Ö Ü; ß (0xE1) and every other code unchanged.
constexpr uint8_t to_upper_437(uint8_t c) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - 32);
  if (c == 0x81) return 0x9A;
  if (c == 0x84) return 0x8E;
  if (c == 0x94) return 0x99;
  return c;
}

// Compile-time conversion of UTF-8 literals, so that German texts can be
// written readably in the code and still are CP437 bytes at run time:
//   const char* t = "Aufträge"_cp;   // static storage, zero-terminated
template <size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <size_t N>
struct Cp437Text {
  char text[N]{};
};

template <size_t N>
consteval Cp437Text<N> to_cp437_literal(const char (&s)[N]) {
  Cp437Text<N> out{};
  size_t o = 0;
  for (size_t i = 0; i + 1 < N;) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t u;
    if (c < 0x80) { u = c; i += 1; }
    else if ((c & 0xE0) == 0xC0) { u = char32_t(c & 0x1F) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3F); i += 2; }
    else if ((c & 0xF0) == 0xE0) {
      u = char32_t(c & 0x0F) << 12 | char32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6 |
          (static_cast<unsigned char>(s[i + 2]) & 0x3F);
      i += 3;
    } else { u = U'?'; i += 4; }
    int cp = unicode_to_cp437(u);
    if (cp < 0) throw "character without a code page 437 code";  // compile-time error
    out.text[o++] = static_cast<char>(cp);
  }
  out.text[o] = 0;
  return out;
}

template <Utf8Literal L>
struct Cp437Storage {
  static constexpr auto value = to_cp437_literal(L.text);
};

}  // namespace platform

template <platform::Utf8Literal L>
constexpr const char* operator""_cp() {
  return platform::Cp437Storage<L>::value.text;
}
