// Code pages of supplier files: detected per file and converted to code
// page 437 with the German letters intact.
#include <gtest/gtest.h>

#include "import/record_reader.h"
#include "import/text_encoding.h"
#include "import_fixture.h"

using namespace importer;
using importtest::read_bytes;

namespace {

// "Rohrschelle ÄÖÜ äöü ß" in code page 437 (= 850 for these letters).
const std::string UMLAUTS_437 = "Rohrschelle \x8E\x99\x9A \x84\x94\x81 \xE1";

std::string text_record(std::string_view text) { return "T;N;00000777;;1;;" + std::string(text) + ";;;;\r\n"; }

TEST(Encoding, DetectionAndConversionTable) {
  const struct {
    const char* name;
    std::string bytes;
    Encoding expected;
  } cases[] = {
      {"cp850", UMLAUTS_437, Encoding::Cp850},
      {"latin1", "Rohrschelle \xC4\xD6\xDC \xE4\xF6\xFC \xDF", Encoding::Latin1},
      {"utf8", "Rohrschelle \xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F", Encoding::Utf8},
      {"utf8 bom", "\xEF\xBB\xBFRohrschelle \xC3\x84\xC3\x96\xC3\x9C \xC3\xA4\xC3\xB6\xC3\xBC \xC3\x9F",
       Encoding::Utf8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detect_encoding(c.bytes), c.expected) << c.name;
    std::string body = c.bytes;
    if (body.starts_with("\xEF\xBB\xBF")) body.erase(0, 3);
    std::string file = (c.bytes.starts_with("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "") + text_record(body);
    RecordReader reader;
    reader.open_bytes(file);
    auto reads = importtest::read_all(reader);
    ASSERT_EQ(reads.size(), 1u) << c.name;
    ASSERT_EQ(reads[0].status, ReadStatus::Record) << c.name;
    EXPECT_EQ(reader.encoding(), c.expected) << c.name;
    ASSERT_EQ(reads[0].record.text.lines.size(), 1u) << c.name;
    EXPECT_EQ(reads[0].record.text.lines[0].text, UMLAUTS_437) << c.name;
  }
  EXPECT_EQ(detect_encoding("ASCII only; 123"), Encoding::Auto);
  // A UTF-8 character cut off by the end of a sample is UTF-8; at the end
  // of a whole line it is not (a tie of German letters then means 850).
  EXPECT_EQ(detect_encoding("Ma\xC3\x9F und \xC3", true), Encoding::Utf8);
  EXPECT_EQ(detect_encoding("Ma\xC3\x9F und \xC3", false), Encoding::Cp850);
  EXPECT_EQ(detect_encoding("GR\xD6\xDF" "E M\xC4", false), Encoding::Latin1);
}

TEST(Encoding, SymbolsThatDifferBetween850And437) {
  // 850's ø (0x9B) has no 437 code and becomes '?'; ° (0xF8) is the same
  // code in both; Latin-1's ° (0xB0) and µ (0xB5) find their 437 codes.
  std::string out;
  append_as_cp437(Encoding::Cp850, "\x9B\xF8\xE6", out);
  EXPECT_EQ(out, "?\xF8\xE6");
  out.clear();
  append_as_cp437(Encoding::Latin1, "\xB0\xB5\xFC", out);
  EXPECT_EQ(out, "\xF8\xE6\x81");
  out.clear();
  append_as_cp437(Encoding::Cp437, "\x9B", out);
  EXPECT_EQ(out, "\x9B");
}

TEST(Encoding, OverrideAndLossyQuestionMarks) {
  ReaderOptions latin;
  latin.encoding = Encoding::Latin1;
  // Would be detected as 850; the override reads it as Latin-1 (0x84 is
  // no Latin-1 character).
  auto reads = read_bytes(text_record("M\x84rz"), latin);
  ASSERT_EQ(reads[0].status, ReadStatus::Record);
  EXPECT_EQ(reads[0].record.text.lines[0].text, "M?rz");
  // An umlaut already lost to '?' stays '?'.
  EXPECT_EQ(read_bytes(text_record("M?rz"))[0].record.text.lines[0].text, "M?rz");
}

// The first 64 KiB tell nothing (plain ASCII): the first line with a
// letter beyond ASCII decides.
TEST(Encoding, DecidedByTheFirstLineThatTells) {
  std::string file;
  while (file.size() < 70000) file += text_record("ohne Umlaute");
  file += text_record("Stra\xDF" "e");  // Latin-1 ß
  file += text_record("\xE4");
  RecordReader reader;
  reader.open_bytes(file);
  auto reads = importtest::read_all(reader);
  EXPECT_EQ(reader.encoding(), Encoding::Latin1);
  ASSERT_GE(reads.size(), 2u);
  EXPECT_EQ(reads[reads.size() - 2].record.text.lines[0].text, "Stra\xE1" "e");
  EXPECT_EQ(reads.back().record.text.lines[0].text, "\x84");
  EXPECT_EQ(reader.bytes_read(), file.size());
}

}  // namespace
