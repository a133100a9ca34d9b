// "Zeile kalkulieren": a changed line is kept only when the user says so,
// F3 gives back the line as it was, Up/Down pass over unpriced lines, and
// "Einkaufspreis ermitteln" takes the article's purchase price.
#include "orders/calculation_menu.h"

#include "orders_fixture.h"

namespace orders_test {

namespace {

constexpr int F9 = ext(platform::SCAN_F9);

// The calculation gets the document and the current line by reference, so the tests read its
// outcome from both: the line's prices and price mode, and the line the user ended on.
class LineCalculation : public OrdersTest {
 protected:
  static OrderDocument three_lines() {
    OrderLine a = article_line("PIPE", 2), b = article_line("CABLE", 3);
    a.prices[0] = 8;
    a.material_price = 10;
    a.labour_price = 30;
    a.minutes = 30;
    b.prices[0] = 4;
    b.material_price = 5;
    OrderLine text;
    text.kind = KIND_TEXT;
    return document("000700", {a, text, b});
  }
  std::vector<std::string> run(OrderDocument& doc, size_t& current, std::vector<int> keys) {
    Script s(std::move(keys));
    orders::line_calculation(doc, current);
    // Whatever the keys were, the calculation must have closed its windows by the time it returns.
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
  // Interior cells of the window at row 3.
  static std::string at(const std::string& shot, int row, int col, int n) { return cells(shot, row + 4, col + 1, n); }
};

// Down on a changed line brings the question before it moves. 'J' keeps 12.50 and marks the line
// 'Z'; 'N' puts back 10.00 with mode 'A'. The move to the next priced line takes place after
// either answer.
TEST_F(LineCalculation, AChangedLineIsKeptOnlyWhenConfirmed) {
  struct Case {
    const char* what;
    std::vector<int> answer;
    float material;
    char mode;
  } cases[] = {
      {"kept", {'J', ENTER}, 12.5f, 'Z'},
      {"given back", {'N', ENTER}, 10.0f, 'A'},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, as the first one leaves its line changed.
    OrderDocument doc = three_lines();
    size_t current = 0;
    auto shots = run(doc, current, typed("12.50") + std::vector<int>{DOWN, SNAP} + c.answer + std::vector<int>{SNAP, ESC});
    ASSERT_EQ(shots.size(), 2u) << c.what;
    EXPECT_NE(shots[0].find("Zeilenkalkulation speichern ? (J/N) :"), std::string::npos) << c.what;
    EXPECT_FLOAT_EQ(doc.lines[0].material_price, c.material) << c.what;
    EXPECT_EQ(doc.lines[0].price_mode, c.mode) << c.what;
    EXPECT_EQ(current, 2u) << c.what << ": the text line is passed over";
    EXPECT_EQ(at(shots[1], 1, 11, 5), "CABLE") << c.what;
  }
}

TEST_F(LineCalculation, FiguresOfTheLineAndF3GivesItBack) {
  OrderDocument doc = three_lines();
  size_t current = 0;
  // Enter ends the input of the price, so the figures are worked out anew before the first
  // snapshot.
  auto shots = run(doc, current, typed("20") + std::vector<int>{ENTER, SNAP, F3, SNAP, ESC});
  ASSERT_EQ(shots.size(), 2u);
  // Material 20.00 a unit, 2 units: 40.00 against a cost of 16.00.
  EXPECT_EQ(at(shots[0], 8, 18, 10), "     20.00");
  EXPECT_EQ(at(shots[0], 8, 43, 10), "     40.00");
  EXPECT_EQ(at(shots[0], 7, 43, 10), "     16.00");
  // The margin is 40.00 - 16.00 = 24.00, which is 60 % of the sales of 40.00.
  EXPECT_EQ(at(shots[0], 8, 55, 9), "    24.00");
  EXPECT_EQ(at(shots[0], 8, 69, 8), "   60.00");
  EXPECT_EQ(at(shots[1], 8, 18, 10), "     10.00") << "F3: the line as it was";
  // After F3 the line counts as unchanged: ESC leaves at once, and the script holds no answer to a
  // question.
  EXPECT_FLOAT_EQ(doc.lines[0].material_price, 10.0f);
}

TEST_F(LineCalculation, EinkaufspreisErmittelnTakesTheArticlesPurchasePrice) {
  add_article({"PIPE", "MAT ", 9.5});
  OrderDocument doc = three_lines();
  size_t current = 0;
  std::vector<int> keys = {F9};
  // Five times Down after F9 reaches the sixth menu item.
  for (int i = 0; i < 5; ++i) keys.push_back(DOWN);
  keys.push_back(ENTER);
  auto shots = run(doc, current, keys + std::vector<int>{SNAP, ESC, 'J', ENTER});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(at(shots[0], 6, 18, 10), "      9.50");
  EXPECT_EQ(at(shots[0], 7, 43, 10), "     19.00") << "material cost of 2 units";
  // The new purchase price reaches the document through the 'J' after ESC, in the same way as a
  // price typed by hand.
  EXPECT_FLOAT_EQ(doc.lines[0].prices[0], 9.5f);
  EXPECT_EQ(doc.lines[0].price_mode, 'Z');
}

}  // namespace

}  // namespace orders_test
