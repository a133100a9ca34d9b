// A quotation written from the keyboard through the whole order entry:
// the header with its customer, two titles with their lines from the
// article file, the calculation, saving, leaving, and the document loaded
// again by its number in a second run, the same on the screen and on file.
#include "orders/order_entry.h"

#include "calc/money.h"
#include "orders/article_lookup.h"
#include "orders/lines_screen.h"
#include "orders/order_document_flow.h"
#include "orders_fixture.h"
#include "shell/status_line.h"
#include "slots/akunden.h"
#include "slots/aparams.h"

namespace orders_test {

namespace {

constexpr int F5_KEY = ext(platform::SCAN_F5), F8 = ext(platform::SCAN_F8);
constexpr int ALT_F1 = ext(platform::SCAN_ALT_F1);

class OrderEntry : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    use_test_supplier();
    orders::reset_search_state();
    ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
    store::set_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR, "000100");
    store::set_double(store::F_APARAMS, slots::aparams::MINUTENSATZ, 1);
    store::set_double(store::F_APARAMS, slots::aparams::MWST, 15);
    ASSERT_EQ(store::write_single_record(store::F_APARAMS), 0);
    add(store::F_AKUNDEN, {{{slots::akunden::NUMMER, "00001"}, {slots::akunden::ANREDE, "Herrn"},
                            {slots::akunden::VORNAME, "Hans"}, {slots::akunden::NAME, "Meier"}},
                           {}});
    add_article({"T-ELEKTRO", "TIT "});
    add_article({"KABEL", "MAT ", 2, 0, 3});
    add_article({"T-SANITAER", "TIT "});
    add_article({"ROHR", "MAT ", 5, 0, 10});
  }
  void TearDown() override {
    orders::reset_search_state();
    shell::reset_status_line();
    OrdersTest::TearDown();
  }
  // One line typed by its article number (the list opens at it; Enter
  // takes it), with its quantity, through the columns to the next line.
  static std::vector<int> line(const std::string& number, const std::string& quantity) {
    std::vector<int> k = typed(number) + std::vector<int>{ENTER, ENTER};
    if (!quantity.empty()) k = k + typed(quantity) + std::vector<int>{ENTER, ENTER};
    return k + std::vector<int>{ENTER};
  }
  static std::vector<std::string> rows(const std::string& shot, int n) {
    std::vector<std::string> out;
    for (int r = 0; r < n; ++r) out.push_back(cells(shot, orders::FIRST_LINE_ROW + r, 0, 79));
    return out;
  }
};

TEST_F(OrderEntry, AQuotationWrittenCalculatedSavedAndLoadedAgainIsTheSame) {
  std::vector<int> keys{ENTER};                         // the offered number: a new quotation
  keys = keys + typed("00001") + std::vector<int>{ENTER, F5_KEY};  // its customer, then the lines
  keys = keys + std::vector<int>{ALT_F1};               // article numbers in the first column
  keys = keys + line("T-ELEKTRO", "") + line("KABEL", "10") + line("T-SANITAER", "") + line("ROHR", "2");
  // Calculate the whole order in the basic scheme, prices anew.
  keys = keys + std::vector<int>{F8, ENTER, ENTER, F1, 'J', ENTER, ESC, ESC};
  // To the header (F9, "Zum Auftragskopf") and save; the lines again.
  keys = keys + std::vector<int>{SNAP, F9, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, ENTER, F1, SNAP, ESC, 'J', ENTER};
  std::vector<std::string> first;
  {
    Script s(keys);
    orders::enter_orders(1);
    first = s.snapshots;
  }
  EXPECT_EQ(ui::window_depth(), 0);
  ASSERT_EQ(first.size(), 2u);
  OrderDocument stored;
  ASSERT_EQ(documents::load_order(stored, "000100"), 0);
  ASSERT_EQ(stored.lines.size(), 5u);
  const char* texts[] = {"T-ELEKTRO", "KABEL", "T-SANITAER", "ROHR"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(calc::field_text(stored.lines[i].texts[0].text, 15), padded(texts[i], 15)) << i;
  EXPECT_FLOAT_EQ(stored.lines[1].quantity, 10);
  EXPECT_FLOAT_EQ(stored.lines[3].quantity, 2);
  EXPECT_EQ(stored.lines[1].title_number, 1);
  EXPECT_EQ(stored.lines[3].title_number, 2);
  EXPECT_EQ(calc::field_text(stored.header.site_name, 10), "Hans Meier");
  EXPECT_GT(stored.lines[1].material_price, 0);
  // The stored total is what the calculated lines give.
  double net = 0;
  for (size_t i : {size_t(1), size_t(3)})
    net += calc::round_cents(double(stored.lines[i].quantity) * double(stored.lines[i].material_price)) +
           calc::round_cents(double(stored.lines[i].quantity) * double(stored.lines[i].labour_price));
  EXPECT_GT(net, 30.0);  // material 20 + 10 and the labour of 30 + 20 minutes
  EXPECT_NEAR(stored.header.gross_total, net + calc::round_cents(net * stored.header.vat_percent / 100), 0.005);

  // A second run loads it by its number: the rows show what was saved.
  std::vector<std::string> second;
  {
    Script s(std::vector<int>{F2} + typed("000100") + std::vector<int>{ENTER, F5_KEY, SNAP, ESC, 'J', ENTER});
    orders::enter_orders(1);
    second = s.snapshots;
  }
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(rows(second[0], 5), rows(first[1], 5)) << first[1] << "\n" << second[0];
  EXPECT_NE(second[0].find("Auftrag : 00/0100"), std::string::npos);
}

TEST_F(OrderEntry, AnotherDocumentAsksForUnsavedChangesAndLeavesThisOne) {
  orders::OrderSession s;
  orders::start_new_document(s);
  ASSERT_EQ(orders::choose_document(s, false), orders::DOCUMENT_NEW);
  std::string text = "000100AK" + padded("Kopf", 70);
  ASSERT_EQ(store::add_variable_record(store::F_AUFTEXT, text.data(), int(text.size())), 0);
  {
    Script k({'N', ENTER});
    EXPECT_EQ(orders::act_on_lines_command(s, orders::LINES_LOAD_OTHER), orders::HEADER_TO_LINES);
  }
  EXPECT_TRUE(s.number_chosen);
  // "J": this one is left (its text goes), the header offers the next number.
  std::vector<std::string> shots;
  {
    Script k({'J', ENTER, SNAP, ESC});
    EXPECT_EQ(orders::act_on_lines_command(s, orders::LINES_LOAD_OTHER), orders::HEADER_LEAVE);
    shots = k.snapshots;
  }
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(cells(shots[0], 2, 18, 6), "000101");
  std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
  EXPECT_EQ(store::read_equal(store::key_number(store::F_AUFTEXT, 1), "000100AK", rec.data()), store::ERR_NOT_FOUND);
}

}  // namespace

}  // namespace orders_test
