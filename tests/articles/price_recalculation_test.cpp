// Purchase and sale prices recalculated from the supplier's prices, the
// discount groups and the company markups.
#include "articles_fixture.h"
#include "calc/article_recalculation.h"

namespace articles_test {
namespace {

namespace R = slots::rabatt;

class RecalculationTest : public ArticlesTest {
 protected:
  void SetUp() override {
    ArticlesTest::SetUp();
    const double markups[4] = {10, 20, 0, 0};
    for (int i = 0; i < 4; ++i) set_double(F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i, markups[i]);
    set_double(F_APARAMS, slots::aparams::MATERIALKOSTEN, 0);
  }
  static void group(const std::string& code, std::initializer_list<std::pair<int, double>> numbers, char letter = ' ') {
    clear_record(F_RABATT);
    set_text(F_RABATT, R::LIEFERANT, "00001");
    set_text(F_RABATT, R::RABATTGRUPPE, code);
    set_text(F_RABATT, R::KENNZEICHEN, std::string(1, letter));
    for (const auto& [slot, v] : numbers) set_double(F_RABATT, slot, v);
    ASSERT_EQ(add_record(F_RABATT, record_of(F_RABATT)), 0);
  }
  // An article in the working record only.
  static void prices(double list, double net_price, double third, const std::string& group_code = "",
                     double net = 0) {
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, A::LIEFERANT, "00001");
    set_text(F_AARTIKEL, A::ARTIKELNR, "12345");
    set_text(F_AARTIKEL, A::RABATTGRUPPE, group_code);
    set_double(F_AARTIKEL, A::LISTENPREIS, list);
    set_double(F_AARTIKEL, A::NETTOPREIS, net_price);
    set_double(F_AARTIKEL, A::PREIS3, third);
    set_double(F_AARTIKEL, A::EK_NETTO, net);
  }
  static double net() { return get_double(F_AARTIKEL, A::EK_NETTO); }
};

TEST_F(RecalculationTest, PurchasePriceByGroupRules) {
  // Only a list price, a group without discounts: the list price.
  group("G0", {});
  prices(100, 0, 0, "G0");
  ASSERT_EQ(calc::recalculate_article_prices(0, 0.01), 0);
  EXPECT_DOUBLE_EQ(net(), 100.0);
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, A::VK1), 110.0);
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, A::VK2), 120.0);
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, A::VK4), 100.0);  // no markup: the list price

  // A multiplier of 0.85 is used as it is, one of 85 as 0.85.
  group("M1", {{R::MULTIPLIKATOR, 0.85}});
  group("M2", {{R::MULTIPLIKATOR, 85}});
  for (const char* g : {"M1", "M2"}) {
    prices(100, 0, 0, g);
    ASSERT_EQ(calc::recalculate_article_prices(0, 0.01), 0);
    EXPECT_DOUBLE_EQ(net(), 85.0) << g;
  }

  // Without a group: the net price; a percent change on top, then the step.
  prices(100, 50, 0);
  ASSERT_EQ(calc::recalculate_article_prices(10, 0.5), 0);
  EXPECT_DOUBLE_EQ(net(), 55.0);
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, A::VK1), 60.5);

  // The general factor of group "000 " on the net price.
  group("000", {{R::MULTIPLIKATOR, 90}});
  prices(0, 50, 0);
  ASSERT_EQ(calc::recalculate_article_prices(0, 0.01), 0);
  EXPECT_DOUBLE_EQ(net(), 45.0);
}

TEST_F(RecalculationTest, AllPricesZeroKeepTheSalePricesUnlessChanged) {
  prices(0, 0, 0);
  set_double(F_AARTIKEL, A::VK1, 12.0);
  ASSERT_EQ(calc::recalculate_article_prices(0, 0.01), 0);
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, A::VK1), 12.0);
  ASSERT_EQ(calc::recalculate_article_prices(50, 0.01), 0);
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, A::VK1), 18.0);
}

}  // namespace
}  // namespace articles_test
