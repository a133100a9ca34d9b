// The calculation menu on the headless screen: schemes run one after the
// other reproduce each other's prices, typed percentages that would make
// a divisor zero are refused, a zero divisor that the sums produce is told
// on the screen, alternatives stay out of the figures.
#include "orders/calculation_menu.h"

#include "calc/article_prices.h"
#include "orders_fixture.h"
#include "slots/aparams.h"

namespace orders_test {

namespace {

// F9 opens the menu inside the basic setting screen; it is used by the parameter file test at the
// end.
constexpr int F9 = ext(platform::SCAN_F9);

// The tests type whole key sequences and judge the result from two sides: the snapshots of the
// screen and the document, which the menu changes in place.
class CalculationMenu : public OrdersTest {
 protected:
  // Item `n` of a pull-down menu opened at its first item.
  static std::vector<int> item(int n) {
    // Item n takes n - 1 steps down and Enter, so item(3) is DOWN, DOWN, ENTER. n must be at least
    // 1: with 0 the count would turn into a huge unsigned number.
    std::vector<int> k(size_t(n - 1), DOWN);
    k.push_back(ENTER);
    return k;
  }
  // A priced line: purchase price, minutes, quantity.
  static OrderLine priced(const char* number, float p0, float minutes, float q, int16_t kind = KIND_ITEM) {
    // Sets the cost side of a line, from which the schemes derive prices. Tests that need a typed
    // sale price set it and price_mode 'Z' themselves.
    OrderLine l = article_line(number, q, kind);
    l.prices[0] = p0;
    l.minutes = minutes;
    return l;
  }
  static OrderDocument two_lines() {
    // The sums used throughout: material cost 2 * 8 + 1 * 16 = 32, minutes 2 * 30 + 1 * 60 = 120.
    // A change here changes the expected figures of several tests.
    return document("000500", {priced("A", 8, 30, 2), priced("B", 16, 60, 1)});
  }
  // The screen cells (CP437) at interior row/column of the calculation
  // window, which stands at the top left with its frame.
  static std::string at(const std::string& shot, int row, int col, int n) { return cells(shot, row + 1, col + 1, n); }

  // The keys must lead out of every window again, usually with two Escapes at the end; the depth
  // check catches a sequence that leaves one open. at_snap runs at the snapshots, while the menu
  // is still open, and can look at intermediate values of the document.
  std::vector<std::string> run(OrderDocument& doc, int level, std::vector<int> keys, std::function<void()> at_snap = {}) {
    Script s(std::move(keys), std::move(at_snap));
    orders::calculation_menu(doc, level);
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
};

TEST_F(CalculationMenu, GewinnThenZuschlagReproducesThePricesAndBasisZero) {
  OrderDocument doc = two_lines();
  doc.header.price_basis = 3;
  std::vector<std::pair<float, float>> after_profit;
  // Item 3 takes the profits and F1 calculates. After Escape, UP moves from item 3 to item 2, the
  // Zuschlag screen, which is caught once before and once after its own F1.
  auto keys = item(3) + typed("20") + std::vector<int>{ENTER} + typed("25") +
              std::vector<int>{ENTER, F1, SNAP, ESC, UP, ENTER, SNAP, F1, SNAP, ESC, ESC};
  auto shots = run(doc, 1, keys, [&] {
    // There are three snapshots, but the prices are kept from the first one; without this check
    // the later run would be compared with itself as well.
    if (after_profit.empty())
      for (const OrderLine& l : doc.lines) after_profit.emplace_back(l.material_price, l.labour_price);
  });
  ASSERT_EQ(shots.size(), 3u);
  // 20 % profit on material 8 and 16, 25 % on labour 30 and 60 minutes at 1.00.
  ASSERT_GE(after_profit.size(), 2u);
  // A profit is a share of the sale price: 8 / (1 - 0.20) = 10 and 30 / (1 - 0.25) = 40.
  EXPECT_FLOAT_EQ(after_profit[0].first, 10.0f);
  EXPECT_FLOAT_EQ(after_profit[0].second, 40.0f);
  EXPECT_FLOAT_EQ(after_profit[1].first, 20.0f);
  EXPECT_FLOAT_EQ(after_profit[1].second, 80.0f);
  EXPECT_EQ(doc.header.price_basis, 0);
  // The Zuschlag screen shows the surcharges behind those prices ...
  EXPECT_EQ(at(shots[1], 0, 55, 12), "Pauschal EUR");
  EXPECT_EQ(at(shots[1], 2, 55, 11), "Zuschl.Mat.");
  // A surcharge counts on the cost instead: 10 / 8 gives 25 %, 40 / 30 gives 33.33 %.
  EXPECT_EQ(at(shots[1], 2, 67, 9), "  25.00 %");
  EXPECT_EQ(at(shots[1], 3, 67, 9), "  33.33 %");
  // ... and running it gives the same prices.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(doc.lines[i].material_price, after_profit[i].first) << i;
    EXPECT_FLOAT_EQ(doc.lines[i].labour_price, after_profit[i].second) << i;
  }
  // Figures: material sales 40, cost 32; labour 160 / 120.
  EXPECT_EQ(at(shots[2], 2, 11, 9), "    40.00");
  EXPECT_EQ(at(shots[2], 2, 23, 9), "    32.00");
  EXPECT_EQ(at(shots[2], 3, 11, 9), "   160.00");
  EXPECT_EQ(at(shots[2], 4, 35, 9), "    48.00");
  EXPECT_EQ(doc.header.net_total, 200.0);
  EXPECT_EQ(at(shots[2], 0, 9, 33), " Auftrag kalkulieren (alle Titel)") << "%45.45s of the text";
}

TEST_F(CalculationMenu, PercentagesThatMakeADivisorZeroAreRefusedAtInput) {
  // A profit of 100 gives the divisor 1 - 1 = 0 and a surcharge of -100 the factor 1 - 1 = 0; 120
  // and -150 lie beyond these limits. The number of DOWN keys selects the entry field, so a new
  // field on a screen shifts these cases.
  struct Case {
    const char* what;
    std::vector<int> keys;  // from the menu to the refused entry's ENTER
    const char* message;
  } cases[] = {
      {"Gewinn Mat. 100", item(3) + typed("100") + std::vector<int>{ENTER},
       "Ein Gewinn von 100 % oder mehr ist nicht möglich !"},
      {"Gewinn Lohn 120", item(3) + std::vector<int>{DOWN} + typed("120") + std::vector<int>{ENTER},
       "Ein Gewinn von 100 % oder mehr ist nicht möglich !"},
      {"Zuschl.Mat. -100", item(2) + std::vector<int>{DOWN} + typed("-100") + std::vector<int>{ENTER},
       "Ein Zuschlag von -100 % oder weniger ist nicht möglich !"},
      {"Mat.Kosten -150", item(1) + std::vector<int>{DOWN, DOWN, DOWN, DOWN, DOWN} + typed("-150") +
                              std::vector<int>{ENTER},
       "Ein Zuschlag von -100 % oder weniger ist nicht möglich !"},
      {"Basis 5", item(1) + std::vector<int>{DOWN, DOWN, DOWN, DOWN} + typed("5") + std::vector<int>{ENTER},
       "Die Basis geht nur von 0 bis 4 !"},
  };
  for (const Case& c : cases) {
    OrderDocument doc = two_lines();
    doc.header.price_basis = 2;
    // A known start value, so that it can be seen afterwards that the refused entry did not get
    // into the title.
    for (TitleParams& t : doc.header.titles) t.material_cost = 5;
    // The snapshot shows the message, Enter closes it, and the two Escapes leave the screen and
    // the menu.
    auto shots = run(doc, 1, c.keys + std::vector<int>{SNAP, ENTER, ESC, ESC});
    ASSERT_EQ(shots.size(), 1u) << c.what;
    // Text and screen go through the same conversion, so the umlauts compare equal.
    EXPECT_NE(platform::utf8_to_cp437(shots[0]).find(platform::utf8_to_cp437(c.message)), std::string::npos)
        << c.what << "\n" << shots[0];
    // The scheme parameters are in shared state that outlives the menu, which is why they can be
    // checked after run() has returned.
    const SchemeParameters& p = calc_state().scheme;
    EXPECT_LT(p.profit_material, 100) << c.what;
    EXPECT_LT(p.profit_labour, 100) << c.what;
    EXPECT_EQ(doc.header.titles[0].material_cost, 5) << c.what;
    EXPECT_EQ(doc.header.price_basis, 2) << c.what;
  }
}

TEST_F(CalculationMenu, AProfitOfAHundredFromTheSumsIsRefusedAndGivesNoNaN) {
  // Material sold without a purchase price: the margin is 100 %.
  OrderLine typed_price = priced("T", 0, 0, 1);
  typed_price.material_price = 10;
  // With 'Z' the price counts as typed and stays 10 instead of being computed from the purchase
  // price of 0. The margin is then (10 - 0) / 10, or 100 %.
  typed_price.price_mode = 'Z';
  OrderDocument doc = document("000600", {typed_price});
  // The percentage is not typed but proposed from the sums, so the check at input does not see it;
  // F1 has to refuse it.
  auto shots = run(doc, 1, item(3) + std::vector<int>{SNAP, F1, SNAP, ENTER, SNAP, ESC, ESC});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(at(shots[0], 1, 67, 7), " 100.00");
  EXPECT_NE(platform::utf8_to_cp437(shots[1]).find("Ein Gewinn von 100 % oder mehr ist nicht möglich !"_cp),
            std::string::npos) << shots[1];
  for (const std::string& s : shots) {
    EXPECT_EQ(s.find("nan"), std::string::npos) << s;
    // The search is case sensitive, so a word such as "Info" on the screen would not be taken for
    // an infinite number.
    EXPECT_EQ(s.find("inf"), std::string::npos) << s;
  }
  EXPECT_FLOAT_EQ(doc.lines[0].material_price, 10.0f) << "the refused run changed no price";
  EXPECT_TRUE(std::isfinite(doc.header.net_total));
}

TEST_F(CalculationMenu, AZeroDivisorIsToldOnTheScreen) {
  OrderDocument doc = two_lines();
  // 240 minutes each way are 480 for both, which leaves no working time to divide by.
  doc.header.travel_minutes = 240;  // the way there and back fills the day
  auto shots = run(doc, 1, item(4) + std::vector<int>{SNAP, ESC, ESC});
  ASSERT_EQ(shots.size(), 1u);
  // The row is compared in full width, with blanks up to 55, so leftovers of another text are
  // noticed. The reason text must not be longer than 55 characters, as the unsigned difference
  // would wrap.
  EXPECT_EQ(at(shots[0], 5, 0, 55), std::string(calc_reason_text(REASON_WORKDAY)) +
                                        std::string(55 - std::strlen(calc_reason_text(REASON_WORKDAY)), ' '));
  EXPECT_EQ(at(shots[0], 7, 28, 7), "   0:00") << "no travel time";
}

TEST_F(CalculationMenu, AlternativesChangeNoSum) {
  // Takes the document by value, so the menu works on a copy. A lambda that returns a string
  // cannot use ASSERT; at(0) throws instead if the snapshot is missing.
  auto figures = [this](OrderDocument doc) {
    auto shots = run(doc, 1, item(4) + std::vector<int>{SNAP, ESC, ESC});
    EXPECT_EQ(shots.size(), 1u);
    std::string rows;
    for (int r = 2; r <= 4; ++r) rows += at(shots.at(0), r, 11, 43) + "\n";
    rows += at(shots.at(0), 7, 11, 42);
    return rows;
  };
  OrderDocument plain = two_lines();
  // Had the alternative counted, it would add 3 * 60 = 180 material and 3 * 130 = 390 labour to
  // the sales, far too much to vanish in rounding.
  OrderLine alt = priced("C", 50, 120, 3, int16_t(KIND_ITEM + KIND_ALTERNATIVE_OFFSET));
  alt.material_price = 60;
  alt.labour_price = 130;
  alt.price_mode = 'Z';
  OrderDocument with_alternative = document("000500", {priced("A", 8, 30, 2), alt, priced("B", 16, 60, 1)});
  // Both documents are priced alike beforehand. The typed prices of the alternative are skipped,
  // so that they stay at 60 and 130.
  for (OrderDocument* d : {&plain, &with_alternative})
    for (OrderLine& l : d->lines)
      if (l.kind != KIND_EMPTY && l.price_mode != 'Z') calc::price_line(d->header, l);
  EXPECT_EQ(figures(plain), figures(with_alternative));
}

TEST_F(CalculationMenu, AFixedPriceSplitsTheSalesAndThePricesFollowItWhenAsked) {
  OrderDocument doc = two_lines();
  const float m[2] = {10, 20}, l[2] = {40, 80};  // sales 40 material, 160 labour
  for (size_t i = 0; i < 2; ++i) {
    // The lines carry typed prices, yet they are expected to change: answering the question with
    // 'J' reprices them too.
    doc.lines[i].material_price = m[i];
    doc.lines[i].labour_price = l[i];
    doc.lines[i].price_mode = 'Z';
  }
  auto shots = run(doc, 1, item(6) + typed("300") + std::vector<int>{F1, SNAP, 'J', ENTER, SNAP, ESC, ESC});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find("Sollen die Verkaufspreise neu berechnet werden (J/N) :"), std::string::npos);
  // 300 split as 40 : 160; the profit percentages that gives price the lines.
  EXPECT_EQ(at(shots[1], 2, 11, 9), "    60.00");
  EXPECT_EQ(at(shots[1], 3, 11, 9), "   240.00");
  EXPECT_EQ(at(shots[1], 4, 11, 9), "   300.00");
  EXPECT_FLOAT_EQ(doc.lines[0].material_price, 15.0f);
  EXPECT_FLOAT_EQ(doc.lines[0].labour_price, 60.0f);
  EXPECT_FLOAT_EQ(doc.lines[1].material_price, 30.0f);
  EXPECT_FLOAT_EQ(doc.lines[1].labour_price, 120.0f);
  EXPECT_EQ(doc.header.lump_sum, 300);
}

TEST_F(CalculationMenu, AStoredOrderIsCalculatedUnderTheBasicSetting) {
  OrderDocument stored = two_lines();
  // The document goes through the store, so the calculation works on loaded lines. The number must
  // match the one given in two_lines().
  ASSERT_EQ(documents::save_order(stored), 0);
  OrderDocument doc;
  ASSERT_EQ(documents::load_order(doc, "000500"), 0);
  ASSERT_GE(doc.lines.size(), 3u);
  auto shots = run(doc, 1, item(1) + std::vector<int>{DOWN} + typed("25") +
                               std::vector<int>{ENTER, F1, SNAP, 'J', ENTER, SNAP, ESC, ESC});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find("Sollen die Verkaufspreise neu berechnet werden (J/N) :"), std::string::npos);
  // Material from the purchase price with the title's 25 %.
  EXPECT_FLOAT_EQ(doc.lines[0].material_price, 10.0f);
  EXPECT_FLOAT_EQ(doc.lines[1].material_price, 20.0f);
  EXPECT_EQ(doc.lines[0].price_mode, 'A');
  EXPECT_EQ(at(shots[1], 2, 11, 9), "    40.00");
  EXPECT_EQ(doc.header.titles[7].material_surcharge, 25) << "the basic setting goes into every title";
}

TEST_F(CalculationMenu, TitleLevelOffersNoFixedPriceAndAZuschlagScreenWithoutTime) {
  OrderDocument doc = two_lines();
  // Level 2 is the calculation of a title. The first snapshot is taken in the menu itself, before
  // an item is chosen.
  auto shots = run(doc, 2, std::vector<int>{SNAP} + item(2) + std::vector<int>{SNAP, ESC, ESC});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find("Titel-Kalkulation"), std::string::npos);
  EXPECT_EQ(shots[0].find("Festpreis"), std::string::npos);
  // One row higher than on the document level, where the same label stands in row 2.
  EXPECT_EQ(at(shots[1], 1, 55, 11), "Zuschl.Mat.");
  EXPECT_EQ(shots[1].find("Zuschl.Zeit"), std::string::npos);
}

TEST_F(CalculationMenu, InfoAusParameterdateiTakesTheCompanyValuesIntoTheTitle) {
  namespace P = slots::aparams;
  // The company values are set in the parameter record in memory; nothing is written to the file.
  store::set_double(store::F_APARAMS, P::ZUSCHLAG_MATERIAL, 12);
  store::set_double(store::F_APARAMS, P::ZUSCHLAG_LOHN, 8);
  store::set_double(store::F_APARAMS, P::MINUTENSATZ, 1);
  store::set_double(store::F_APARAMS, P::GEMEINKOSTEN1, 10);
  store::set_double(store::F_APARAMS, P::GEMEINKOSTEN2, 0);
  OrderDocument doc = two_lines();
  // Inside the basic setting F9 opens a further menu whose item 6 takes over the values. They
  // reach the title after 'J'; the first snapshot shows the question.
  auto shots = run(doc, 1, item(1) + std::vector<int>{F9} + item(6) + std::vector<int>{SNAP, 'J', ENTER, SNAP, ESC, ESC});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find("Info aus Parameterdatei"), std::string::npos) << shots[0];
  EXPECT_EQ(doc.header.titles[0].material_surcharge, 12);
  EXPECT_EQ(doc.header.titles[0].labour_surcharge, 8);
  // The rate is not copied as 1: the overheads of 10 and 0 go into it, so the expected value comes
  // from the same calculation function.
  EXPECT_NEAR(doc.header.titles[0].minute_rate, calc::labour_minute_rate(1, 10, 0), 1e-9);
  EXPECT_EQ(at(shots[1], 2, 67, 9), "  12.00 %") << shots[1];
}

}  // namespace

}  // namespace orders_test
