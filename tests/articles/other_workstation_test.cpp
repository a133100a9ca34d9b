// An article another workstation holds does not end a batch run: it is
// counted as failed and the run goes on with the next one.
#include "../masterfiles/other_instance.h"
#include "articles_fixture.h"

namespace articles_test {
namespace {

using masterfiles_test::OtherInstance;

class OtherWorkstationTest : public ArticlesTest {};

// Step 1 there: article 00001/200 read under lock mode 2 and kept; 2: released.
int hold_article(int step) {
  if (step == 2) return set_lock_mode(0);
  (void)set_lock_mode(2);
  std::string key_supplier = "00001", nr = pad("200", 15);
  uint8_t out[WORK_RECORD_SIZE];
  return read_by_fields(F_AARTIKEL, 1, {{A::LIEFERANT, key_supplier.data()}, {A::ARTIKELNR, nr.data()}}, out);
}

TEST_F(OtherWorkstationTest, AHeldArticleIsCountedAndPassedBy) {
  for (const char* nr : {"100", "200", "300"}) article("00001", nr, "Artikel", "", 10.0);
  ASSERT_EQ(close_file_set(), 0);
  OtherInstance other(hold_article);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  ASSERT_EQ(other.run(1), 0);

  std::vector<int> errors;
  articles::RunControl c;
  c.failure = [&](int error, int, long) { errors.push_back(error); };
  articles::KindFilterEntries e;
  e.to = std::string(15, 'Z');
  articles::RunCounts counts = articles::set_average_to_purchase_price(e, c);
  EXPECT_EQ(counts.changed, 2);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_EQ(errors, std::vector<int>{ERR_LOCKED});
  EXPECT_DOUBLE_EQ(article_number("00001", "100", A::EK_DURCHSCHNITT), 10.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "200", A::EK_DURCHSCHNITT), 0.0);
  EXPECT_DOUBLE_EQ(article_number("00001", "300", A::EK_DURCHSCHNITT), 10.0);

  ASSERT_EQ(other.run(2), 0);
  EXPECT_EQ(articles::set_average_to_purchase_price(e, c).changed, 3);
  EXPECT_EQ(other.finish(), 0);
}

}  // namespace
}  // namespace articles_test
