// Sale prices of articles: the discount group's markups before the
// company's, labour items from the cost rate, rounding to cents, and the
// same through the article form.
#include "editor_fixture.h"
#include "calc/article_prices.h"
#include "slots/aartikel.h"
#include "slots/aparams.h"
#include "slots/rabatt.h"

namespace masterfiles_test {

namespace {

using calc::PriceBasis;
using calc::PriceTable;

// Checks the price calculation twice: directly, on numbers handed to calc, and through the article
// form, on what is stored after F1. SetUp puts round percentages into the company parameters, and
// both ways depend on them, so changing one value there shifts the expected prices throughout. A
// discount group reaches calc as a copied record image, while the form finds it in the discount
// file by supplier and group. A null image stands for an article without a group.
class ArticlePrices : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    const double markups[4] = {30, 40, 50, 60};
    // The four markup slots follow each other, so the index is added to the first; prices 1 to 4
    // get 30, 40, 50 and 60 percent.
    for (int i = 0; i < 4; ++i) set_double(F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i, markups[i]);
    set_double(F_APARAMS, slots::aparams::MINUTENSATZ, 1.0);   // DM per minute
    set_double(F_APARAMS, slots::aparams::GEMEINKOSTEN1, 10);    // overheads
    // The two overheads are added, not compounded: the labour tests expect 1 + 0.10 + 0.15 = 1.25
    // times the rate, where 1.10 * 1.15 would give 1.265.
    set_double(F_APARAMS, slots::aparams::GEMEINKOSTEN2, 15);
    set_double(F_APARAMS, slots::aparams::ZUSCHLAG_LOHN, 20);    // labour surcharge
    set_double(F_APARAMS, slots::aparams::MATERIALKOSTEN, 0);     // material cost
  }
  // A discount group record image with markups and material surcharge.
  static std::vector<uint8_t> group(std::initializer_list<double> markups, double material) {
    // Clearing first keeps values of an earlier group out of the image; a markup not passed stays
    // empty.
    clear_record(F_RABATT);
    int i = 0;
    for (double m : markups) set_double(F_RABATT, slots::rabatt::AUFSCHLAG_VK1 + i++, m);
    set_double(F_RABATT, slots::rabatt::ZUSCHLAG_MATERIAL, material);
    // The bytes are copied out because the working record is shared and the next use of F_RABATT
    // overwrites it.
    return {record_of(F_RABATT), record_of(F_RABATT) + WORK_RECORD_SIZE};
  }
};

TEST_F(ArticlePrices, RoundingToCentsKeepsTheSignAndAddsFiveHundredAndOneThousandths) {
  struct Case {
    // 1.00499 tells this rounding from the usual one: 100.499 cents plus 0.501 is 101, so 1.01,
    // where adding 0.5 would give 1.00. 2.004 makes 200.901 and is cut to 200 cents.
    double in, out;
  } cases[] = {{0.125, 0.13}, {-0.125, -0.13}, {1.00499, 1.01}, {2.004, 2.0}, {0, 0}, {123456789.996, 123456790.0}};
  for (const Case& c : cases) EXPECT_NEAR(calc::round_cents(c.in), c.out, 1e-9) << c.in;
}

TEST_F(ArticlePrices, DiscountGroupMarkupsGoBeforeTheCompanyDefaults) {
  // A markup of 0 in the group means none given, so prices 3 and 4 fall back to the company's 50
  // and 60 percent.
  std::vector<uint8_t> g = group({10, 20, 0, 0}, 0);
  PriceBasis b = calc::price_basis(g.data());
  PriceTable t = calc::calculate_sale_prices(false, 100, 0, b);
  const double expected[4] = {110, 120, 150, 160};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(t.sale[i], expected[i]) << i;
  // Without a group every markup is the company's.
  PriceTable plain = calc::calculate_sale_prices(false, 100, 0, calc::price_basis(nullptr));
  EXPECT_DOUBLE_EQ(plain.sale[0], 130);
  EXPECT_DOUBLE_EQ(plain.sale[3], 160);
}

TEST_F(ArticlePrices, LabourItemTakesTheCostRateWithOverheadsAndTheSurchargeOnTheFourthPrice) {
  PriceTable t = calc::calculate_sale_prices(true, 40, 0, calc::price_basis(nullptr));
  // 40 * 1.25 = 50 is the cost and also the first three prices, without any markup; the fourth
  // adds the 20 percent surcharge, 50 * 1.2 = 60.
  const double expected[4] = {50, 50, 50, 60};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(t.sale[i], expected[i]) << i;
  EXPECT_DOUBLE_EQ(t.cost, 50);
  EXPECT_DOUBLE_EQ(t.profit[3], 10);
  // The margin is a share of the sale price, not of the cost: 10 of 60, about 16.7 percent.
  EXPECT_NEAR(t.margin[3], 10 * 100.0 / 60, 1e-9);
}

TEST_F(ArticlePrices, MaterialWithWorkingTimeAddsLabourToTheTotals) {
  // The zero markups leave the company's 30 percent in force, while the material surcharge is the
  // group's own.
  std::vector<uint8_t> g = group({0, 0, 0, 0}, 10);  // material surcharge 10 %
  PriceTable t = calc::calculate_sale_prices(false, 10, 30, calc::price_basis(g.data()));
  EXPECT_DOUBLE_EQ(t.material, 11);
  // 30 minutes at 1.00 with 25 percent overheads make 37.5, and with the material of 11 the cost
  // is 48.5.
  EXPECT_DOUBLE_EQ(t.labour_cost, 37.5);
  EXPECT_DOUBLE_EQ(t.cost, 48.5);
  EXPECT_DOUBLE_EQ(t.sale[0], 14.3);
  // The markup applies to material only, 11 * 1.3 = 14.3; labour enters the total with its
  // surcharge, 37.5 * 1.2 = 45, so the total is 59.3 and the profit 10.8.
  EXPECT_NEAR(t.total[0], 37.5 * 1.2 + 14.3, 1e-9);
  EXPECT_NEAR(t.profit[0], 37.5 * 1.2 + 14.3 - 48.5, 1e-9);
}

TEST_F(ArticlePrices, StoredPricesShowAMarginOnlyWithAProfitAndHugePricesCountAsZero) {
  const double sale[4] = {200, 50, 0, 1e9};
  PriceTable t = calc::stored_price_table(false, 100, 0, sale, calc::price_basis(nullptr));
  EXPECT_TRUE(t.margin_shown[0]);
  EXPECT_DOUBLE_EQ(t.margin[0], 50);
  EXPECT_FALSE(t.margin_shown[1]);  // a loss
  EXPECT_DOUBLE_EQ(t.sale[3], 0);
  // The limit holds for calculated prices too: 2e8 with 30 percent would be 2.6e8 and becomes 0.
  PriceTable huge = calc::calculate_sale_prices(false, 2e8, 0, calc::price_basis(nullptr));
  EXPECT_DOUBLE_EQ(huge.sale[0], 0);
}

TEST_F(ArticlePrices, ChangedPurchasePriceOnTheFormStoresTheSalePricesAndShowsTheTable) {
  add_supplier("00001", "Meier");
  add(F_RABATT, {{slots::rabatt::LIEFERANT, "00001"}, {slots::rabatt::RABATTGRUPPE, "RG1"},
                 {slots::rabatt::TEXT, "Gruppe"}}, {{slots::rabatt::AUFSCHLAG_VK1, 10},
                 {slots::rabatt::AUFSCHLAG_VK2, 20}});
  current_supplier_is("00001");
  std::vector<int> keys = {'R', '1', ENTER};
  for (int i = 0; i < 4; ++i) keys.push_back(DOWN);  // text 1 .. discount group
  keys = keys + typed("RG1") + std::vector<int>{ENTER};
  // ENTER after the group has already moved on to the kind, so five more steps reach the purchase
  // price. A field added to the form in between shifts these counts.
  for (int i = 0; i < 5; ++i) keys.push_back(DOWN);  // kind .. long text number
  keys = keys + typed("100") + std::vector<int>{ENTER, SNAP, F1, ESC};
  auto shots = edit(F_AARTIKEL, master::MODE_NEW, keys);
  ASSERT_EQ(find(F_AARTIKEL, {{slots::aartikel::LIEFERANT, "00001"}, {slots::aartikel::ARTIKELNR, "R1"}}), 0);
  const double expected[4] = {110, 120, 150, 160};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, slots::aartikel::VK1 + i), expected[i]) << i;
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, slots::aartikel::EK_NETTO), 100);
  // Sale price, total, profit and margin beside each other; M and K.
  EXPECT_NE(row_of(shots[0], 13).find("   110.00     10.00   9.1% Mat.    100.00"), std::string::npos) << shots[0];
  // 60 profit on a price of 160 is 37.5 percent; row 13 shows 10 of 110, or 9.1 percent, in the
  // same way.
  EXPECT_NE(row_of(shots[0], 16).find("   160.00     60.00  37.5% SK      100.00"), std::string::npos) << shots[0];
}

TEST_F(ArticlePrices, LabourMinutesSetTheNetPriceFromTheMinuteRate) {
  add_supplier("00001", "Meier");
  current_supplier_is("00001");
  std::vector<int> keys = {'L', '1', ENTER};
  for (int i = 0; i < 5; ++i) keys.push_back(DOWN);  // text 1 .. kind
  // The second ENTER passes over one field to the minutes; 40 minutes at 1.00 give the net price
  // of 40.
  keys = keys + typed("LOHN") + std::vector<int>{ENTER, ENTER} + typed("40") + std::vector<int>{ENTER, F1, ESC};
  edit(F_AARTIKEL, master::MODE_NEW, keys);
  ASSERT_EQ(find(F_AARTIKEL, {{slots::aartikel::LIEFERANT, "00001"}, {slots::aartikel::ARTIKELNR, "L1"}}), 0);
  EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, slots::aartikel::EK_NETTO), 40);
  const double expected[4] = {50, 50, 50, 60};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, slots::aartikel::VK1 + i), expected[i]) << i;
}

}  // namespace

}  // namespace masterfiles_test

namespace masterfiles_test {

namespace {

TEST_F(ArticlePrices, F7OnTheProductGroupChoosesAGroupOfTheCurrentSupplier) {
  add_supplier("00001", "Meier");
  add_group("00001", "G1", "Rohre");
  add_group("00001", "G2", "Fittings");
  // This group belongs to another supplier and its number sorts before G1, so if it were listed,
  // DOWN would also land on the wrong entry.
  add_group("00002", "G0", "Fremd");
  current_supplier_is("00001");
  auto shots = edit(F_AARTIKEL, master::MODE_NEW,
                    std::vector<int>{'R', '1', ENTER, DOWN, DOWN, DOWN, F7, SNAP, DOWN, ENTER, F1, ESC});
  EXPECT_EQ(shots[0].find("Fremd"), std::string::npos) << shots[0];
  EXPECT_NE(shots[0].find("Weitere Informationen zur Warengruppe"), std::string::npos);
  ASSERT_EQ(find(F_AARTIKEL, {{slots::aartikel::LIEFERANT, "00001"}, {slots::aartikel::ARTIKELNR, "R1"}}), 0);
  EXPECT_EQ(trimmed(F_AARTIKEL, slots::aartikel::WARENGRUPPE), "G2");
}

}  // namespace

}  // namespace masterfiles_test
