// Lists written as CSV and read back: byte order mark, named columns, one
// row per record, semicolons, decimal commas, quoted fields.
#include "lists_fixture.h"

namespace lists_test {
namespace {

using Table = std::vector<std::vector<std::string>>;

// A plain CSV reader as a spreadsheet reads the file: ';' between fields,
// '"' quoting with doubled quotes inside, CR LF between rows.
Table read_csv(const std::string& bytes, bool& had_bom) {
  // A file shorter than three bytes compares unequal, so it counts as having no mark and is read
  // from its first byte.
  had_bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  // One row with one empty field exists from the start, so that the appends below have a field to
  // write to from the first character on.
  Table rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = had_bom ? 3 : 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (quoted) {
      // The doubled quote has to be tested before the single one, or the first of the pair would
      // end the field. The text "x""y" in quotes is read as x"y; the extra step skips the second
      // quote.
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      // CR and LF count as a row end only together and outside quotes; either of them alone stays
      // in the field as text.
      ++i;
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  // The line end after the last record has already opened a new row. It is dropped when it holds
  // just one empty field, so an empty file gives no rows at all.
  if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

// Writes the list, reads it back and checks what holds for each list: the mark is there, the
// reported count matches the rows without the heading, and each row has as many fields as the
// heading.
Table written(int type, const lists::ListSelection& s = {}) {
  lists::ListDefinition l;
  EXPECT_TRUE(lists::list_definition(type, l));
  std::string error;
  long rows = -1;
  EXPECT_TRUE(lists::write_list_csv(l, s, "LISTE.CSV", error, &rows)) << error;
  bool bom = false;
  Table t = read_csv(testenv::file_bytes("LISTE.CSV"), bom);
  EXPECT_TRUE(bom);
  EXPECT_EQ(long(t.size()) - 1, rows);
  for (const auto& row : t) EXPECT_EQ(row.size(), t[0].size());
  return t;
}

TEST_F(ListsTest, CustomersAsCsv) {
  // Semicolon and quotes in the name force quoting in the file; read back, the name has to be the
  // same text as was entered.
  add_customer(7, "Müller; \"Bau\" GmbH", "Weg 3", "12345 Neustadt", "0123", "0456");
  add_customer(12, "Özdemir", "Platz 1", "54321 Altdorf");
  Table t = written(1);
  ASSERT_EQ(t.size(), 3u);
  const std::vector<std::string> head = {"Kundennummer", "Anrede", "Vorname", "Name", "Zusatz", "Straße", "Ort",
                                         "Telefon", "Telefax", "Kundengruppe", "Info 1", "Info 2", "Info 3", "Info 4"};
  EXPECT_EQ(t[0], head);
  const std::vector<std::string> first = {"7", "", "", "Müller; \"Bau\" GmbH", "", "Weg 3", "12345 Neustadt",
                                          "0123", "0456", "", "", "", "", ""};
  const std::vector<std::string> second = {"12", "", "", "Özdemir", "", "Platz 1", "54321 Altdorf",
                                           "", "", "", "", "", "", ""};
  // The number is right-justified in the record; leading blanks stay.
  EXPECT_EQ(t[1][0], "    7");
  EXPECT_EQ(t[2][0], "   12");
  // Starts at 1 because the number was compared above with its leading blanks, which the two
  // tables of expected values leave out.
  for (size_t i = 1; i < head.size(); ++i) {
    EXPECT_EQ(t[1][i], first[i]) << head[i];
    EXPECT_EQ(t[2][i], second[i]) << head[i];
  }
}

// The stock of 0.005 is under the limit, so P2 gets no row. A negative stock stays and gives a
// negative value: -1.50 × 1234.50 = -1851.75, written without a thousands separator.
TEST_F(ListsTest, InventoryAsCsvLeavesOutWhatThePrintoutLeavesOut) {
  stock_article("P1", 3.0, 250.0, 100);
  stock_article("P2", 0.005, 4.0);
  stock_article("P3", -1.5, 1234.5);
  Table t = written(12);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"Artikelnummer", "Bezeichnung", "Matchcode", "Code", "EK-Preis", "Bestand",
                                            "Einheit", "Lagerwert"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"P1", "Artikel P1", "", "MAT", "2,50", "3,00", "Stck", "7,50"}));
  EXPECT_EQ(t[2], (std::vector<std::string>{"P3", "Artikel P3", "", "MAT", "1234,50", "-1,50", "Stck", "-1851,75"}));
}

TEST(CsvFormat, NumbersAndQuoting) {
  EXPECT_EQ(lists::csv_number(0.0), "0,00");
  // A small negative number that rounds to zero must lose its sign, so that no "-0,00" gets into
  // the file.
  EXPECT_EQ(lists::csv_number(-0.001), "0,00");
  EXPECT_EQ(lists::csv_number(1234.5, 3), "1234,500");
  EXPECT_EQ(lists::csv_field("a;b"), "\"a;b\"");
  EXPECT_EQ(lists::csv_field("x\"y"), "\"x\"\"y\"");
  EXPECT_EQ(lists::csv_field("plain"), "plain");
}

}  // namespace
}  // namespace lists_test
