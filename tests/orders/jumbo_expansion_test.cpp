// Choosing and expanding a Jumbo: the multiplier, one line per component,
// a service taking in the articles after it, two levels of nesting, and
// what cannot be expanded named instead of left out.
#include "orders/jumbo_expansion.h"

#include "orders/article_lookup.h"
#include "orders_fixture.h"
#include "shell/status_line.h"

namespace orders_test {

namespace {

using orders::OrderSession;

// Choosing and expanding are two calls: fill_line_from_article asks for the multiplier and answers
// FILL_JUMBO, then expand_jumbo puts the component lines in place of the chosen line. The tests
// compare the resulting lines with quantities worked out from the Jumbo stored at their start.
class JumboExpansion : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    use_test_supplier();
    orders::reset_search_state();
    // The search state is shared by the whole program. In this mode the text given to
    // fill_line_from_article is taken as a Jumbo number; TearDown resets it so that later tests do
    // not inherit the mode.
    orders::search_state().mode = orders::SEARCH_JUMBO_NUMBER;
    add_article({"CABLE", "MAT ", 2, 4, 3});
    add_article({"SERVICE", "LEIS", 20, 40, 30});
    add_article({"CLIP", "MAT ", 1, 10, 0, 1, true});
  }
  void TearDown() override {
    orders::reset_search_state();
    OrdersTest::TearDown();
  }
  // No article lines are given, yet the document still has its trailing empty line, and that is
  // the one the Jumbo is chosen on. Numbering mode '2' gives running numbers such as "0002   ".
  static OrderSession session() {
    OrderSession s;
    s.doc = document("000800", {});
    s.doc.header.numbering_mode = '2';
    return s;
  }
  // The Jumbo chosen by number with the typed multiplier keys, then
  // expanded with `during` keys; the screens snapped on the way.
  static std::vector<std::string> choose_and_expand(OrderSession& s, const std::string& jumbo, std::vector<int> multiplier,
                                                    std::vector<int> during = {}) {
    // Both calls read from the same script, so the multiplier's keys must come first and the
    // answers to the questions and messages of the expansion after them.
    Script k(multiplier + during);
    EXPECT_EQ(orders::fill_line_from_article(s, jumbo), orders::FILL_JUMBO);
    (void)orders::expand_jumbo(s);
    return k.snapshots;
  }
  static std::string number_of(const OrderLine& l) { return std::string(l.article_number, 15); }
  // Gives back the text itself when a screen shows it, otherwise a marked copy, so that a failed
  // comparison prints which message was missing.
  static std::string has(const std::vector<std::string>& shots, const std::string& text) {
    for (const std::string& s : shots)
      if (s.find(text) != std::string::npos) return text;
    return "(not shown) " + text;
  }
};

// With the multiplier 2 the cable becomes 1.5 x 2 = 3 and the service 1 x 2 = 2. The service
// stands last here, so the cable before it keeps a line of its own.
TEST_F(JumboExpansion, TwoJumbosOfCableAndServiceGiveTwoLines) {
  add_jumbo("SET", {{"CABLE", 1.5}, {"SERVICE", 1}});
  OrderSession s = session();
  (void)choose_and_expand(s, "SET", typed("2") + std::vector<int>{ENTER});

  ASSERT_EQ(s.doc.lines.size(), 3u);
  EXPECT_EQ(number_of(s.doc.lines[0]), padded("CABLE", 15));
  EXPECT_FLOAT_EQ(s.doc.lines[0].quantity, 3.0f);
  EXPECT_EQ(s.doc.lines[0].kind, KIND_ITEM);
  EXPECT_EQ(number_of(s.doc.lines[1]), padded("JSET", 15)) << "the service line carries the Jumbo";
  EXPECT_FLOAT_EQ(s.doc.lines[1].quantity, 2.0f);
  EXPECT_EQ(s.doc.lines[1].kind, KIND_ITEM) << "inside a Jumbo a service counts as an item";
  EXPECT_FLOAT_EQ(s.doc.lines[1].prices[0], 20.0f) << "nothing after it to take in";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(s.doc.lines[size_t(i)].completed, 1);
  EXPECT_EQ(s.doc.lines[2].kind, KIND_EMPTY);
  // The current line is the one after the last expanded line, here the trailing empty one.
  EXPECT_EQ(s.current, 2u);
  EXPECT_EQ(std::string(s.doc.lines[1].position_text, 7), "0002   ");
  EXPECT_TRUE(s.doc.header.changed);
}

TEST_F(JumboExpansion, ServiceFirstTakesInTheArticlesAfterIt) {
  add_jumbo("SET", {{"SERVICE", 1}, {"CABLE", 1.5}, {"CLIP", 4}});
  OrderSession s = session();
  (void)choose_and_expand(s, "SET", typed("2") + std::vector<int>{ENTER});

  // Three components give one line, since both articles go into the service; the second line is
  // the trailing empty one.
  ASSERT_EQ(s.doc.lines.size(), 2u);
  const OrderLine& l = s.doc.lines[0];
  EXPECT_EQ(number_of(l), padded("JSET", 15));
  EXPECT_FLOAT_EQ(l.quantity, 2.0f);
  // 20 + 1.5 x 2 a Jumbo, and the clip once per position: 4 x 1 / 2.
  EXPECT_FLOAT_EQ(l.prices[0], 25.0f);
  // Sale price of one Jumbo: 40 for the service, 1.5 x 4 = 6 for the cable and 4 x 10 / 2 = 20 for
  // the clips, whose number does not grow with the multiplier and is therefore shared between the
  // two Jumbos.
  EXPECT_FLOAT_EQ(l.prices[1], 40.0f + 6.0f + 20.0f);
  // The service's 30 minutes and 1.5 x 3 for the cable; the clip has none.
  EXPECT_FLOAT_EQ(l.minutes, 30.0f + 4.5f);
}

TEST_F(JumboExpansion, MultiplierAskedAgainUntilNotZeroEscLeavesTheLineEmpty) {
  add_jumbo("SET", {{"CABLE", 1}});
  OrderSession s = session();
  (void)choose_and_expand(s, "SET", typed("0") + std::vector<int>{ENTER} + typed("3") + std::vector<int>{ENTER});
  ASSERT_EQ(s.doc.lines.size(), 2u);
  EXPECT_FLOAT_EQ(s.doc.lines[0].quantity, 3.0f);

  OrderSession t = session();
  Script k({ESC});
  // Giving up the multiplier is answered like an article that was not found, so the caller has
  // nothing to expand and the line keeps its blank article number.
  EXPECT_EQ(orders::fill_line_from_article(t, "SET"), orders::FILL_NOT_FOUND);
  EXPECT_EQ(t.doc.lines[0].article_number[0], ' ');
}

// OUTER is the first level, INNER the second and INNER2 the third, which is named and passed over.
// The 'J' in front of a component's number makes it a Jumbo: JNOJUMBO is therefore looked for as
// Jumbo NOJUMBO, while GONE is looked for as an article.
TEST_F(JumboExpansion, TwoLevelsExpandedTheThirdAndMissingComponentsNamed) {
  add_jumbo("INNER2", {{"CLIP", 1}});
  add_jumbo("INNER", {{"CABLE", 2}, {"JINNER2", 1}});
  add_jumbo("OUTER", {{"JINNER", 3}, {"GONE", 1}, {"JNOJUMBO", 1}, {"CABLE", 1}});
  OrderSession s = session();
  auto shots = choose_and_expand(s, "OUTER", typed("1") + std::vector<int>{ENTER},
                                 {SNAP, ENTER, SNAP, ENTER, SNAP, ENTER});

  // Two cable lines and the trailing empty line: what cannot be expanded leaves no line behind.
  ASSERT_EQ(s.doc.lines.size(), 3u);
  EXPECT_EQ(number_of(s.doc.lines[0]), padded("CABLE", 15));
  EXPECT_FLOAT_EQ(s.doc.lines[0].quantity, 6.0f) << "3 inner Jumbos of 2";
  EXPECT_EQ(number_of(s.doc.lines[1]), padded("CABLE", 15));
  EXPECT_FLOAT_EQ(s.doc.lines[1].quantity, 1.0f);
  EXPECT_EQ(has(shots, "Jumbo INNER2         in dritter Ebene wird nicht aufgelöst !"),
            "Jumbo INNER2         in dritter Ebene wird nicht aufgelöst !");
  EXPECT_EQ(has(shots, "Jumbo-Artikel GONE            nicht gefunden !"),
            "Jumbo-Artikel GONE            nicht gefunden !");
  EXPECT_EQ(has(shots, "Jumbo NOJUMBO        nicht gefunden !"), "Jumbo NOJUMBO        nicht gefunden !");
}

// The 7 typed during the expansion is the line's final quantity: it is not multiplied by the 2
// Jumbos, which would give 14.
TEST_F(JumboExpansion, ComponentOfQuantityZeroAsksItsQuantity) {
  add_jumbo("SET", {{"CABLE", 0}});
  OrderSession s = session();
  (void)choose_and_expand(s, "SET", typed("2") + std::vector<int>{ENTER}, typed("7") + std::vector<int>{ENTER});
  EXPECT_FLOAT_EQ(s.doc.lines[0].quantity, 7.0f);
}

TEST_F(JumboExpansion, ExpansionInTheMiddleInsertsLinesBeforeTheFollowingOnes) {
  add_jumbo("SET", {{"CABLE", 1}, {"CLIP", 1}});
  OrderSession s = session();
  s.doc.lines.insert(s.doc.lines.begin(), article_line("LAST", 1));
  // Both inserts go to the front, so this later one ends up first: an empty line to choose the
  // Jumbo on, then LAST, then the trailing empty line.
  s.doc.lines.insert(s.doc.lines.begin(), OrderLine());
  s.current = 0;
  (void)choose_and_expand(s, "SET", typed("1") + std::vector<int>{ENTER});
  // The first component takes the place of the empty line and the second is inserted after it, so
  // the three lines become four and LAST moves from 1 to 2.
  ASSERT_EQ(s.doc.lines.size(), 4u);
  EXPECT_EQ(number_of(s.doc.lines[0]), padded("CABLE", 15));
  EXPECT_EQ(number_of(s.doc.lines[1]), padded("CLIP", 15));
  EXPECT_EQ(number_of(s.doc.lines[2]), padded("LAST", 15)) << "no empty line left between";
  EXPECT_EQ(s.current, 2u);
}

}  // namespace

}  // namespace orders_test
