// The batch tool forms on the headless screen: entries, F1, ESC between
// records, the counts and the refusals.
#include "articles/article_tools.h"
#include "articles_fixture.h"
#include "ui/screen.h"

namespace articles_test {
namespace {

// Each test drives one batch tool as a user would: a list of keys goes in, screen snapshots come
// out, and the files are read back afterwards. SetUp writes three articles of supplier 00001 whose
// codes "", LEIS and LOHN differ, so that the counts on the screen show which of them a tool took.
// The keys have to end with the ESC that leaves the form, because run also expects that no window
// is left open.
class ToolFormsTest : public ArticlesTest {
 protected:
  void SetUp() override {
    ArticlesTest::SetUp();
    // Zeros here keep the surcharges and the material cost out of the prices that the tests
    // expect.
    for (int i = 0; i < 4; ++i) set_double(F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i, 0);
    set_double(F_APARAMS, slots::aparams::MATERIALKOSTEN, 0);
    article("00001", "100", "Material", "", 10.0);
    article("00001", "200", "Leistung", "LEIS", 20.0);
    article("00001", "300", "Arbeit", "LOHN", 30.0);
  }
  template <class Tool>
  static std::vector<std::string> run(Tool tool, std::vector<int> keys) {
    // The script has to exist before the tool starts, since the tool takes its keys from it; the
    // snapshots are copied out before it goes out of scope.
    Script s(std::move(keys));
    tool();
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
  static bool shows(const std::string& snapshot, const std::string& utf8) {
    return snapshot.find(utf8) != std::string::npos;
  }
};

TEST_F(ToolFormsTest, PriceChangeRefusesAZeroStepThenRunsWithCounts) {
  // Percent 10; the step 0 keeps the cursor in its field (Enter twice does
  // not reach the range); 0.05 is taken; to "ZZZ"; F1; ESC leaves.
  auto snaps = run(articles::price_change_tool,
                   typed("10") + std::vector<int>{ENTER} + typed("0") + std::vector<int>{ENTER, ENTER} +
                       std::vector<int>{F1, SNAP} + typed("0.05") +
                       std::vector<int>{ENTER, ENTER} + typed("ZZZ") + std::vector<int>{F1, SNAP, ESC});
  // ASSERT ends the test when a snapshot is missing; the indexing below would otherwise read past
  // the end of the vector.
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(shows(snaps[0], "Artikel  -  Preisänderung"));
  EXPECT_FALSE(shows(snaps[0], "Geändert:"));  // F1 refused while the step is 0
  EXPECT_TRUE(shows(snaps[0], "Die Rundung muß mindestens 0.01 betragen !")) << snaps[0];
  EXPECT_FALSE(shows(snaps[1], "Die Rundung muß"));
  EXPECT_TRUE(shows(snaps[1], "Geändert:      2   Übersprungen:      1   Fehler:      0")) << snaps[1];
  // 10.00 × 1.10 = 11.00. The LOHN article still has its 30.00, so it is the one counted as
  // skipped.
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_NETTO), 11.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "300", A::EK_NETTO), 30.0);
}

TEST_F(ToolFormsTest, EscapeDuringTheRunAsksAndNoGoesOn) {
  // Keys waiting when the run starts: ESC "N" lets it go on, ESC "J" ends
  // it after the next record.
  auto snaps = run(articles::average_price_tool,
                   std::vector<int>{ENTER} + typed("ZZZ") + std::vector<int>{ENTER} + typed("LOHN") +
                       std::vector<int>{F1, ESC, 'N', ENTER, SNAP, ESC});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "Geändert:      1")) << snaps[0];
  EXPECT_DOUBLE_EQ(article_number("00001", "300", A::EK_DURCHSCHNITT), 30.0);

  article("00001", "400", "Noch Arbeit", "LOHN", 40.0);
  // Without the LOHN entry the run begins at article 100, which gets its 10.00; the J stops it
  // before article 200, whose average stays 0.
  snaps = run(articles::average_price_tool, std::vector<int>{ENTER} + typed("ZZZ") + std::vector<int>{F1, ESC, 'J', ENTER, SNAP, ESC});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "Geändert:      1   Übersprungen:      0")) << snaps[0];
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_DURCHSCHNITT), 10.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "200", A::EK_DURCHSCHNITT), 0.0);
  EXPECT_EQ(check_file_set(), 0);
}

TEST_F(ToolFormsTest, SupplierChangeAsksAndRefusesAMissingSupplier) {
  // Three attempts in one visit to the form: supplier 00009 is refused, 00002 is answered with N,
  // and the next F1 with J. Both the refusal and the N have to return to the form with its entries
  // kept, or the later keys would land in the wrong place.
  auto snaps = run(articles::supplier_change_tool,
                   std::vector<int>{ENTER} + typed("ZZZ") + std::vector<int>{ENTER, ENTER} + typed("00009") +
                       std::vector<int>{F1, SNAP, ENTER, F2} + typed("00002") +
                       std::vector<int>{ENTER, F1, SNAP, 'N', ENTER, F1, 'J', ENTER, SNAP, ESC});
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_TRUE(shows(snaps[0], "Lieferant nicht vorhanden !")) << snaps[0];
  EXPECT_TRUE(shows(snaps[1], "Artikel zum neuen Lieferanten verschieben (J/N) ?")) << snaps[1];
  EXPECT_TRUE(shows(snaps[1], "Zweiter Lieferant"));
  // All three articles of the set-up are counted, so the N before had moved none of them.
  EXPECT_TRUE(shows(snaps[2], "Geändert:      3")) << snaps[2];
  // The supplier is part of the key: a moved article is gone under 00001 and is read under 00002.
  EXPECT_EQ(read_article("00001", "100"), ERR_NOT_FOUND);
  EXPECT_EQ(read_article("00002", "300"), 0);
}

TEST_F(ToolFormsTest, GroupBuildMenuRunsAndLeaves) {
  // The rewrite stores the whole record, so the article is read first and only its discount group
  // changes.
  ASSERT_EQ(read_article("00001", "100"), 0);
  set_text(F_AARTIKEL, A::RABATTGRUPPE, "R1");
  ASSERT_EQ(rewrite_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  auto snaps = run(articles::build_discount_groups_tool, std::vector<int>{ENTER, SNAP, ESC});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "R1    Material")) << snaps[0];
  EXPECT_TRUE(shows(snaps[0], "Geändert:      1"));
  // One article with a group code makes one record; the two articles without a code add none.
  EXPECT_EQ(count(F_RABATT), 1);
}

TEST_F(ToolFormsTest, AssignProductGroupWithTheWindowForm) {
  auto snaps = run(articles::assign_product_group_tool,
                   std::vector<int>{ENTER} + typed("200") + std::vector<int>{ENTER} + typed("W5") +
                       std::vector<int>{F1, SNAP, ESC});
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(shows(snaps[0], "Warengruppen zuordnen"));
  // The upper end belongs to the range: 100 and 200 are changed, 300 keeps its empty group.
  EXPECT_TRUE(shows(snaps[0], "Geändert:      2")) << snaps[0];
  EXPECT_EQ(article_field("00001", "200", A::WARENGRUPPE), "W5");
  EXPECT_EQ(article_field("00001", "300", A::WARENGRUPPE), "");
}

TEST_F(ToolFormsTest, JumboReplacementRowFilledFromTheOldNumber) {
  clear_record(F_AJUMBO);
  set_text(F_AJUMBO, slots::ajumbo::NUMMER, "J1");
  set_text(F_AJUMBO, slots::ajumbo::TEXT, "Bad komplett");
  // The row starts with supplier 00002 while the form will propose 00001, so a replaced supplier
  // can be told from a kept one.
  set_text(F_AJUMBO, slots::ajumbo::ARTIKEL01, "X");
  set_text(F_AJUMBO, slots::ajumbo::LIEFERANT01, "00002");
  ASSERT_EQ(add_record(F_AJUMBO, record_of(F_AJUMBO)), 0);
  auto snaps = run(articles::jumbo_replace_tool,
                   std::vector<int>{ENTER} + typed("ZZZ") + std::vector<int>{ENTER, ENTER} + typed("X") +
                       std::vector<int>{ENTER, SNAP, F2} + typed("Y") + std::vector<int>{ENTER, F1, SNAP, ESC});
  ASSERT_EQ(snaps.size(), 2u);
  // The typed old number fills the new one and the current supplier with its name.
  EXPECT_TRUE(shows(row_of(snaps[0], 9), "  1.   X                 ►X              ◄ 00001 Erster Lieferant")) << snaps[0];
  // The number is shown 18 columns wide: two characters and 16 blanks.
  EXPECT_TRUE(shows(snaps[1], "  J1" + std::string(16, ' ') + "Bad komplett")) << snaps[1];
  EXPECT_TRUE(shows(snaps[1], "Geändert:      1"));
  // The row is fetched again so that the checks below look at what was stored. The old number
  // alone picked it, although its supplier was not the proposed one.
  ASSERT_EQ(find(F_AJUMBO, {{slots::ajumbo::NUMMER, "J1"}}), 0);
  EXPECT_EQ(get_trimmed(F_AJUMBO, slots::ajumbo::ARTIKEL01), "Y");
  EXPECT_EQ(get_trimmed(F_AJUMBO, slots::ajumbo::LIEFERANT01), "00001");
}

}  // namespace
}  // namespace articles_test
