// The fixed-column DATANORM records: every field of each kind, the faults
// that fail a record instead of reading past a table or as 0, short and
// overlong lines.
#include <gtest/gtest.h>

#include "import/record_reader.h"
#include "import_fixture.h"

using namespace importer;
using importtest::fixed_line;
using importtest::read_bytes;

namespace {

// Builds fixed-column lines and checks the fields RecordReader cuts out of them; the layout is
// detected from the lines, as no option names it. article_line() gives a complete, valid article
// of 128 columns. Its arguments replace one field at a time, so a case differs from a good record
// in that field alone, and the same line serves as the good record behind a faulty one. Other
// kinds are put together with fixed_line() directly.
std::string article_line(std::string_view unit_code = "2", std::string_view price = "00001234",
                         std::string_view kind = "1", std::string_view action = "N") {
  return fixed_line({{0, "A"}, {1, action}, {2, "0012345ab"}, {19, "Kupferrohr 15 mm"},
                     {59, "hart, 5 m"}, {99, kind}, {100, unit_code}, {101, "Stk"}, {105, price},
                     {113, "R01"}, {117, "W12"}, {120, "00000777"}},
                    128);
}

TEST(FixedRecords, ArticleFieldsScaled) {
  auto reads = read_bytes(article_line() + "\r\n");
  ASSERT_EQ(reads.size(), 1u);
  ASSERT_EQ(reads[0].status, ReadStatus::Record);
  const ArticleRecord& a = reads[0].record.article;
  EXPECT_EQ(reads[0].record.kind, RecordKind::Article);
  EXPECT_EQ(a.action, Action::New);
  EXPECT_EQ(a.number, "0012345AB");  // capitals, leading zeros kept
  EXPECT_EQ(a.text1, "Kupferrohr 15 mm");
  EXPECT_EQ(a.text2, "hart, 5 m");
  EXPECT_EQ(a.price_kind, 1);
  EXPECT_EQ(a.price_unit, 100);
  EXPECT_EQ(a.unit, "Stk");
  ASSERT_TRUE(a.price);
  // The eight price digits have two implied decimals: 00001234 is 12.34.
  EXPECT_DOUBLE_EQ(*a.price, 12.34);
  EXPECT_EQ(a.discount_group, "R01");
  // The product group fills columns 117 to 119 and the text number starts at 120 with nothing
  // between them. Only the field widths keep "W12" and "00000777" apart.
  EXPECT_EQ(a.product_group, "W12");
  EXPECT_EQ(a.text_number, "00000777");
  // A line of exactly 128 columns is still whole; the mark is for longer ones.
  EXPECT_FALSE(reads[0].record.cut);
}

TEST(FixedRecords, PriceUnitCodesAndActions) {
  const struct {
    const char* code;
    int unit;
  } units[] = {{"0", 1}, {"1", 10}, {"2", 100}, {"3", 1000}};
  for (const auto& u : units) {
    // These lines have no line end, so the last record of a file must also be returned without
    // one.
    auto reads = read_bytes(article_line(u.code));
    ASSERT_EQ(reads[0].status, ReadStatus::Record) << u.code;
    EXPECT_EQ(reads[0].record.article.price_unit, u.unit) << u.code;
  }
  const struct {
    const char* action;
    Action expected;
  } actions[] = {{"N", Action::New}, {"A", Action::Change}, {"L", Action::Delete}, {"X", Action::Renumber}};
  for (const auto& a : actions)
    EXPECT_EQ(read_bytes(article_line("2", "00001234", "1", a.action))[0].record.article.action, a.expected);
}

// Each fault fails only its record: the reader goes on with the next line.
TEST(FixedRecords, FaultyFieldsFailTheRecord) {
  // Unlike the semicolon records, a price here must be digits only: "12.34   " fails although it
  // looks like a number, and so does the rate "08,5". Codes outside their list fail too, such as
  // price kind 9, discount kind 7 or weight unit 5.
  const struct {
    std::string line;
    ErrorCode code;
    const char* field;
  } cases[] = {
      {article_line("7"), ErrorCode::BadPriceUnit, "Preiseinheit"},
      {article_line("X"), ErrorCode::BadPriceUnit, "Preiseinheit"},
      {article_line("2", "0000x234"), ErrorCode::NotNumeric, "Preis"},
      {article_line("2", "12.34   "), ErrorCode::NotNumeric, "Preis"},
      {article_line("2", "00001234", "9"), ErrorCode::BadCode, "Preiskennzeichen"},
      {article_line("2", "00001234", "1", "Q"), ErrorCode::BadCode, "Verarbeitungskennzeichen"},
      {fixed_line({{0, "AN"}, {19, "ohne Nummer"}}), ErrorCode::MissingKey, "Artikelnummer"},
      {fixed_line({{0, "PA"}, {2, "4711"}, {17, "1"}, {18, "00001x00"}}), ErrorCode::NotNumeric, "Preis"},
      {fixed_line({{0, "PA"}, {2, "4711"}, {26, "7"}}), ErrorCode::BadCode, "Rabattart"},
      {fixed_line({{0, "R"}, {2, "R01"}, {6, "2"}, {7, "08,5"}}), ErrorCode::NotNumeric, "Rabattwert"},
      {fixed_line({{0, "B"}, {1, "A"}, {2, "4711"}, {53, "5"}}), ErrorCode::BadCode, "Gewichtseinheit"},
      {fixed_line({{0, "DN"}, {2, "4711"}, {19, "Q"}}), ErrorCode::BadCode, "Textkennzeichen"},
  };
  for (const auto& c : cases) {
    auto reads = read_bytes(c.line + "\n" + article_line() + "\n");
    // Two reads are the faulty record and the good article behind it. The fault must neither end
    // the file nor swallow the next line.
    ASSERT_EQ(reads.size(), 2u) << c.line;
    EXPECT_EQ(reads[0].status, ReadStatus::Error) << c.line;
    EXPECT_EQ(reads[0].error.code, c.code) << c.line;
    EXPECT_EQ(reads[0].error.field, c.field) << c.line;
    EXPECT_EQ(reads[0].error.line, 1u);
    EXPECT_EQ(reads[1].status, ReadStatus::Record) << c.line;
  }
  // The members are set in the order code, line, letter, field, while the message starts with line
  // and letter.
  RecordError e{ErrorCode::NotNumeric, 17, 'A', "Preis"};
  EXPECT_EQ(describe(e), "Zeile 17 (A): Preis ist keine Zahl");
}

TEST(FixedRecords, ShortLineFieldsAreAbsent) {
  auto reads = read_bytes(fixed_line({{0, "AA"}, {2, "4711"}, {19, "nur Text 1"}}) + "\n");
  // The line ends at column 29, in the middle of the first text field. Fields that lie wholly
  // beyond the end are absent, which is no fault.
  ASSERT_EQ(reads[0].status, ReadStatus::Record);
  const ArticleRecord& a = reads[0].record.article;
  EXPECT_EQ(a.text1, "nur Text 1");
  EXPECT_FALSE(a.text2);
  // The price kind has no absent state here and falls back to 0; unit, price and second text stay
  // empty optionals.
  EXPECT_EQ(a.price_kind, 0);
  EXPECT_FALSE(a.price_unit);
  EXPECT_FALSE(a.price);
  EXPECT_FALSE(a.unit);
  EXPECT_FALSE(a.text_number);
}

TEST(FixedRecords, OverlongLineIsCut) {
  importer::RecordReader reader;
  // 128 valid columns followed by 300 more characters.
  std::string line = article_line() + std::string(300, '9');
  reader.open_bytes(line + "\n" + article_line() + "\n");
  auto reads = importtest::read_all(reader);
  ASSERT_EQ(reads.size(), 2u);
  ASSERT_EQ(reads[0].status, ReadStatus::Record);
  EXPECT_TRUE(reads[0].record.cut);
  // The text number ends exactly where the line is cut, so none of the 9s may run into it.
  EXPECT_EQ(reads[0].record.article.text_number, "00000777");
  // The mark belongs to one record and must not carry over to the next. lines_cut() counts lines,
  // not lost characters.
  EXPECT_FALSE(reads[1].record.cut);
  EXPECT_EQ(reader.lines_cut(), 1u);
}

TEST(FixedRecords, HeaderSupplementTextsAndGroups) {
  std::string file =
      fixed_line({{0, "V"}, {2, "150397"}, {8, "Elektro Gross GmbH"}, {48, "Preisliste"}, {88, "Lager 3"}}) + "\n" +
      fixed_line({{0, "BA"}, {2, "4711"}, {17, "kupfer15"}, {53, "1"}, {54, "042"}, {57, "001250"},
                  {63, "ZUSATZ"}}) + "\n" +
      fixed_line({{0, "DN"}, {2, "4711"}, {19, "F"}, {28, "erste Zeile"}, {79, "  eingerueckt"}}) + "\n" +
      fixed_line({{0, "DN"}, {2, "4711"}, {19, "T"}, {20, "00000777"}, {70, "E"}, {71, "00000888"}}) + "\n" +
      fixed_line({{0, "TN"}, {2, "00000777"}, {28, "Modul Zeile 1"}, {79, "Modul Zeile 2"}}) + "\n" +
      fixed_line({{0, "S"}, {2, "W12"}, {5, "Rohre"}}) + "\n" +
      fixed_line({{0, "R"}, {2, "R01"}, {6, "1"}, {7, "1250"}, {11, "Kupfer"}}) + "\n" +
      fixed_line({{0, "R"}, {2, "R02"}, {6, "2"}, {7, "0850"}}) + "\n" +
      fixed_line({{0, "R"}, {2, "R03"}, {11, "ohne Werte"}}) + "\n";
  auto reads = read_bytes(file);
  ASSERT_EQ(reads.size(), 9u);
  for (const auto& r : reads) ASSERT_EQ(r.status, ReadStatus::Record) << r.record.line;

  const HeaderRecord& h = reads[0].record.header;
  // The six digits are day, month and year: 150397.
  EXPECT_EQ(h.date, "15.03.97");
  EXPECT_EQ(h.texts, (std::vector<std::string>{"Elektro Gross GmbH", "Preisliste", "Lager 3"}));

  const SupplementRecord& b = reads[1].record.supplement;
  EXPECT_EQ(b.action, Action::Change);
  EXPECT_EQ(b.number, "4711");
  EXPECT_EQ(b.matchcode, "KUPFER15");
  EXPECT_EQ(b.weight_basis, 100);
  EXPECT_EQ(b.raw_material_key, 42);
  // Two implied decimals again: 001250 is 12.5. The weight code 1 above it means per 100.
  EXPECT_DOUBLE_EQ(b.raw_material_value.value_or(0), 12.5);
  EXPECT_EQ(b.extra_text, "ZUSATZ");

  const TextRecord& d1 = reads[2].record.text;
  EXPECT_EQ(reads[2].record.kind, RecordKind::ArticleText);
  EXPECT_EQ(d1.key, "4711");
  // One D record carries two lines, with texts at columns 28 and 79.
  ASSERT_EQ(d1.lines.size(), 2u);
  EXPECT_EQ(d1.lines[0].text, "erste Zeile");
  EXPECT_EQ(d1.lines[1].text, "  eingerueckt");  // leading blanks kept
  const TextRecord& d2 = reads[3].record.text;
  ASSERT_EQ(d2.lines.size(), 2u);
  // With a flag such as T or E the line refers to a text module, whose number stands right behind
  // the flag at column 20 or 71, and not in the text column.
  EXPECT_EQ(d2.lines[0].insert_module, "00000777");
  EXPECT_EQ(d2.lines[1].insert_module, "00000888");

  const TextRecord& t = reads[4].record.text;
  EXPECT_EQ(reads[4].record.kind, RecordKind::TextModule);
  EXPECT_EQ(t.key, "00000777");
  // A text module needs no flag at column 19, which is blank here; its texts stand in the same
  // columns as those of a D record.
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[1].text, "Modul Zeile 2");

  EXPECT_EQ(reads[5].record.product_group.code, "W12");
  EXPECT_EQ(reads[5].record.product_group.name, "Rohre");

  const DiscountGroupRecord& r1 = reads[6].record.discount_group;
  EXPECT_EQ(r1.code, "R01");
  EXPECT_DOUBLE_EQ(r1.percent.value_or(0), 12.5);
  // Only the member chosen by the code at column 6 is filled, so a percentage is never mistaken
  // for a multiplier.
  EXPECT_FALSE(r1.multiplier);
  EXPECT_EQ(r1.name, "Kupfer");
  EXPECT_DOUBLE_EQ(reads[7].record.discount_group.multiplier.value_or(0), 0.85);
  // Without a code the group is still a valid record, but has neither value. A 0 here would read
  // as a real rate.
  EXPECT_FALSE(reads[8].record.discount_group.percent);
  EXPECT_FALSE(reads[8].record.discount_group.multiplier);
}

TEST(FixedRecords, PriceChangeBlocks) {
  // Block 1: net price; block 2: list price with a discount group, a
  // percentage and a multiplier in tenths ("0850" = 85 = 0.85); block 3
  // empty.
  std::string line = fixed_line({{0, "PA"},
                                 {2, "4711"}, {17, "2"}, {18, "00001999"},
                                 {41, "4712"}, {56, "1"}, {57, "00020000"},
                                 {65, "0"}, {66, "R01"}, {70, "1"}, {71, "1250"}, {75, "2"}, {76, "0850"}},
                                118);
  // Blocks repeat every 39 columns: number at 2 and 41, price kind at 17 and 56, price at 18 and
  // 57, first discount at 26 and 65. Inside a block each discount takes five columns, one for the
  // kind and four for the value.
  auto reads = read_bytes(line + "\n");
  ASSERT_EQ(reads[0].status, ReadStatus::Record);
  const PriceChangeRecord& p = reads[0].record.price_change;
  // The blank third block is dropped instead of being returned with an empty number.
  ASSERT_EQ(p.blocks.size(), 2u);
  EXPECT_EQ(p.blocks[0].number, "4711");
  EXPECT_EQ(p.blocks[0].price_kind, 2);
  EXPECT_DOUBLE_EQ(p.blocks[0].price.value_or(0), 19.99);
  EXPECT_TRUE(p.blocks[0].discounts.empty());
  const PriceBlock& b = p.blocks[1];
  EXPECT_EQ(b.price_kind, 1);
  EXPECT_DOUBLE_EQ(b.price.value_or(0), 200.0);
  ASSERT_EQ(b.discounts.size(), 3u);
  EXPECT_EQ(b.discounts[0].kind, DiscountKind::Group);
  // For kind 0 the four value columns hold a group name, so they must not be read as a number.
  EXPECT_EQ(b.discounts[0].group, "R01");
  EXPECT_EQ(b.discounts[1].kind, DiscountKind::Percent);
  EXPECT_DOUBLE_EQ(b.discounts[1].value, 12.5);
  EXPECT_EQ(b.discounts[2].kind, DiscountKind::Multiplier);
  EXPECT_DOUBLE_EQ(b.discounts[2].value, 0.85);

  // A multiplier already written as a factor stays one: "0008" tenths = 0.8.
  std::string small = fixed_line({{0, "PA"}, {2, "4711"}, {17, "1"}, {18, "00001000"}, {26, "2"}, {27, "0008"}});
  auto r2 = read_bytes(small);
  ASSERT_EQ(r2[0].status, ReadStatus::Record);
  // Tenths alone do not settle the meaning: 0850 gives 85, which is a percentage and becomes 0.85,
  // while 0008 gives 0.8 and is kept.
  EXPECT_DOUBLE_EQ(r2[0].record.price_change.blocks[0].discounts[0].value, 0.8);
}

TEST(FixedRecords, EmptyLinesUnknownKindsAndLineEnds) {
  // The \x1A further down is a literal of its own because a hex escape takes in all hex digits
  // that follow, and the A of "AN999" is one.
  std::string a = article_line();
  // LF and CR LF mixed, blank lines, an unknown kind, no final line end,
  // then a Ctrl-Z with rubbish behind it.
  std::string file = "\n   \r\n" + a + "\r\nQ unbekannt\n\n" + a + "\n" + a + "\x1A" + "AN999 rubbish\n";
  auto reads = read_bytes(file);
  // Two blank lines at the top and one in the middle give no record, and nothing behind the Ctrl-Z
  // is read.
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[0].record.kind, RecordKind::Article);
  EXPECT_EQ(reads[0].record.line, 3u);
  EXPECT_EQ(reads[1].record.kind, RecordKind::Skipped);
  EXPECT_EQ(reads[1].record.letter, 'Q');
  EXPECT_EQ(reads[2].record.line, 6u);
  // The Ctrl-Z follows the last field directly, with no line end. It closes the record and must
  // not become part of the field.
  EXPECT_EQ(reads[3].record.article.text_number, "00000777");
  for (const auto& r : reads) EXPECT_EQ(r.status, ReadStatus::Record);
}

}  // namespace
