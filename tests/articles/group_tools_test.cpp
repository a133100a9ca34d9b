// Discount and product groups built from the articles, groups and
// matchcodes written into a range.
#include "articles_fixture.h"

namespace articles_test {
namespace {

// Runs the group and matchcode tools over a small set of articles and checks both the returned
// counts and the records on file afterwards. SetUp writes the same five articles before each test;
// four belong to supplier 00001, and the one of 00002 shows that a run leaves other suppliers
// alone. Within a test the same entries object goes through several runs, so a field that is not
// set again keeps its value from the run before, and later runs work on what earlier ones stored.
class GroupToolsTest : public ArticlesTest {
 protected:
  void SetUp() override {
    ArticlesTest::SetUp();
    // B200 is written before A100 on purpose: a group named after the first record written would
    // be called "Zweiter Artikel", one named in the order of the article numbers "Erster Artikel".
    article("00001", "B200", "Zweiter Artikel", "", 0, {{A::RABATTGRUPPE, "R1"}, {A::WARENGRUPPE, "W1"}});
    article("00001", "A100", "Erster Artikel", "", 0, {{A::RABATTGRUPPE, "R1"}, {A::WARENGRUPPE, "W1"}});
    article("00001", "C300", "Dritter Artikel", "", 0, {{A::RABATTGRUPPE, "R2"}});
    // Without any group, this article must not lead to a group with a blank code.
    article("00001", "D400", "Ohne Gruppen");
    article("00002", "A100", "Anderer Lieferant", "", 0, {{A::RABATTGRUPPE, "R9"}});
  }
  static std::string group_name(int file, int code_slot, int supplier_slot, int name_slot, const std::string& code) {
    if (find(file, {{supplier_slot, "00001"}, {code_slot, code}}) != 0) return "<none>";
    return get_trimmed(file, name_slot);
  }
  static std::string discount_name(const std::string& code) {
    return group_name(F_RABATT, slots::rabatt::RABATTGRUPPE, slots::rabatt::LIEFERANT, slots::rabatt::TEXT, code);
  }
};

TEST_F(GroupToolsTest, BuildNamesEachGroupAfterItsFirstArticleOnce) {
  articles::RunCounts c = articles::build_discount_groups(quiet());
  EXPECT_EQ(c.changed, 2);  // R1 and R2
  EXPECT_EQ(count(F_RABATT), 2);
  EXPECT_EQ(discount_name("R1"), "Erster Artikel");
  EXPECT_EQ(discount_name("R2"), "Dritter Artikel");
  // This looks under supplier 00001 only; that R9 was not added under 00002 either follows from
  // the count of 2 above.
  EXPECT_EQ(discount_name("R9"), "<none>");

  // A name changed by hand survives the second run, which adds nothing.
  ASSERT_EQ(find(F_RABATT, {{slots::rabatt::LIEFERANT, "00001"}, {slots::rabatt::RABATTGRUPPE, "R1"}}), 0);
  // Changes the working record that the find above has loaded, so the find has to come first.
  set_text(F_RABATT, slots::rabatt::TEXT, "Von Hand");
  ASSERT_EQ(rewrite_record(F_RABATT, record_of(F_RABATT)), 0);
  c = articles::build_discount_groups(quiet());
  EXPECT_EQ(c.changed, 0);
  EXPECT_EQ(c.failed, 0);
  EXPECT_EQ(count(F_RABATT), 2);
  EXPECT_EQ(discount_name("R1"), "Von Hand");

  c = articles::build_product_groups(quiet());
  // A100 and B200 share W1, and C300 and D400 have no product group, which leaves one group to
  // add.
  EXPECT_EQ(c.changed, 1);
  EXPECT_EQ(group_name(F_WGRUPPE, slots::wgruppe::WARENGRUPPE, slots::wgruppe::LIEFERANT, slots::wgruppe::NAME, "W1"),
            "Erster Artikel");
}

TEST_F(GroupToolsTest, AssignWritesOrClearsTheGroupOfTheRange) {
  articles::GroupAssignmentEntries e;
  e.from = pad("A100", 15);
  e.to = pad("B200", 15);
  e.group = pad("W7", 4);
  // Both ends belong to the range: A100 and B200 are changed, C300 is not.
  EXPECT_EQ(articles::assign_product_group(e, quiet()).changed, 2);
  EXPECT_EQ(article_field("00001", "A100", A::WARENGRUPPE), "W7");
  EXPECT_EQ(article_field("00001", "B200", A::WARENGRUPPE), "W7");
  EXPECT_EQ(article_field("00001", "C300", A::WARENGRUPPE), "");

  // A blank group clears the field. "from" is still A100, so the range now takes in all four
  // articles of the supplier.
  e.group = std::string(4, ' ');
  e.to = std::string(15, 'Z');
  // C300 and D400 had no product group before and are counted all the same.
  EXPECT_EQ(articles::assign_product_group(e, quiet()).changed, 4);
  for (const char* nr : {"A100", "B200", "C300", "D400"}) EXPECT_EQ(article_field("00001", nr, A::WARENGRUPPE), "") << nr;

  e.group = pad("RX", 4);
  e.from = pad("C300", 15);
  // "to" is still all Z, so the range holds C300 and D400.
  EXPECT_EQ(articles::assign_discount_group(e, quiet()).changed, 2);
  EXPECT_EQ(article_field("00001", "C300", A::RABATTGRUPPE), "RX");
  EXPECT_EQ(article_field("00001", "B200", A::RABATTGRUPPE), "R1");
  EXPECT_EQ(article_field("00002", "A100", A::RABATTGRUPPE), "R9");

  // "to" below "from", and a "from" beyond the supplier's last article.
  e.from = pad("C300", 15);
  e.to = pad("B200", 15);
  EXPECT_EQ(articles::assign_discount_group(e, quiet()).changed, 0);
  // "ZZZ" filled with blanks sorts below fifteen Z, so this range is in order but has no article
  // in it.
  e.from = pad("ZZZ", 15);
  e.to = std::string(15, 'Z');
  EXPECT_EQ(articles::assign_discount_group(e, quiet()).changed, 0);
}

TEST_F(GroupToolsTest, KeywordSpansTheTwoTextsOnlyWhenTextOneIsFull) {
  article("00001", "K1", std::string(46, 'x') + "Kupf", "", 0, {{A::TEXT2, "errohr"}});   // 50 characters
  article("00001", "K2", "Kupf", "", 0, {{A::TEXT2, "errohr"}});                         // blanks between
  article("00001", "K3", "Ein Kupferrohr");
  articles::KeywordMatchcodeEntries e;
  // "K" to "K9" covers K1 to K3 and leaves out the articles from SetUp.
  e.from = pad("K", 15);
  e.to = pad("K9", 15);
  e.keyword = pad("Kupferrohr", 50);
  e.matchcode = pad("KUPFER", 15);
  articles::RunCounts c = articles::set_matchcode_by_keyword(e, quiet());
  EXPECT_EQ(c.changed, 2);
  // K2 is the one skipped: its first text is filled with blanks after "Kupf", so the word is
  // broken where the second text begins.
  EXPECT_EQ(c.skipped, 1);
  EXPECT_EQ(article_field("00001", "K1", A::MATCHCODE), "KUPFER");
  EXPECT_EQ(article_field("00001", "K2", A::MATCHCODE), "");
  EXPECT_EQ(article_field("00001", "K3", A::MATCHCODE), "KUPFER");

  // Case counts; without a keyword every article of the range is taken.
  e.keyword = pad("kupferrohr", 50);
  EXPECT_EQ(articles::set_matchcode_by_keyword(e, quiet()).changed, 0);
  e.keyword = std::string(50, ' ');
  e.matchcode = pad("ALLE", 15);
  EXPECT_EQ(articles::set_matchcode_by_keyword(e, quiet()).changed, 3);
}

TEST_F(GroupToolsTest, ArticleMatchcodesByKindThenForAll) {
  article("00001", "E500", "Lohn", "LOHN");
  articles::ArticleMatchcodeEntries e;
  // Only the upper end is set; "from" stays as the entries object starts out.
  e.to = std::string(15, 'Z');
  e.kind = "LOHN";
  e.matchcode = pad("ARBEIT", 15);
  EXPECT_EQ(articles::change_article_matchcodes(e, quiet()).changed, 1);
  EXPECT_EQ(article_field("00001", "E500", A::MATCHCODE), "ARBEIT");
  EXPECT_EQ(article_field("00001", "A100", A::MATCHCODE), "");
  e.kind = std::string(4, ' ');
  e.matchcode = pad("ALLE", 15);
  // A blank kind takes A100 to D400 and also E500, whose "ARBEIT" from the first run is
  // overwritten.
  EXPECT_EQ(articles::change_article_matchcodes(e, quiet()).changed, 5);
  EXPECT_EQ(article_field("00002", "A100", A::MATCHCODE), "");
}

}  // namespace
}  // namespace articles_test
