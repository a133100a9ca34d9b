#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

TEST(Cp437, EveryCodeIsAPrintableGlyph) {
  for (int c = 0; c < 256; ++c) {
    char32_t u = cp437_to_unicode(uint8_t(c));
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u <= 0x9F)) << "code " << c << " maps to control U+" << std::hex << unsigned(u);
  }
}

TEST(Cp437, RoundTripOfAllCodes) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  std::string back = utf8_to_cp437(cp437_to_utf8(all));
  ASSERT_EQ(back.size(), 256u);
  EXPECT_EQ(uint8_t(back[0]), 0x20);  // code 0 is shown as a blank
  for (int c = 1; c < 256; ++c) EXPECT_EQ(uint8_t(back[c]), c) << "code " << c;
}

TEST(Cp437, GermanTextBothWays) {
  EXPECT_EQ(cp437_to_utf8("Auftr\x84ge \x9A" "ber Stra\xE1" "e"), "Aufträge Über Straße");
  EXPECT_EQ(utf8_to_cp437("Aufträge Über Straße"), "Auftr\x84ge \x9A" "ber Stra\xE1" "e");
  EXPECT_STREQ("Aufträge"_cp, "Auftr\x84ge");
}

TEST(Cp437, Utf8WithoutCodeOrMalformed) {
  struct Case {
    std::string utf8, cp437;
  };
  const Case cases[] = {
      {"a€b", "a?b"},                 // no CP437 code
      {"a\xC3", "a?"},                // cut off at the end
      {"\xC3(x", "?(x"},              // continuation byte missing
      {"\xC0\xA0", "?"},              // overlong blank
      {"\xED\xA0\x80", "?"},          // surrogate
      {"\x80z", "?z"},                // stray continuation byte
      {"1\r\n2\t", "1\r\n2\t"},       // line breaks and tabs stay as they are
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace platform
