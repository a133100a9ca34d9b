// The article lists: price slot and label, stock limits, inventory value
// at every page foot, the matchcode filter and the key range.
#include "lists_fixture.h"
#include "master/text_record.h"
#include "slots/ajumbo.h"
#include "slots/aparams.h"

namespace lists_test {
namespace {

// Three different sale prices make a wrong slot visible: list 15 has to print 22.22 from VK2, and
// neither 11.11 from VK1 nor 33.33 from VK3 may turn up anywhere in the printout.
TEST_F(ListsTest, SalePrice2ListTakesSlot7AndItsLabel) {
  article("00001", "A1", "Kabel", "MAT", 1.00);
  // The stored article is read back before the prices are set, so that the rewrite below changes
  // this article and keeps its other fields.
  ASSERT_EQ(read_article("00001", "A1"), 0);
  set_double(F_AARTIKEL, A::VK1, 11.11);
  set_double(F_AARTIKEL, A::VK2, 22.22);
  set_double(F_AARTIKEL, A::VK3, 33.33);
  ASSERT_EQ(rewrite_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  std::string out = printout(15);
  // The label has to begin right after column 70 and end the line, so a shifted heading fails as
  // well as a wrong price number.
  EXPECT_NE(out.find(pad("Artikel Nr.       Bezeichnung", 70) + "VK- Preis 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find(pad("A1", 15) + " - " + pad("Kabel", 50) + "     22.22\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("11.11"), std::string::npos);
  EXPECT_EQ(out.find("33.33"), std::string::npos);
}

TEST_F(ListsTest, StockCloseToNothingIsLeftOutOfTheInventory) {
  struct Case {
    const char* nr;
    double stock;
    bool listed;
  } cases[] = {{"S005", 0.005, false}, {"S020", 0.02, true}, {"SNEG005", -0.005, false},
               {"SNEG2", -2.0, true},  {"SZERO", 0.0, false}};
  for (const auto& c : cases) stock_article(c.nr, c.stock, 10.0);
  // The valued inventory and the count list have to leave out the same articles, so both run over
  // the same five records.
  for (int type : {12, 18}) {
    std::string out = printout(type);
    // The result of the search is compared with the flag, so one expectation covers the articles
    // that must appear and those that must not. The padded number plus the start of the
    // description ties the match to the article's own line.
    for (const auto& c : cases)
      EXPECT_EQ(out.find(pad(c.nr, 15) + "   Artikel") != std::string::npos, c.listed) << type << " " << c.nr;
  }
}

// The net price holds for a whole price unit. P1 costs 250.00 per 100, so a piece is 2.50 and 3
// pieces are worth 7.50; P2 has the default unit of 1 and adds 2 × 4.00 = 8.00. Together that
// makes 15.50.
TEST_F(ListsTest, InventoryValueUsesThePriceUnitAndIsSummed) {
  stock_article("P1", 3.0, 250.0, 100);  // 2.50 per piece
  stock_article("P2", 2.0, 4.0);
  std::string out = printout(12);
  EXPECT_NE(out.find("MAT " + std::string(36, ' ') + "     2.50 EUR     3.00 Stck       7.50 EUR\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Gesamtlagerwert           15.50 EUR\n═══"), std::string::npos);
  // The run result has to carry the same total as the printed foot, since a caller sees the sum
  // through it and not through the text.
  EXPECT_DOUBLE_EQ(last_run.sums[0], 15.5);
}

// Stock and price are both 1, so the running total equals the number of articles printed so far.
// With 21 articles to a page, 45 of them give pages of 21, 21 and 3. The numbers N100 to N144 all
// have three digits, so their text order is the order of creation.
TEST_F(ListsTest, InventoryTotalStandsAtTheFootOfEveryPage) {
  // Each article prints three lines (number, value, rule): 21 pass 60.
  for (int i = 0; i < 45; ++i) stock_article("N" + std::to_string(100 + i), 1.0, 1.0);
  std::string out = printout(12);
  auto pages = pages_of(out);
  ASSERT_EQ(pages.size(), 3u) << out;
  // The foot carries the total on and does not start again on each page: the second page shows
  // 42.00 and not 21.00.
  const char* sums[] = {"Gesamtlagerwert           21.00 EUR", "Gesamtlagerwert           42.00 EUR",
                        "Gesamtlagerwert           45.00 EUR"};
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_EQ(count_of(pages[p], "Gesamtlagerwert"), 1) << p;
    EXPECT_NE(pages[p].find(sums[p]), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("Seite " + std::to_string(p + 1) + "\n"), std::string::npos) << p;
  }
}

// The lower limit "B" is no article number itself; B1 sorts after it and is taken. The upper limit
// C1 belongs to the range, D1 lies behind it. B2 would fit between the limits by its number, but
// it belongs to supplier 00002.
TEST_F(ListsTest, RangeAndMatchcodeFilterChooseTheArticles) {
  for (const char* nr : {"A1", "B1", "C1", "D1"}) article("00001", nr, std::string("Text ") + nr, "MAT", 1.0);
  article("00002", "B2", "Fremd", "MAT", 1.0);
  // Only C1 gets the matchcode, so the filtered run further down must count exactly one record.
  ASSERT_EQ(read_article("00001", "C1"), 0);
  set_text(F_AARTIKEL, A::MATCHCODE, "KABEL");
  ASSERT_EQ(rewrite_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  lists::ListSelection s;
  s.first = "B";
  s.last = "C1";
  std::string out = printout(14, s);
  EXPECT_EQ(out.find("A1 "), std::string::npos);
  EXPECT_NE(out.find("B1 "), std::string::npos);
  EXPECT_NE(out.find("C1 "), std::string::npos);
  EXPECT_EQ(out.find("D1 "), std::string::npos);
  EXPECT_EQ(out.find("Fremd"), std::string::npos) << "another supplier's article";
  // The selection is emptied first, so that the range B to C1 does not take part in the matchcode
  // run.
  s = {};
  s.filter = "KABEL";
  out = printout(14, s);
  EXPECT_EQ(last_run.records, 1);
  EXPECT_NE(out.find("C1 "), std::string::npos);
  // By description the other supplier's articles stay out too.
  s = {};
  s.key_slot = 2;
  out = printout(14, s);
  // Four records are A1, B1, C1 and D1; a fifth would be B2 of the other supplier.
  EXPECT_EQ(last_run.records, 4);
  EXPECT_EQ(out.find("Fremd"), std::string::npos);
}

// The date comes from the source the fixture sets, "05.03.26". The head writes it with the month's
// name and the full year. The test adds no article of its own, so the head must not depend on one.
TEST_F(ListsTest, ListHeadShowsTheProgramsDate) {
  std::string out = printout(13);
  EXPECT_NE(out.find(" " + pad(" 5 Artikel - Preisliste", 40) + "    vom    5.     März  2026  Seite 1\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace lists_test

namespace lists_test {
namespace {

TEST_F(ListsTest, ServiceTextListPagesALongTextByItself) {
  article("00001", "L1", "Leistung", "LOHN", 0);
  // The text is one string without line breaks and is cut into lines by this width. Each piece is
  // therefore padded to exactly the width; a shorter one would shift all the lines behind it.
  const int width = master::text_line_width(F_DIMTEXT);
  // A negative width would turn into a huge size in the cast below, so the test stops here first.
  ASSERT_GT(width, 0);
  std::string lines;
  for (int i = 1; i <= 70; ++i) lines += pad("Zeile " + std::to_string(i), size_t(width));
  text("00001", "L1", lines);
  std::string out = printout(11);
  auto pages = pages_of(out);
  ASSERT_EQ(pages.size(), 2u) << out;
  EXPECT_NE(pages[1].find("Seite 2\n"), std::string::npos);
  EXPECT_NE(pages[0].find("Zeile 50 "), std::string::npos);
  EXPECT_NE(pages[1].find("Zeile 70 "), std::string::npos);
  for (const auto& line : lines_of(pages[0])) EXPECT_EQ(line.find("Zeile 60 "), std::string::npos);
}

}  // namespace
}  // namespace lists_test

namespace lists_test {
namespace {

TEST_F(ListsTest, JumboListsCostTheirComponentsAndNameTheMissingOnes) {
  set_double(F_APARAMS, slots::aparams::MINUTENSATZ, 1.0);
  set_double(F_APARAMS, slots::aparams::GEMEINKOSTEN1, 10.0);
  // Set to zero on purpose, so that the labour figure below rests on the 10 % alone.
  set_double(F_APARAMS, slots::aparams::GEMEINKOSTEN2, 0.0);
  set_double(F_APARAMS, slots::aparams::MATERIALKOSTEN, 20.0);
  ASSERT_EQ(write_single_record(F_APARAMS), 0);
  article("00001", "K1", "Kabel", "MAT", 100.0);
  ASSERT_EQ(read_article("00001", "K1"), 0);
  set_double(F_AARTIKEL, A::MINUTEN, 5.0);
  // The price of 100.00 holds for 10 pieces, which is where the division by 10 in the material sum
  // comes from.
  set_int16(F_AARTIKEL, A::PREISEINHEIT, 10);
  ASSERT_EQ(rewrite_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  namespace J = slots::ajumbo;
  // J1 names a second component, FEHLT, for which no article was added; J2 has K1 alone and is
  // complete. This difference is what list 22 selects by.
  add(F_AJUMBO, {{J::NUMMER, "J1"}, {J::TEXT, "Steckdose setzen"}, {J::ARTIKEL01, "K1"}, {J::LIEFERANT01, "00001"},
                 {J::ARTIKEL02, "FEHLT"}, {J::LIEFERANT02, "00001"}},
      {{J::MENGE01, 2.0}});
  add(F_AJUMBO, {{J::NUMMER, "J2"}, {J::TEXT, "Vollstaendig"}, {J::ARTIKEL01, "K1"}, {J::LIEFERANT01, "00001"}},
      {{J::MENGE01, 1.0}});
  // Material (100 + 20 %) / 10 × 2 = 24.00; labour 5 min × 1.00 + 10 % = 5.50.
  std::string out = printout(20);
  // The quantity of 2 goes into the material column, while the labour column shows 5.50 without
  // it.
  EXPECT_NE(out.find("     2.000      " + std::string(44, ' ') + "     24.00      5.50\n"), std::string::npos) << out;
  EXPECT_NE(out.find("FEHLT           -----> Artikel ist nicht vorhanden <-----\n"), std::string::npos);
  // Paper: both Jumbos on one page; the screen: one Jumbo per page, each
  // under the list head.
  std::vector<std::string> pages = pages_of(out);
  ASSERT_EQ(pages.size(), 1u) << out;
  EXPECT_EQ(count_of(pages[0], "Jumbo J"), 2);
  lists::ListSelection on_screen;
  // Only the selection says screen. The helper still opens its print job on the text file, which
  // is how the screen layout can be read back here.
  on_screen.output = lists::Output::SCREEN;
  pages = pages_of(printout(20, on_screen));
  ASSERT_EQ(pages.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(count_of(pages[i], "Jumbo J"), 1) << pages[i];
    EXPECT_NE(pages[i].find("Jumbo J" + std::to_string(i + 1) + " "), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("Artikel Nr.       Leistungs / Material"), std::string::npos) << pages[i];
  }
  // List 22 takes just the Jumbos with a missing component, so J1 is left and the notice appears
  // once.
  out = printout(22);
  EXPECT_EQ(last_run.records, 1);
  EXPECT_NE(out.find("Jumbo J1 "), std::string::npos);
  EXPECT_EQ(out.find("Jumbo J2 "), std::string::npos);
  EXPECT_EQ(count_of(out, "Artikel ist nicht vorhanden"), 1);
}

}  // namespace
}  // namespace lists_test
