// Price updates: article prices per unit into the lines, object prices
// with their fallback, Jumbo lines rebuilt from their components by the
// expansion's absorption, and a stored order updated in one save.
#include "orders/price_updates.h"

#include "orders/calculation_menu.h"

#include "orders_fixture.h"

namespace orders_test {

namespace {

class PriceUpdates : public OrdersTest {};

// Three lines: a plain position, an alternative and one whose article is not on file. The return
// value counts the lines that got prices, so GONE is not in the 2.
TEST_F(PriceUpdates, LinesTakeArticlePricesPerUnitAndKeepTheirKindFiguresStayZero) {
  add_article({"CABLE", "MAT ", 250, 300, 2, 100});  // per 100: 2.50 / 3.00 a unit
  add_article({"PIPE", "MAT ", 7, 9, 5});
  OrderLine alt = article_line("PIPE", 2, int16_t(KIND_ITEM + KIND_ALTERNATIVE_OFFSET));
  OrderLine gone = article_line("GONE", 1);
  gone.prices[0] = 1.25f;
  gone.prices[1] = 2.5f;
  OrderDocument doc = document("000100", {article_line("CABLE", 10), alt, gone});
  // The figures start above zero so that the zeros checked at the end can only come from the
  // update.
  doc.header.net_total = 100;
  doc.header.vat_total = 19;
  doc.header.gross_total = 119;
  doc.header.sums.material_sales = 80;
  doc.header.title_sums[0].labour_sales = 20;

  EXPECT_EQ(orders::update_line_prices(doc), 2);

  EXPECT_FLOAT_EQ(doc.lines[0].prices[0], 2.5f);
  EXPECT_FLOAT_EQ(doc.lines[0].prices[1], 3.0f);
  // Only the prices are divided by the price unit: 250 per 100 becomes 2.50, while the 2 minutes
  // stay 2.
  EXPECT_FLOAT_EQ(doc.lines[0].minutes, 2.0f);
  // prices[0] is the purchase price and 1 to 4 are the sale prices, so this is the last slot;
  // add_article gave all four the 9.
  EXPECT_FLOAT_EQ(doc.lines[1].prices[4], 9.0f);
  EXPECT_EQ(doc.lines[1].kind, KIND_ITEM + KIND_ALTERNATIVE_OFFSET) << "an alternative stays one";
  EXPECT_FLOAT_EQ(doc.lines[2].prices[0], 1.25f) << "a missing article leaves the line";
  EXPECT_FLOAT_EQ(doc.lines[2].prices[1], 2.5f);
  for (const OrderLine& l : doc.lines) {
    // The empty line that document() appends is no position and is left out of the check. The line
    // of the missing article is not left out: its mode changes from 'A' to 'Z' too, though its
    // prices stay.
    if (l.kind == KIND_EMPTY) continue;
    EXPECT_EQ(l.price_mode, 'Z') << "completed lines keep their prices";
  }
  // Nothing is calculated: the figures are 0 until a calculation runs.
  EXPECT_EQ(doc.header.net_total, 0);
  EXPECT_EQ(doc.header.vat_total, 0);
  EXPECT_EQ(doc.header.gross_total, 0);
  EXPECT_EQ(doc.header.sums.material_sales, 0);
  EXPECT_EQ(doc.header.title_sums[0].labour_sales, 0);
}

// One line for each outcome: an object price, an object price of 0, an object price without an
// article, and neither of the two.
TEST_F(PriceUpdates, ObjectPriceAboveZeroElseTheArticlesPurchasePrice) {
  add_article({"A1", "MAT ", 10});
  add_article({"A2", "MAT ", 12});
  add_object_price("000200", "A1", 7.5);
  add_object_price("000200", "A2", 0);    // 0: the article's price
  add_object_price("000200", "ONLY", 3);  // no article, but an object price
  OrderDocument doc = document("000200", {article_line("A1", 1), article_line("A2", 1), article_line("ONLY", 1),
                                          article_line("NONE", 1)});
  doc.lines[3].prices[0] = 4.4f;
  // A value no price can have, so that a write to the output parameter would show.
  double price = -1;
  EXPECT_EQ(orders::object_purchase_price(doc.header, doc.lines[3], SUPPLIER, price), -1);
  EXPECT_EQ(price, -1) << "nothing found leaves the price";

  // A1, A2 and ONLY count as updated. NONE has no source for a price, is not counted and keeps its
  // 4.4.
  EXPECT_EQ(orders::update_object_prices(doc), 3);
  EXPECT_FLOAT_EQ(doc.lines[0].prices[0], 7.5f);
  EXPECT_FLOAT_EQ(doc.lines[1].prices[0], 12.0f);
  EXPECT_FLOAT_EQ(doc.lines[2].prices[0], 3.0f);
  EXPECT_FLOAT_EQ(doc.lines[3].prices[0], 4.4f);
}

// A Jumbo line: the service with what it took in. Components before the
// service and from the LOHN on were lines of their own.
class JumboRebuild : public OrdersTest {
 protected:
  // Apart from the purchase price the articles have a sale price of 0, which add_article turns
  // into the purchase price. All five price slots of a rebuilt line therefore come to the same
  // sum, and one expected price per case is enough.
  void SetUp() override {
    OrdersTest::SetUp();
    add_article({"BOX", "MAT ", 5});
    add_article({"SERVICE", "LEIS", 20, 0, 30});
    add_article({"CABLE", "MAT ", 4, 0, 2});
    add_article({"CLIP", "MAT ", 10, 0, 0, 1, true});  // once per Jumbo position
    add_article({"WORK", "LOHN", 40});
    add_article({"PLUG", "MAT ", 100});
  }
  // A line stands for a Jumbo when its article number is "J" followed by the number of the Jumbo
  // record, here INSTALL.
  static OrderLine jumbo_line(float q) {
    OrderLine l = article_line("JINSTALL", q, KIND_SERVICE);
    fill_text(l.article_number, 15, "JINSTALL");
    return l;
  }
};

TEST_F(JumboRebuild, ServicePlusComponentsItTookIn) {
  struct Case {
    const char* name;
    std::vector<Component> comps;
    float quantity;
    // Both are for one unit of the line. 20 + 1.5 x 4 gives 26.00 and 30 + 1.5 x 2 gives 33
    // minutes. A component taken in wrongly would show: two BOX would make the price 36.00, WORK
    // 66.00 and PLUG 126.00.
    float expected_price, expected_minutes;
  } cases[] = {
      {"service 20.00 + 1.5 x cable 4.00", {{"SERVICE", 1}, {"CABLE", 1.5}}, 1, 26.0f, 33.0f},
      {"a component before the service is its own line",
       {{"BOX", 2}, {"SERVICE", 1}, {"CABLE", 1.5}}, 1, 26.0f, 33.0f},
      {"LOHN stops the taking in; what follows is its own line",
       {{"SERVICE", 1}, {"CABLE", 1.5}, {"WORK", 1}, {"PLUG", 1}}, 1, 26.0f, 33.0f},
      {"a nested Jumbo stops it", {{"SERVICE", 1}, {"JOTHER", 1}, {"PLUG", 1}}, 1, 20.0f, 30.0f},
      // Per Jumbo: 3 x 10.00 once for the position of 2 Jumbos: 15.00 a unit.
      {"per-Jumbo component divided by the multiplier", {{"SERVICE", 1}, {"CLIP", 3}}, 2, 35.0f, 30.0f},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a Jumbo number of its own, INSTALL0 to INSTALL4, as the records of the
    // earlier cases are still on file.
    std::string number = "INSTALL" + std::to_string(n++);
    add_jumbo(number, c.comps);
    OrderLine line = jumbo_line(c.quantity);
    // Replaces the fixed JINSTALL from jumbo_line by the Jumbo of this case.
    fill_text(line.article_number, 15, "J" + number);
    OrderDocument doc = document("000300", {line});
    orders::update_line_prices(doc);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(doc.lines[0].prices[i], c.expected_price) << c.name << " price " << i;
    EXPECT_FLOAT_EQ(doc.lines[0].minutes, c.expected_minutes) << c.name;
    EXPECT_EQ(doc.lines[0].kind, KIND_SERVICE) << c.name;
  }
}

// Two lines with the same Jumbo number, of which only the first refers to the order's own
// composition, so both sources are seen side by side.
TEST_F(JumboRebuild, TheOrdersOwnCompositionComesFirst) {
  add_jumbo("INSTALL", {{"SERVICE", 1}, {"CABLE", 1.5}});
  // The order's copy: 2.5 cable instead of 1.5.
  add_jumbo("COPY", {{"SERVICE", 1}, {"CABLE", 2.5}});
  uint8_t components[640];
  // The COPY Jumbo exists only to get a component block in the right layout. It has to be the last
  // Jumbo added, because the 640 bytes are taken from the working record, which still holds it.
  std::memcpy(components, store::record_of(store::F_AJUMBO) + 80, 640);
  // Starts the new record from an empty one, so that only the fields set below are filled.
  store::clear_record(store::F_AUFJUM);
  store::set_text(store::F_AUFJUM, slots::aufjum::AUFTRAGSNR, "000300");
  store::set_text(store::F_AUFJUM, slots::aufjum::JUMBONR, padded("INSTALL", 14));
  // The record number that the line's jumbo_record below refers to; the two have to agree.
  store::set_int16(store::F_AUFJUM, slots::aufjum::SATZNR, 1);
  std::memcpy(store::field_ptr(store::F_AUFJUM, slots::aufjum::KOMPONENTEN), components, 640);
  ASSERT_EQ(store::add_record(store::F_AUFJUM, store::record_of(store::F_AUFJUM)), 0);

  OrderLine with_copy = jumbo_line(1);
  // The second line keeps the default here and so takes its components from the master Jumbo.
  with_copy.jumbo_record = 1;
  OrderDocument doc = document("000300", {with_copy, jumbo_line(1)});
  orders::update_line_prices(doc);
  EXPECT_FLOAT_EQ(doc.lines[0].prices[1], 30.0f) << "20 + 2.5 x 4";
  EXPECT_FLOAT_EQ(doc.lines[1].prices[1], 26.0f) << "the master: 20 + 1.5 x 4";
}

TEST_F(JumboRebuild, AMissingComponentLeavesTheWholeLine) {
  add_jumbo("INSTALL", {{"SERVICE", 1}, {"CABLE", 1.5}, {"PLUG", 1}});
  // SetUp stored PLUG, so it is taken away again to leave the Jumbo with a component that has no
  // article.
  delete_article("PLUG");
  OrderLine line = jumbo_line(1);
  // A value that no sum of the components gives: service and cable without the plug would be
  // 26.00, so prices built halfway would be noticed.
  for (float& p : line.prices) p = 11.11f;
  line.minutes = 7;
  OrderDocument doc = document("000300", {line, jumbo_line(1)});
  fill_text(doc.lines[1].article_number, 15, "JNOSUCHJUMBO");
  doc.lines[1].prices[2] = 3.33f;
  // Neither line counts as updated: one lacks a component, the other its Jumbo.
  EXPECT_EQ(orders::update_line_prices(doc), 0);
  for (float p : doc.lines[0].prices) EXPECT_FLOAT_EQ(p, 11.11f) << "no half-built prices";
  EXPECT_FLOAT_EQ(doc.lines[0].minutes, 7.0f);
  EXPECT_FLOAT_EQ(doc.lines[1].prices[2], 3.33f) << "a Jumbo that is gone leaves its line";
}

TEST_F(JumboRebuild, ObjectPricesBuildThePurchasePriceOnly) {
  add_jumbo("INSTALL", {{"SERVICE", 1}, {"CABLE", 1.5}});
  // Only the cable has an object price; the service has none and goes in with its purchase price
  // of 20.
  add_object_price("000300", "CABLE", 2);
  OrderLine line = jumbo_line(1);
  // Marks a sale price, which the object prices must leave alone.
  line.prices[1] = 99;
  OrderDocument doc = document("000300", {line});
  EXPECT_EQ(orders::update_object_prices(doc), 1);
  EXPECT_FLOAT_EQ(doc.lines[0].prices[0], 23.0f) << "20 + 1.5 x object price 2";
  EXPECT_FLOAT_EQ(doc.lines[0].prices[1], 99.0f);
}

// Goes through the files from end to end: the order is saved, its article changes, the update runs
// by order number, and the result is loaded again.
TEST_F(PriceUpdates, AStoredOrderIsUpdatedAndSavedAgain) {
  add_article({"PIPE", "MAT ", 7, 9});
  OrderDocument doc = document("000400", {article_line("PIPE", 3)});
  ASSERT_EQ(documents::save_order(doc), 0);
  {
    // The block ends the lock scope before the update reads the article and saves the order.
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    std::string sup = SUPPLIER, nr = padded("PIPE", 15);
    ASSERT_EQ(store::read_by_fields(store::F_AARTIKEL, 1, {{AR::LIEFERANT, sup.data(), 5}, {AR::ARTIKELNR, nr.data(), 15}}, rec), 0);
    std::memcpy(store::record_of(store::F_AARTIKEL), rec, store::WORK_RECORD_SIZE);
    // Only the purchase price changes. The sale price of 9 must come through as well, since
    // article_line puts no prices into the saved line.
    store::set_double(store::F_AARTIKEL, AR::EK_NETTO, 8);
    ASSERT_EQ(store::rewrite_record(store::F_AARTIKEL, store::record_of(store::F_AARTIKEL)), 0);
  }
  ASSERT_EQ(orders::update_stored_order_prices("000400", orders::PriceSource::ARTICLES), 0);
  // Loaded into a fresh document, so the prices checked are those on file.
  OrderDocument back;
  ASSERT_EQ(documents::load_order(back, "000400"), 0);
  EXPECT_FLOAT_EQ(back.lines[0].prices[0], 8.0f);
  EXPECT_FLOAT_EQ(back.lines[0].prices[1], 9.0f);
  EXPECT_EQ(orders::update_stored_order_prices("009999", orders::PriceSource::ARTICLES), store::ERR_NOT_FOUND);
}

}  // namespace

}  // namespace orders_test

namespace orders_test {

namespace {

// The lines editor's calculation menu asks before prices are taken anew.
TEST_F(PriceUpdates, TheMenuAsksBeforeTakingPrices) {
  add_article({"PIPE", "MAT ", 7, 9});
  add_object_price("000800", "PIPE", 6);
  struct Case {
    int item;
    const char* question;
    int answer;
    // The purchase price expected afterwards: 7 from the article, 6 from the object price, or the
    // 1 the line starts with when the answer is no.
    float purchase;
  } cases[] = {
      {4, "Wirklich neue Preise einlesen (J/N)", 'J', 7.0f},
      {4, "Wirklich neue Preise einlesen (J/N)", 'N', 1.0f},
      {5, "Wirklich Objektpreise einlesen (J/N)", 'J', 6.0f},
  };
  for (const Case& c : cases) {
    OrderLine line = article_line("PIPE", 1);
    line.prices[0] = 1;
    OrderDocument doc = document("000800", {line});
    size_t current = 0;
    // The menu starts on its first item, so item 4 is reached with three DOWN keys before ENTER.
    std::vector<int> keys(size_t(c.item - 1), DOWN);
    keys.push_back(ENTER);
    // The picture is taken after the item is chosen and before the answer is typed, while the
    // question is on the screen.
    Script s(keys + std::vector<int>{SNAP, c.answer, ENTER});
    orders::calculation_commands(doc, current);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_NE(s.snapshots[0].find(c.question), std::string::npos) << s.snapshots[0];
    EXPECT_FLOAT_EQ(doc.lines[0].prices[0], c.purchase) << c.question << " " << char(c.answer);
    // Whatever the answer, the menu and its question must have closed their windows.
    EXPECT_EQ(ui::window_depth(), 0);
  }
}

}  // namespace

}  // namespace orders_test
