// ZVEH chapter records and the labour-time file.
#include <gtest/gtest.h>

#include "import/record_reader.h"
#include "import_fixture.h"

using namespace importer;
using importtest::fixed_line;
using importtest::read_bytes;

namespace {

// Checks the two file kinds that are chosen through ReaderOptions::kind: ZVEH chapters and labour
// times. In a chapter the order of lines matters, because a T line has no number of its own and
// belongs to the P line before it. A labour-time line is instead complete in itself and holds
// several articles.
ReaderOptions zveh() {
  ReaderOptions o;
  o.kind = FileKind::Zveh;
  return o;
}

TEST(Zveh, ArticleNumberEndsBeforeTheWorkingTime) {
  // Number "1234567", working time 000045 minutes from column 8, price
  // 000012345 (123.45), value 000000250 (2.50).
  std::string file = fixed_line({{0, "V"}, {1, "ZVEH Kapitel 3 Elektroinstallation"}}) + "\r\n" +
                     fixed_line({{0, "P"}, {1, "1234567"}, {8, "000045"}, {14, "000012345"}, {23, "000000250"}}) +
                     "\r\n" + fixed_line({{0, "T"}, {1, "Steckdose setzen"}}) + "\r\n" +
                     fixed_line({{0, "T"}, {1, "unter Putz"}}) + "\r\n" + "X anderes\r\n";
  RecordReader reader;
  reader.open_bytes(file, zveh());
  auto reads = importtest::read_all(reader);
  EXPECT_EQ(reader.layout(), Layout::Zveh);
  ASSERT_EQ(reads.size(), 5u);
  for (const auto& r : reads) ASSERT_EQ(r.status, ReadStatus::Record) << describe(r.error);
  EXPECT_EQ(reads[0].record.header.texts.at(0), "ZVEH Kapitel 3 Elektroinstallation");
  const ZvehArticleRecord& p = reads[1].record.zveh_article;
  EXPECT_EQ(p.number, "1234567");
  // The working time is in whole minutes, 000045 = 45, while price and value have two implied
  // decimals.
  EXPECT_DOUBLE_EQ(p.minutes.value_or(0), 45);
  EXPECT_DOUBLE_EQ(p.price.value_or(0), 123.45);
  EXPECT_DOUBLE_EQ(p.value.value_or(0), 2.5);
  EXPECT_EQ(reads[2].record.kind, RecordKind::ZvehText);
  // The key was taken from the preceding P line; the T line holds nothing but its text.
  EXPECT_EQ(reads[2].record.text.key, "1234567");
  EXPECT_EQ(reads[3].record.text.lines.at(0).text, "unter Putz");
  EXPECT_EQ(reads[4].record.kind, RecordKind::Skipped);
}

TEST(Zveh, FaultsAndOverlongLines) {
  std::string file = fixed_line({{0, "T"}, {1, "Text ohne Artikel"}}) + "\n" +
                     fixed_line({{0, "P"}, {1, "1234567"}, {8, "00a045"}}) + "\n" +
                     fixed_line({{0, "T"}, {1, "nach fehlerhaftem Artikel"}}) + "\n" +
                     fixed_line({{0, "P"}, {1, "7654321"}, {8, "000010"}}) + std::string(60, '9') + "\n";
  auto reads = read_bytes(file, zveh());
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[0].status, ReadStatus::Error);
  // No P line has come yet, so the text has no article to belong to.
  EXPECT_EQ(reads[0].error.code, ErrorCode::MissingKey);
  EXPECT_EQ(reads[1].status, ReadStatus::Error);
  EXPECT_EQ(reads[1].error.field, "Arbeitszeit");
  EXPECT_EQ(reads[2].status, ReadStatus::Error);  // would land on no article
  ASSERT_EQ(reads[3].status, ReadStatus::Record);
  EXPECT_TRUE(reads[3].record.cut);
  // The 9s fill price and value; the 25 characters past column 49 are gone.
  EXPECT_DOUBLE_EQ(reads[3].record.zveh_article.value.value_or(0), 9999999.99);
}

TEST(Minutes, SixEntriesPerLine) {
  ReaderOptions o;
  o.kind = FileKind::Minutes;
  std::string line = fixed_line({{0, "4711"}, {15, "00125"}, {20, "4712"}, {35, "00010"}, {100, "a-4716"},
                                 {115, "00005"}},
                                120);
  // An entry takes 20 columns, the number first and five digits of time at its column 15. The
  // pieces at 100 and 115 are therefore the sixth entry.
  auto reads = read_bytes(line + "\r\n" + fixed_line({{0, "4717"}, {15, "0x125"}}) + "\n", o);
  ASSERT_EQ(reads.size(), 2u);
  ASSERT_EQ(reads[0].status, ReadStatus::Record);
  const auto& e = reads[0].record.labour_times.entries;
  // The three blank entries in between are passed over without ending the line.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].number, "4711");
  // Times are in tenths of a minute here: 00125 is 12.5 and 00005 is 0.5.
  EXPECT_DOUBLE_EQ(e[0].minutes, 12.5);
  EXPECT_DOUBLE_EQ(e[1].minutes, 1.0);
  EXPECT_EQ(e[2].number, "A-4716");
  EXPECT_DOUBLE_EQ(e[2].minutes, 0.5);
  // "0x125" must fail as not numeric, neither read as hexadecimal nor cut down to the leading 0.
  EXPECT_EQ(reads[1].status, ReadStatus::Error);
  EXPECT_EQ(reads[1].error.code, ErrorCode::NotNumeric);
}

}  // namespace
