// DATANORM 4 and 5: the version found from the file, every record kind's
// fields, stray semicolons and bad numbers failing their record.
#include <gtest/gtest.h>

#include "import/record_reader.h"
#include "import_fixture.h"

using namespace importer;
using importtest::fixed_line;
using importtest::read_bytes;

namespace {

// Feeds small in-memory files to RecordReader and checks what each semicolon-separated line turns
// into. A file is one of the two headers plus record lines. The header is returned as a record of
// its own, so reads[0] is the header and reads[n] the nth line after it. Tests that also need
// layout() or header() keep their own reader and pass it to read_all; the others use read_bytes.
// The status of a read has to be checked before its fields, because a failed read carries an error
// in place of a usable record.
std::string v4_header() {
  return fixed_line({{0, "V"}, {2, "010224"}, {8, "Sanitaer Grosshandel"}, {48, "Preisliste 2024"},
                     {88, "Filiale Nord"}, {123, "04"}, {125, "EUR"}}) + "\r\n";
}

// The date here is year first with eight digits, while the version 4 header writes 010224; both
// are expected to come out as "01.02.24". Being a plain pointer, it needs a std::string on one
// side of every +.
const char* V5_HEADER = "V;050;A;20240201;EUR;Sanitaer Grosshandel;Preisliste 2024;;\r\n";

// Never calls next(): the layout has to be settled by open_bytes() alone, before any record is
// read.
Layout layout_of(const std::string& file) {
  RecordReader reader;
  reader.open_bytes(file);
  return reader.layout();
}

TEST(FieldRecords, VersionFromTheFile) {
  // Without a header the article line itself must tell the versions apart. In a4 the text flag 00
  // follows the number and the price unit is a code; in a5 the text follows the number at once and
  // the line has more fields.
  const std::string a4 = "A;N;4711;00;Rohr;;1;2;Stk;00001234;R01;W12;777;\r\n";
  const std::string a5 = "A;N;4711;Kupferrohr;15 mm;MTR;25;1;00001234;;;;;;;;;;;;;;;777;\r\n";
  const struct {
    const char* name;
    std::string file;
    Layout expected;
  } cases[] = {
      {"fixed header 04", v4_header() + a4, Layout::V4},
      {"semicolon header 050", V5_HEADER + a5, Layout::V5},
      {"no header, 4-like article", a4, Layout::V4},
      {"no header, 5-like article", a5, Layout::V5},
      {"fixed records", fixed_line({{0, "V"}, {2, "010297"}}) + "\n" + fixed_line({{0, "AN"}, {2, "4711"}}),
       Layout::Fixed},
      {"byte-order mark before the header", "\xEF\xBB\xBF" + std::string(V5_HEADER) + a5, Layout::V5},
  };
  for (const auto& c : cases) EXPECT_EQ(layout_of(c.file), c.expected) << c.name;
}

TEST(FieldRecords, Datanorm4Records) {
  // One line per record kind, with T and R twice for their variants. The checks below go by
  // position, so a line inserted here shifts every later index.
  std::string file = v4_header() +
                     "A;N;004711;00;Kupferrohr 15 mm;hart;1;2;Stk;00001234;R01;w12;00000777;\r\n"
                     "B;A;004711;KUPFER15;ALT-4711;S.12;1;042;000125;4012345678901;;Rohr/Cu;03;00010;;;\r\n"
                     "D;N;004711;01;F;;Erste Zeile;03;T;00000888;;\r\n"
                     "T;N;00000777;;1;;Modul eins;2;;  eingerueckt;\r\n"
                     "T;N;00000778;01;F;;Zeile wie D;;;;;\r\n"
                     "P;A;004711;1;00002000;1;1250;2;0850;;;4712;2;00000999;;;;;;;;;;;;;;;;\r\n"
                     "S;;W12;Rohre;W121;Kupferrohre;\r\n"
                     "R;;R01;1;5500;Rohre Kupfer;\r\n"
                     "R;;R02;2;0850;;\r\n"
                     "K;12345;\r\n";
  RecordReader reader;
  reader.open_bytes(file);
  auto reads = importtest::read_all(reader);
  ASSERT_EQ(reads.size(), 11u);
  // Error text is only filled for a failed read. Asserting here stops the test before fields of a
  // failed record are compared.
  for (const auto& r : reads) ASSERT_EQ(r.status, ReadStatus::Record) << r.record.line << describe(r.error);
  EXPECT_EQ(reader.layout(), Layout::V4);
  ASSERT_TRUE(reader.header());
  EXPECT_EQ(reader.header()->date, "01.02.24");
  EXPECT_EQ(reader.header()->version, "04");
  EXPECT_EQ(reader.header()->currency, "EUR");
  EXPECT_EQ(reader.header()->texts[2], "Filiale Nord");

  const ArticleRecord& a = reads[1].record.article;
  EXPECT_EQ(a.number, "004711");
  // The flag "00" is a value that is present and equals 0. An empty flag field gives no value at
  // all, as FaultsFailTheirRecord checks.
  EXPECT_EQ(a.text_flag, 0);
  EXPECT_EQ(a.text2, "hart");
  EXPECT_EQ(a.price_kind, 1);
  // The field holds the code 2, not a quantity: 2 means per 100. Version 5 writes the quantity
  // itself.
  EXPECT_EQ(a.price_unit, 100);
  // Prices are digits with two implied decimals, so 00001234 is 12.34. With value_or(0) a missing
  // price shows up as a mismatch instead of reading an empty optional.
  EXPECT_DOUBLE_EQ(a.price.value_or(0), 12.34);
  EXPECT_EQ(a.product_group, "W12");
  EXPECT_EQ(a.text_number, "00000777");

  const SupplementRecord& b = reads[2].record.supplement;
  EXPECT_EQ(b.matchcode, "KUPFER15");
  EXPECT_EQ(b.alternative_number, "ALT-4711");
  // Weight code 1 means per 100, and the raw material value again has two implied decimals: 000125
  // is 1.25. The packing quantity has none, so 00010 is 10.
  EXPECT_EQ(b.weight_basis, 100);
  EXPECT_EQ(b.raw_material_key, 42);
  EXPECT_DOUBLE_EQ(b.raw_material_value.value_or(0), 1.25);
  EXPECT_EQ(b.ean, "4012345678901");
  EXPECT_EQ(b.product_group, "ROHR/CU");
  EXPECT_EQ(b.packing_quantity, 10);

  const TextRecord& d = reads[3].record.text;
  EXPECT_EQ(reads[3].record.kind, RecordKind::ArticleText);
  ASSERT_EQ(d.lines.size(), 2u);
  EXPECT_EQ(d.lines[0].number, 1);
  EXPECT_EQ(d.lines[0].text, "Erste Zeile");
  // Line numbers come from the file, not from the position: the second line is number 3. Its flag
  // T makes it a reference to module 00000888 instead of text, where F marks the first line as
  // text.
  EXPECT_EQ(d.lines[1].number, 3);
  EXPECT_EQ(d.lines[1].insert_module, "00000888");

  // In this form the field behind the module number is empty and each line is number, empty field,
  // text. The next record puts the line number and an F flag there instead, as a D record does,
  // and both must be understood.
  const TextRecord& t = reads[4].record.text;
  ASSERT_EQ(t.lines.size(), 2u);
  EXPECT_EQ(t.lines[0].number, 1);
  EXPECT_EQ(t.lines[1].number, 2);
  EXPECT_EQ(t.lines[1].text, "  eingerueckt");
  // A text module in the layout of a D record.
  ASSERT_EQ(reads[5].record.text.lines.size(), 1u);
  EXPECT_EQ(reads[5].record.text.lines[0].text, "Zeile wie D");

  const PriceChangeRecord& p = reads[6].record.price_change;
  // A block is nine fields: number, price kind, price and three pairs of discount kind and value.
  // The fields after the second block are all empty and must not produce a third one.
  ASSERT_EQ(p.blocks.size(), 2u);
  EXPECT_DOUBLE_EQ(p.blocks[0].price.value_or(0), 20.0);
  ASSERT_EQ(p.blocks[0].discounts.size(), 2u);
  // Kind 1 is a percentage with two implied decimals, 1250 = 12.5. Kind 2 is a multiplier in
  // tenths: 0850 is 85, meaning 0.85. The empty third pair adds no discount.
  EXPECT_DOUBLE_EQ(p.blocks[0].discounts[0].value, 12.5);
  EXPECT_EQ(p.blocks[0].discounts[1].kind, DiscountKind::Multiplier);
  EXPECT_DOUBLE_EQ(p.blocks[0].discounts[1].value, 0.85);
  EXPECT_EQ(p.blocks[1].number, "4712");
  EXPECT_EQ(p.blocks[1].price_kind, 2);
  EXPECT_DOUBLE_EQ(p.blocks[1].price.value_or(0), 9.99);

  const ProductGroupRecord& s = reads[7].record.product_group;
  EXPECT_EQ(s.code, "W12");
  EXPECT_EQ(s.sub_code, "W121");
  EXPECT_EQ(s.sub_name, "Kupferrohre");
  // The code in front of the value decides which member is filled: 1 with 5500 gives 55 percent, 2
  // with 0850 gives the multiplier 0.85.
  EXPECT_DOUBLE_EQ(reads[8].record.discount_group.percent.value_or(0), 55.0);
  EXPECT_DOUBLE_EQ(reads[9].record.discount_group.multiplier.value_or(0), 0.85);
  // An unhandled letter is no error. It comes back with status Record and kind Skipped and keeps
  // its letter, which is why the loop above may demand Record for every line.
  EXPECT_EQ(reads[10].record.kind, RecordKind::Skipped);
  EXPECT_EQ(reads[10].record.letter, 'K');
}

TEST(FieldRecords, Datanorm5Records) {
  std::string file = std::string(V5_HEADER) +
                     "A;N;4711;Kupferrohr;15 mm;MTR;25;2;00001234;;;;;;;;;;;;;;;777;\r\n"
                     "A;A;4712;Auf Anfrage;;PCE;0;9;;;;;;;;;;;;;;;;;\r\n"
                     "T;N;777;2;1;zweiter Block;\r\n"
                     "B;L;4713;\r\n"
                     "P;4711;1;1;00001000;R01;\r\n";
  RecordReader reader;
  reader.open_bytes(file);
  auto reads = importtest::read_all(reader);
  ASSERT_EQ(reads.size(), 6u);
  for (const auto& r : reads) ASSERT_EQ(r.status, ReadStatus::Record) << r.record.line << describe(r.error);
  EXPECT_EQ(reader.header()->date, "01.02.24");
  EXPECT_EQ(reader.header()->texts.front(), "Sanitaer Grosshandel");
  const ArticleRecord& a = reads[1].record.article;
  EXPECT_EQ(a.unit, "MTR");
  EXPECT_EQ(a.price_unit, 25);  // the quantity itself
  EXPECT_EQ(a.price_kind, 2);
  EXPECT_DOUBLE_EQ(a.price.value_or(0), 12.34);
  EXPECT_EQ(a.text_number, "777");
  // A quantity of 0 is read as 1, so the unit can be divided by.
  EXPECT_EQ(reads[2].record.article.price_unit, 1);
  EXPECT_EQ(reads[2].record.article.price_kind, 0);  // 9: price on request
  EXPECT_FALSE(reads[2].record.article.price);
  // Block and line are joined into one sort key, block * 100000 + line: 2 and 1 give 200001.
  EXPECT_EQ(reads[3].record.text.lines[0].number, 200001);  // block 2, line 1
  // Action L on a B record changes its kind to Withdrawal, so the number is found in the
  // withdrawal member and not in the supplement.
  EXPECT_EQ(reads[4].record.kind, RecordKind::Withdrawal);
  EXPECT_EQ(reads[4].record.withdrawal.number, "4713");
  // The 5 price record has no established layout: passed over, not guessed.
  EXPECT_EQ(reads[5].record.kind, RecordKind::Skipped);

  // Block and line numbers too large to sort as one number.
  auto big = read_bytes(std::string(V5_HEADER) + "T;N;777;22713;1;Zeile;\r\n");
  // 22713 * 100000 + 1 is 2271300001, above the largest signed 32-bit value 2147483647. The record
  // has to fail instead of wrapping round to a wrong order.
  ASSERT_EQ(big.size(), 2u);
  EXPECT_EQ(big[1].status, ReadStatus::Error);
  EXPECT_EQ(big[1].error.code, ErrorCode::OutOfRange);
}

TEST(FieldRecords, FaultsFailTheirRecord) {
  // Each line has one fault, named by its code and by the German field name shown to the user. In
  // the TooManyFields case a semicolon inside the text makes fourteen fields out of thirteen;
  // every later field would be off by one, so the count is refused before any of them is believed.
  const struct {
    std::string line;
    ErrorCode code;
    const char* field;
  } cases[] = {
      {"A;N;4711;00;Rohr;;1;4;Stk;00001234;;;;", ErrorCode::BadPriceUnit, "Preiseinheit"},
      {"A;N;4711;00;Rohr;;1;2;Stk;12x4;;;;", ErrorCode::NotNumeric, "Preis"},
      {"A;N;4711;0x;Rohr;;1;2;Stk;1234;;;;", ErrorCode::NotNumeric, "Textkennzeichen"},
      {"A;N;4711;00;Rohr; 1/2\";extra;1;2;Stk;1234;R;W;7;", ErrorCode::TooManyFields, "Feldanzahl"},
      {"A;N;;00;Rohr;;1;2;Stk;1234;;;;", ErrorCode::MissingKey, "Artikelnummer"},
      {"P;A;4711;1;00001000;7;1000;;;;;", ErrorCode::BadCode, "Rabattart"},
      {"R;;R01;1;55x0;Name;", ErrorCode::NotNumeric, "Rabattwert"},
      {"A;N;4711;00;Rohr;;1;2;Stk;1234567890123456;;;;", ErrorCode::OutOfRange, "Preis"},
      {"B;A;4711;;;;1;042;000125;;;;;99999999999;;;", ErrorCode::OutOfRange, "Verpackungsmenge"},
  };
  for (const auto& c : cases) {
    // The good article behind each faulty line shows that the reader carries on. The three reads
    // are header, fault and good article.
    auto reads = read_bytes(v4_header() + c.line + "\r\nA;N;1;00;ok;;1;0;Stk;100;;;;\r\n");
    ASSERT_EQ(reads.size(), 3u) << c.line;
    EXPECT_EQ(reads[1].status, ReadStatus::Error) << c.line;
    EXPECT_EQ(reads[1].error.code, c.code) << c.line;
    EXPECT_EQ(reads[1].error.field, c.field) << c.line;
    EXPECT_EQ(reads[2].status, ReadStatus::Record) << c.line;
  }
  // Missing trailing fields are empty; a literal '"' is text; a comma is
  // read as the decimal point.
  auto reads = read_bytes(v4_header() + "A;A;4711;;Rohr 1/2\"\r\nA;N;4712;00;x;;1;0;Stk;12,5\r\n"
                          "A;N;4713;00;x;;1;0;Stk;0000000000000000099\r\n");
  ASSERT_EQ(reads[1].status, ReadStatus::Record);
  EXPECT_EQ(reads[1].record.article.text1, "Rohr 1/2\"");
  // The line ends after the first text. Price and flag must be absent and not 0, since 0 would be
  // a real value for both.
  EXPECT_FALSE(reads[1].record.article.price);
  EXPECT_FALSE(reads[1].record.article.text_flag);
  // A written decimal comma replaces the two implied decimals: 12,5 is 12.5, while plain 1234 is
  // 12.34.
  EXPECT_DOUBLE_EQ(reads[2].record.article.price.value_or(0), 12.5);
  ASSERT_EQ(reads[3].status, ReadStatus::Record);  // leading zeros do not count
  EXPECT_DOUBLE_EQ(reads[3].record.article.price.value_or(0), 0.99);
}

// A DATPREIS file put behind a DATANORM file: its header starts a new
// section and its records read like the others.
TEST(FieldRecords, SecondHeaderStartsASection) {
  std::string file = v4_header() + "A;N;4711;00;Rohr;;1;0;Stk;100;;;;\r\n" + v4_header() +
                     "P;A;4711;1;00000200;;;;;;;\r\n";
  auto reads = read_bytes(file);
  ASSERT_EQ(reads.size(), 4u);
  // The second header is returned in its place among the records, so a caller going through them
  // sees where the new section begins.
  EXPECT_EQ(reads[2].record.kind, RecordKind::Header);
  EXPECT_EQ(reads[3].record.kind, RecordKind::PriceChange);
  EXPECT_DOUBLE_EQ(reads[3].record.price_change.blocks[0].price.value_or(0), 2.0);
}

}  // namespace
