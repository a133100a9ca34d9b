/*
 * Finds the code page of supplier text and converts the text to code page 437. detect_encoding
 * tests for UTF-8 first and only then weighs the German letters. append_as_cp437 takes such an
 * answer as `from`: single-byte pages go through tables, UTF-8 is decoded character by character.
 * Detection never answers Cp437; that one has to be chosen by the caller.
 */
#include "import/text_encoding.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace importer {

namespace {

// Unicode of the upper half of code page 850.
constexpr char32_t CP850_UPPER[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

char code_of(char32_t u) {
  // The no-break space has no glyph of its own in the program: a blank.
  if (u == 0x00A0) return ' ';
  int cp = platform::unicode_to_cp437(u);
  return cp < 0 ? '?' : char(cp);
}

struct ByteMaps {
  std::array<char, 256> cp850{};
  std::array<char, 256> latin1{};  // also the first 256 code points of UTF-8
  // A CP850 byte goes through Unicode to its CP437 code, so a character that CP437 lacks ends as
  // '?'. Bytes 0x80 to 0x9F are control codes in ISO-8859-1 and become '?' directly.
  ByteMaps() {
    for (int b = 0; b < 256; ++b) {
      char32_t u = char32_t(b);
      cp850[size_t(b)] = b < 128 ? char(b) : code_of(CP850_UPPER[b - 128]);
      latin1[size_t(b)] = b < 128 ? char(b) : b < 0xA0 ? '?' : code_of(u);
    }
  }
};

const ByteMaps& maps() {
  // Built on the first call, once even with several threads.
  static const ByteMaps m;
  return m;
}

// The letters ü ä Ä ö Ö Ü ß in code page 850. No byte is both in this set and in the ISO-8859-1
// one, so a byte counts for one side only.
bool is_cp850_letter(uint8_t b) {
  return b == 0x81 || b == 0x84 || b == 0x8E || b == 0x94 || b == 0x99 || b == 0x9A || b == 0xE1;
}
bool is_latin1_letter(uint8_t b) {
  return b == 0xC4 || b == 0xD6 || b == 0xDC || b == 0xDF || b == 0xE4 || b == 0xF6 || b == 0xFC;
}

}  // namespace

Encoding detect_encoding(std::string_view sample, bool cut) {
  if (sample.substr(0, 3) == "\xEF\xBB\xBF") return Encoding::Utf8;
  // Plain ASCII tells nothing; while a file is, each line is asked again,
  // so that case is found in one quick pass.
  uint8_t any = 0;
  for (char c : sample) any |= uint8_t(c);
  if (any < 0x80) return Encoding::Auto;
  bool high = false, utf8_valid = true;
  int cp850 = 0, latin1 = 0;
  for (size_t i = 0; i < sample.size();) {
    uint8_t b = uint8_t(sample[i]);
    if (b < 0x80) { ++i; continue; }
    high = true;
    if (is_cp850_letter(b)) ++cp850;
    if (is_latin1_letter(b)) ++latin1;
    if (utf8_valid) {
      char32_t u;
      size_t n = platform::decode_utf8(sample, i, u);
      // A character cut off by the end of the sample is not a fault.
      bool cut_at_end = cut && u == platform::INVALID_UTF8 && i + n >= sample.size() && b >= 0xC2 && b <= 0xF4;
      // Only bytes from 0xC2 to 0xF4 can start a multi-byte character, so any other high byte at
      // the end of a cut sample is still a fault.
      if (u == platform::INVALID_UTF8 && !cut_at_end) utf8_valid = false;
      i += n;
    } else {
      ++i;
    }
  }
  if (!high) return Encoding::Auto;
  if (utf8_valid) return Encoding::Utf8;
  // Example: "Stück" with ü as 0xFC is not valid UTF-8 and counts 1 to 0 for Latin1; with ü as
  // 0x81 it counts 0 to 1 and gives Cp850.
  return latin1 > cp850 ? Encoding::Latin1 : Encoding::Cp850;
}

void append_as_cp437(Encoding from, std::string_view text, std::string& out) {
  switch (from) {
    case Encoding::Auto:
    case Encoding::Cp437:
      out.append(text);
      return;
    case Encoding::Cp850:
      for (char c : text) out += maps().cp850[uint8_t(c)];
      return;
    case Encoding::Latin1:
      for (char c : text) out += maps().latin1[uint8_t(c)];
      return;
    case Encoding::Utf8:
      for (size_t i = 0; i < text.size();) {
        uint8_t b = uint8_t(text[i]);
        if (b < 0x80) { out += char(b); ++i; continue; }
        char32_t u;
        // Example: the bytes C3 BC decode to U+00FC, whose entry in the latin1 table is the CP437
        // code of ü. The index moves on before the tests, so passing over a byte-order mark cannot
        // stall the loop.
        i += platform::decode_utf8(text, i, u);
        if (u == platform::INVALID_UTF8) out += '?';
        else if (u == 0xFEFF) continue;  // a byte-order mark inside the text
        else if (u < 0x100) out += maps().latin1[size_t(u)];
        else out += code_of(u);
      }
      return;
  }
}

}  // namespace importer
