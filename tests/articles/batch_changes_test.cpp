// The batch changes over articles and Jumbos, run without their forms.
#include "articles_fixture.h"

namespace articles_test {
namespace {

using articles::RunCounts;

void expect_counts(const RunCounts& c, long changed, long skipped, long failed) {
  EXPECT_EQ(c.changed, changed);
  EXPECT_EQ(c.skipped, skipped);
  EXPECT_EQ(c.failed, failed);
}

// Three articles of the current supplier, one of each kind that matters, and one of another
// supplier that has to stay as it is.
class PriceChangeTest : public ArticlesTest {
 protected:
  void SetUp() override {
    ArticlesTest::SetUp();
    // With the four markups and the material costs at 0, the sales price equals the purchase price
    // and can be checked without further arithmetic.
    for (int i = 0; i < 4; ++i) set_double(F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i, 0);
    set_double(F_APARAMS, slots::aparams::MATERIALKOSTEN, 0);
    article("00001", "100", "Material", "", 10.0);
    article("00001", "200", "Leistung", "LEIS", 20.0);
    article("00001", "300", "Arbeit", "LOHN", 30.0);
    article("00002", "150", "Anderer Lieferant", "", 40.0);
  }
  static articles::PriceChangeEntries ten_percent() {
    articles::PriceChangeEntries e;
    e.percent = 10;
    // Fifteen Z, the full width of an article number, sort behind all numbers used here; `from`
    // keeps its default, so the range is open at both ends.
    e.to = std::string(15, 'Z');
    return e;
  }
};

TEST_F(PriceChangeTest, TouchesArticlesAndServicesOfTheSupplierButNotLabour) {
  RunCounts c = articles::change_article_prices(ten_percent(), quiet());
  // 100 and 200 change and the labour article 300 is skipped. The other supplier's article appears
  // in no count.
  expect_counts(c, 2, 1, 0);
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_NETTO), 11.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::VK1), 11.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "200", A::EK_NETTO), 22.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "300", A::EK_NETTO), 30.0);
  EXPECT_DOUBLE_EQ(article_number("00002", "150", A::EK_NETTO), 40.0);
}

TEST_F(PriceChangeTest, RangeEdgesAndRefusedStep) {
  articles::PriceChangeEntries blank_to = ten_percent();
  // A blank upper end is not an open one: the range is empty and nothing is even counted as
  // skipped.
  blank_to.to = std::string(15, ' ');
  expect_counts(articles::change_article_prices(blank_to, quiet()), 0, 0, 0);

  articles::PriceChangeEntries below = ten_percent();
  // A range whose start lies behind its end is empty as well.
  below.from = pad("300", 15);
  below.to = pad("100", 15);
  expect_counts(articles::change_article_prices(below, quiet()), 0, 0, 0);

  articles::PriceChangeEntries no_step = ten_percent();
  // A rounding step of 0 is refused by the run itself, not only by the check a form would use.
  no_step.step = 0.0;
  EXPECT_FALSE(articles::rounding_step_valid(0.0));
  EXPECT_TRUE(articles::rounding_step_valid(0.01));
  expect_counts(articles::change_article_prices(no_step, quiet()), 0, 0, 0);
  // None of the three runs above has touched the price.
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_NETTO), 10.0);

  // A discount group filter takes only that group, whatever the kind.
  ASSERT_EQ(read_article("00001", "300"), 0);
  // Changes one field of the record just read and writes it back; read_article has to come
  // directly before.
  set_text(F_AARTIKEL, A::RABATTGRUPPE, "R1");
  ASSERT_EQ(rewrite_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  articles::PriceChangeEntries group = ten_percent();
  group.group = pad("R1", 4);
  // 30.00 plus 10 % is 33.00, already a multiple of 0.5, so rounding leaves it alone.
  group.step = 0.5;
  // The labour article is now the one changed, and the two without the group are skipped.
  expect_counts(articles::change_article_prices(group, quiet()), 1, 2, 0);
  EXPECT_DOUBLE_EQ(article_number("00001", "300", A::EK_NETTO), 33.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_NETTO), 10.0);
}

// Without a kind, articles and services take their purchase price as average and labour is
// skipped. With "LOHN" it is the other way round, so 300 goes from 0 to 30.
TEST_F(PriceChangeTest, AverageTakesThePurchasePriceByKind) {
  articles::KindFilterEntries e;
  e.to = std::string(15, 'Z');
  expect_counts(articles::set_average_to_purchase_price(e, quiet()), 2, 1, 0);
  EXPECT_DOUBLE_EQ(article_number("00001", "200", A::EK_DURCHSCHNITT), 20.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "300", A::EK_DURCHSCHNITT), 0.0);
  e.kind = "LOHN";
  expect_counts(articles::set_average_to_purchase_price(e, quiet()), 1, 2, 0);
  EXPECT_DOUBLE_EQ(article_number("00001", "300", A::EK_DURCHSCHNITT), 30.0);
}

TEST_F(PriceChangeTest, EscapeMidRunKeepsWhatWasDone) {
  int asked = 0;
  articles::RunControl stop_after_first;
  // Answers yes to the first question only. One article is changed by then, which shows that the
  // run asks after an article and not before it.
  stop_after_first.stop = [&] { return ++asked == 1; };
  RunCounts c = articles::change_article_prices(ten_percent(), stop_after_first);
  expect_counts(c, 1, 0, 0);
  // Flushed so that the file check below sees what the broken-off run has written.
  ASSERT_EQ(flush_disk_buffers(), 0);
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_NETTO), 11.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "200", A::EK_NETTO), 20.0);
  EXPECT_EQ(check_file_set(), 0);
}

// A1 has an additional text and A2 has none, so each run covers both cases; only A2 has a kind,
// for the filter test.
class SupplierChangeTest : public ArticlesTest {
 protected:
  void SetUp() override {
    ArticlesTest::SetUp();
    article("00001", "A1", "Rohr");
    article("00001", "A2", "Muffe", "SOND");
    text("00001", "A1", pad("Zusatztext Rohr", 50));
  }
  // Copies with 'J' and moves with 'N'; the range covers all articles of the current supplier.
  static articles::SupplierChangeEntries to_second(char copy) {
    articles::SupplierChangeEntries e;
    e.to = std::string(15, 'Z');
    e.supplier = "00002";
    e.copy = copy;
    return e;
  }
};

// After copying, both articles exist under both suppliers, and the additional text has been
// doubled along with A1.
TEST_F(SupplierChangeTest, CopyKeepsArticleAndTextUnderBoth) {
  expect_counts(articles::change_article_supplier(to_second('J'), quiet(), {}), 2, 0, 0);
  for (const char* s : {"00001", "00002"}) {
    EXPECT_EQ(article_field(s, "A1", A::TEXT1), "Rohr") << s;
    EXPECT_EQ(read_article(s, "A2"), 0) << s;
    EXPECT_EQ(text_of(s, "A1"), pad("Zusatztext Rohr", 50)) << s;
  }
}

TEST_F(SupplierChangeTest, MoveLeavesThemOnlyUnderTheNewSupplier) {
  articles::SupplierChangeEntries e = to_second('N');
  // A kind of four blanks means no filter, so A1 without a kind and A2 with one both move.
  e.kind = "    ";
  expect_counts(articles::change_article_supplier(e, quiet(), {}), 2, 0, 0);
  EXPECT_EQ(read_article("00001", "A1"), ERR_NOT_FOUND);
  // The text must leave the old key together with the article, or it would remain without an
  // owner.
  EXPECT_EQ(text_of("00001", "A1"), "");
  EXPECT_EQ(article_field("00002", "A1", A::LIEFERANT), "00002");
  EXPECT_EQ(text_of("00002", "A1"), pad("Zusatztext Rohr", 50));
  EXPECT_EQ(check_file_set(), 0);
}

// A1 exists on both sides with different texts. The run skips it, tells it once through the
// callback and changes neither article nor text on either side, while A2 still moves.
TEST_F(SupplierChangeTest, AnArticleTheNewSupplierHasStaysWithItsText) {
  article("00002", "A1", "Schon da");
  text("00002", "A1", pad("alter Text", 50));
  int told = 0;
  RunCounts c = articles::change_article_supplier(to_second('N'), quiet(), [&] { ++told; });
  expect_counts(c, 1, 1, 0);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(article_field("00001", "A1", A::TEXT1), "Rohr");
  EXPECT_EQ(text_of("00001", "A1"), pad("Zusatztext Rohr", 50));
  EXPECT_EQ(article_field("00002", "A1", A::TEXT1), "Schon da");
  EXPECT_EQ(text_of("00002", "A1"), pad("alter Text", 50));
  EXPECT_EQ(read_article("00001", "A2"), ERR_NOT_FOUND);  // the other one moved
}

// Both reasons are checked twice: by the code the refusal check returns, and by a run that changes
// nothing although it was started anyway.
TEST_F(SupplierChangeTest, RefusedWithoutSupplierOrToTheCurrentOne) {
  articles::SupplierChangeEntries missing = to_second('N');
  missing.supplier = "00009";
  EXPECT_EQ(articles::supplier_change_refusal(missing), articles::SUPPLIER_MISSING);
  articles::SupplierChangeEntries same = to_second('N');
  same.supplier = "00001";
  EXPECT_EQ(articles::supplier_change_refusal(same), articles::SUPPLIER_IS_CURRENT);
  expect_counts(articles::change_article_supplier(same, quiet(), {}), 0, 0, 0);
  expect_counts(articles::change_article_supplier(missing, quiet(), {}), 0, 0, 0);
  // Still the two articles of the setup, so no copy was written before the refusal.
  EXPECT_EQ(count(F_AARTIKEL), 2);
  EXPECT_EQ(articles::supplier_change_refusal(to_second('J')), 0);
  // Copying to the current supplier is refused just like moving.
  same.copy = 'J';
  EXPECT_EQ(articles::supplier_change_refusal(same), articles::SUPPLIER_IS_CURRENT);
}

TEST_F(SupplierChangeTest, KindFilterAndEscapeBetweenArticles) {
  articles::SupplierChangeEntries e = to_second('N');
  e.kind = "SOND";
  // Only A2 has the kind asked for; A1 is counted as skipped and stays.
  expect_counts(articles::change_article_supplier(e, quiet(), {}), 1, 1, 0);
  EXPECT_EQ(read_article("00002", "A2"), 0);
  EXPECT_EQ(read_article("00001", "A1"), 0);

  articles::RunControl stop;
  // Answers yes every time. A1 is still moved completely, with its text, before the stop takes
  // effect, and A3 is left where it was.
  stop.stop = [] { return true; };
  article("00001", "A3", "Bogen");
  expect_counts(articles::change_article_supplier(to_second('N'), stop, {}), 1, 0, 0);
  EXPECT_EQ(read_article("00002", "A1"), 0);
  EXPECT_EQ(text_of("00002", "A1"), pad("Zusatztext Rohr", 50));
  EXPECT_EQ(read_article("00001", "A3"), 0);
  EXPECT_EQ(check_file_set(), 0);
}

class JumboReplaceTest : public ArticlesTest {
 protected:
  // Stores a Jumbo whose components all come from supplier 00001. Article slots lie two apart and
  // supplier slots one apart: component 2 uses ARTIKEL01 + 4 and LIEFERANT01 + 2.
  static void jumbo(const std::string& nr, const std::string& matchcode, std::initializer_list<std::string> parts) {
    clear_record(F_AJUMBO);
    set_text(F_AJUMBO, slots::ajumbo::NUMMER, nr);
    set_text(F_AJUMBO, slots::ajumbo::MATCHCODE, matchcode);
    int c = 0;
    for (const std::string& p : parts) {
      set_text(F_AJUMBO, slots::ajumbo::ARTIKEL01 + 2 * c, p);
      set_text(F_AJUMBO, slots::ajumbo::LIEFERANT01 + c, "00001");
      ++c;
    }
    ASSERT_EQ(add_record(F_AJUMBO, record_of(F_AJUMBO)), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }
  // Reads an article number by default; for the supplier of a component, pass LIEFERANT01 with a
  // step of 1.
  static std::string component(const std::string& nr, int c, int slot_base = slots::ajumbo::ARTIKEL01, int step = 2) {
    EXPECT_EQ(find(F_AJUMBO, {{slots::ajumbo::NUMMER, nr}}), 0);
    return get_trimmed(F_AJUMBO, slot_base + step * c);
  }
  // Builds the replacement rows in the order given, each with 00002 as the new supplier. Rows not
  // named keep their defaults.
  static articles::JumboReplacementEntries rows(std::initializer_list<std::pair<std::string, std::string>> r) {
    articles::JumboReplacementEntries e;
    e.to = std::string(14, 'Z');
    int i = 0;
    for (const auto& [old_nr, new_nr] : r) {
      e.rows[i].old_number = pad(old_nr, 15);
      e.rows[i].new_number = pad(new_nr, 15);
      e.rows[i].supplier = "00002";
      ++i;
    }
    return e;
  }
};

// Each component runs through the rows from top to bottom and carries its new number along: X
// becomes Y in the first row and Z in the second. W matches no row and keeps its supplier too.
TEST_F(JumboReplaceTest, RowsApplyInOrderWithinEachComponent) {
  jumbo("J1", "BAD", {"X", "W", "X"});
  expect_counts(articles::replace_jumbo_components(rows({{"X", "Y"}, {"Y", "Z"}}), quiet()), 1, 0, 0);
  EXPECT_EQ(component("J1", 0), "Z");
  EXPECT_EQ(component("J1", 1), "W");
  EXPECT_EQ(component("J1", 2), "Z");
  EXPECT_EQ(component("J1", 0, slots::ajumbo::LIEFERANT01, 1), "00002");
  EXPECT_EQ(component("J1", 1, slots::ajumbo::LIEFERANT01, 1), "00001");

  jumbo("J2", "BAD", {"X"});
  // With the rows turned round, the Y row is past when X becomes Y, so the component stays at Y.
  articles::JumboReplacementEntries reverse = rows({{"Y", "Z"}, {"X", "Y"}});
  // Starting at J2 keeps J1 out of the counts.
  reverse.from = pad("J2", 14);
  expect_counts(articles::replace_jumbo_components(reverse, quiet()), 1, 0, 0);
  EXPECT_EQ(component("J2", 0), "Y");
}

TEST_F(JumboReplaceTest, BlankOldNumberAndFilter) {
  jumbo("J1", "BAD", {"X"});
  jumbo("J2", "KUECHE", {"X"});
  // A row with no old number must not fill the empty slots.
  articles::JumboReplacementEntries e = rows({{"", "NEU"}, {"Q", "R"}});
  expect_counts(articles::replace_jumbo_components(e, quiet()), 0, 2, 0);  // rewritten unchanged
  EXPECT_EQ(component("J1", 1), "");
  EXPECT_EQ(component("J1", 0), "X");

  articles::JumboReplacementEntries filtered = rows({{"X", "Y"}});
  filtered.filter = pad("KU", 15);
  // Only the first two characters are compared: "KU" takes KUECHE, and BAD is skipped.
  filtered.filter_length = 2;
  expect_counts(articles::replace_jumbo_components(filtered, quiet()), 1, 1, 0);
  EXPECT_EQ(component("J1", 0), "X");
  EXPECT_EQ(component("J2", 0), "Y");
}

// Both ends of the range belong to it: from J2 to J2 changes exactly one Jumbo, and J3 keeps its
// matchcode.
TEST_F(JumboReplaceTest, JumboMatchcodesOverARange) {
  jumbo("J1", "ALT", {"X"});
  jumbo("J2", "ALT", {"X"});
  jumbo("J3", "ALT", {"X"});
  articles::JumboMatchcodeEntries e;
  e.from = pad("J2", 14);
  e.to = pad("J2", 14);
  e.matchcode = pad("NEU", 15);
  expect_counts(articles::change_jumbo_matchcodes(e, quiet()), 1, 0, 0);
  ASSERT_EQ(find(F_AJUMBO, {{slots::ajumbo::NUMMER, "J2"}}), 0);
  EXPECT_EQ(get_trimmed(F_AJUMBO, slots::ajumbo::MATCHCODE), "NEU");
  ASSERT_EQ(find(F_AJUMBO, {{slots::ajumbo::NUMMER, "J3"}}), 0);
  EXPECT_EQ(get_trimmed(F_AJUMBO, slots::ajumbo::MATCHCODE), "ALT");
}

}  // namespace
}  // namespace articles_test

#include "support/refused_commit.h"

namespace articles_test {
namespace {

// When the commit is refused, the two articles already changed move from changed to failed, while
// the skipped labour article stays skipped. The failure callback comes once for the whole commit,
// not once per record.
TEST_F(PriceChangeTest, ARefusedCommitCountsItsRecordsAsFailedAndTellsIt) {
  long lost = 0;
  int errors = 0;
  articles::RunControl c;
  c.failure = [&](int, int file, long n) {
    ++errors;
    // A negative file number marks the report that carries the number of lost records.
    if (file < 0) lost += n;
  };
  articles::RunCounts counts;
  {
    // The block ends the refusal before the price is read back, which must still be the old 10.00.
    testenv::RefusedCommits refused;
    counts = articles::change_article_prices(ten_percent(), c);
  }
  expect_counts(counts, 0, 1, 2);
  EXPECT_EQ(lost, 2);
  EXPECT_EQ(errors, 1);
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_NETTO), 10.0);
}

}  // namespace
}  // namespace articles_test
