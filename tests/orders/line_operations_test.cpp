// The lines editor's operations without the screen: alternatives around
// insert and delete, the four values of the titles when a title goes or
// comes with copied lines, the numbering after each change, the typed
// unit price and the figures panel.
#include "orders/line_operations.h"

#include "orders/line_figures.h"
#include "orders/line_rules.h"
#include "orders/lines_screen.h"
#include "orders_fixture.h"

namespace orders_test {

namespace {

using orders::delete_line;
using orders::insert_line_before;

// A completed line whose number also serves as its first text. It starts in price mode 'A', so
// that a change to 'Z' shows.
OrderLine kind_line(const char* number, int16_t kind, float q = 1) {
  OrderLine l;
  fill_text(l.article_number, 15, number);
  fill_text(l.texts[0].text, TEXT_BLOCK_WIDTH, number);
  l.kind = kind;
  l.quantity = q;
  l.completed = 1;
  l.price_mode = 'A';
  return l;
}

// Builds a document without the store. The trailing empty line is added before the numbering runs,
// since the operations count on it being there; the numbering then fills in the position texts and
// title numbers the tests compare. The minute rate of 1 is set for all titles.
OrderDocument doc_of(std::vector<OrderLine> lines, char numbering = '2') {
  OrderDocument d;
  std::memcpy(d.header.order_number, "000700", 6);
  d.header.numbering_mode = numbering;
  for (TitleParams& t : d.header.titles) t.minute_rate = 1;
  d.lines = std::move(lines);
  ensure_trailing_empty_line(d);
  (void)renumber_lines(d);
  return d;
}

std::string position(const OrderDocument& d, size_t i) { return std::string(d.lines[i].position_text, 7); }

// A line after ALT carries its kind plus KIND_ALTERNATIVE_OFFSET. When the ALT line goes, the
// offset is taken off again, but it must not be taken off a text or title, which never received
// it: a text of kind 20 would otherwise turn into a 10.
TEST(LineOperations, DeletingTheAltLineGivesBackOnlyAPricedKind) {
  struct Case {
    int16_t after_alt, restored;
  } cases[] = {
      {KIND_LABOUR + KIND_ALTERNATIVE_OFFSET, KIND_LABOUR},  // ALT + LOHN: 13 back to 3
      {KIND_ITEM + KIND_ALTERNATIVE_OFFSET, KIND_ITEM},
      {KIND_TEXT, KIND_TEXT},    // a text after ALT stays 20
      {KIND_TITLE, KIND_TITLE},  // a title stays a title
  };
  for (const Case& c : cases) {
    OrderDocument d = doc_of({kind_line("ALT", KIND_ALT), kind_line("NEXT", c.after_alt)});
    auto deleted = delete_line(d, 0);
    ASSERT_TRUE(deleted.deleted);
    // The line after ALT, now first, and the trailing empty line.
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].kind, c.restored) << c.after_alt;
  }
}

// An alternative has to stand directly after its ALT line. The inserted empty line parts the two,
// so the special line loses its offset; the order is then ALT, empty, SOND, empty.
TEST(LineOperations, InsertingBeforeAnAlternativeEndsItAndKeepsTheEmptyLineLast) {
  OrderDocument d = doc_of({kind_line("ALT", KIND_ALT), kind_line("SOND", KIND_SPECIAL + KIND_ALTERNATIVE_OFFSET)});
  ASSERT_EQ(insert_line_before(d, 1), 0);
  ASSERT_EQ(d.lines.size(), 4u);
  EXPECT_EQ(d.lines[1].kind, KIND_EMPTY);
  EXPECT_EQ(d.lines[2].kind, KIND_SPECIAL);
  EXPECT_EQ(d.lines.back().kind, KIND_EMPTY);
  // The trailing empty line is never deleted.
  EXPECT_FALSE(delete_line(d, d.lines.size() - 1).deleted);
  EXPECT_EQ(d.lines.size(), 4u);
}

TEST(LineOperations, NumberingAfterInsertAndDelete) {
  // Mode 1: the title "01     ", its positions "01.001 ", "01.002 ".
  OrderDocument d = doc_of({kind_line("T", KIND_TITLE), kind_line("A", KIND_ITEM), kind_line("B", KIND_ITEM)}, '1');
  EXPECT_EQ(position(d, 0), "01     ");
  EXPECT_EQ(position(d, 1), "01.001 ");
  EXPECT_EQ(position(d, 2), "01.002 ");
  // The order is now title, empty, A, B, empty: B has moved to index 3 but keeps "01.002 ", as the
  // empty line takes no number.
  ASSERT_EQ(insert_line_before(d, 1), 0);
  EXPECT_EQ(position(d, 1), "       ") << "the empty line has no number";
  EXPECT_EQ(position(d, 3), "01.002 ");
  ASSERT_TRUE(delete_line(d, 2).deleted);
  EXPECT_EQ(position(d, 2), "01.001 ") << "B moves up to the first position";
  // Mode 2 runs across titles: "0001   ", "0002   ".
  OrderDocument r = doc_of({kind_line("A", KIND_ITEM), kind_line("T", KIND_TITLE), kind_line("B", KIND_ITEM)}, '2');
  // In this mode the title gets no number and does not start the count again, so B follows A with
  // 2.
  EXPECT_EQ(position(r, 0), "0001   ");
  EXPECT_EQ(position(r, 1), "       ");
  EXPECT_EQ(position(r, 2), "0002   ");
}

// The header keeps four values per title, found by title number. When T2 goes, T3 becomes title 2,
// and its values have to move from place 3 to place 2, or C would be priced with those of the
// deleted title. T3 is an alternative title and counts like any other.
TEST(LineOperations, DeletingTheMiddleOfThreeTitlesMovesTheLastTitlesFourValues) {
  OrderDocument d = doc_of({kind_line("T1", KIND_TITLE), kind_line("A", KIND_ITEM), kind_line("T2", KIND_TITLE),
                            kind_line("B", KIND_ITEM), kind_line("T3", KIND_ALT_TITLE), kind_line("C", KIND_ITEM)});
  for (int t = 1; t <= 3; ++t) d.header.titles[t] = TitleParams{10.0 * t, 20.0 * t, 1.0 + t, 5.0 * t};
  // A copy, taken before the deletion moves the values. Title 3 holds labour surcharge 30,
  // material surcharge 60, minute rate 4 and material cost 15.
  const TitleParams third = d.header.titles[3];
  ASSERT_EQ(d.lines[5].title_number, 3);
  auto deleted = delete_line(d, 2);
  ASSERT_TRUE(deleted.deleted);
  const TitleParams& moved = d.header.titles[2];
  EXPECT_EQ(moved.labour_surcharge, third.labour_surcharge);
  EXPECT_EQ(moved.material_surcharge, third.material_surcharge);
  EXPECT_EQ(moved.minute_rate, third.minute_rate);
  EXPECT_EQ(moved.material_cost, third.material_cost);
  EXPECT_EQ(d.header.titles[1].labour_surcharge, 10.0) << "the first title keeps its values";
  EXPECT_EQ(d.lines[2].title_number, 1) << "B now stands under the first title";
  // T3 has moved from index 4 to 3 and C from 5 to 4; both belong to title 2 now.
  EXPECT_EQ(d.lines[4].title_number, 2);
  // C is priced with its title's values: labour 1 minute at rate 4 plus 30 %.
  d.lines[4].minutes = 1;
  calc::price_line(d.header, d.lines[4]);
  EXPECT_FLOAT_EQ(d.lines[4].labour_price, 5.2f);
}

// The reverse of the deletion: a title copied in between T1 and T2 takes place 2 in the header,
// and T2's 22 % moves on to place 3 instead of being overwritten.
TEST(LineOperations, CopiedTitlesBringTheirValuesAndTheFollowingTitlesMoveUp) {
  OrderDocument d = doc_of({kind_line("T1", KIND_TITLE), kind_line("A", KIND_ITEM), kind_line("T2", KIND_TITLE)});
  d.header.titles[1].material_surcharge = 11;
  d.header.titles[2].material_surcharge = 22;
  // Two lines copied in before T2: a title carrying 33 % and its item.
  OrderLine copied_title = kind_line("TC", KIND_TITLE);
  copied_title.title_number = 1;  // as numbered in the other document
  // A copied title line brings its values along in its price fields, as the header they came from
  // belongs to the other document; prices[1] is the material surcharge.
  copied_title.prices[1] = 33;
  copied_title.prices[2] = 2;
  d.lines.insert(d.lines.begin() + 2, {copied_title, kind_line("X", KIND_ITEM)});
  // Called after the lines are in the document, with the index of the first copied line and their
  // number.
  orders::take_copied_titles(d, 2, 2);
  EXPECT_EQ(d.header.titles[1].material_surcharge, 11);
  EXPECT_EQ(d.header.titles[2].material_surcharge, 33);
  EXPECT_EQ(d.header.titles[3].material_surcharge, 22);
  EXPECT_EQ(d.lines[3].title_number, 2);
  EXPECT_EQ(d.lines[4].title_number, 3);
}

// A typed unit price is shared out in the proportion of the old parts: 100 on 30 and 10 gives 100
// x 30 / 40 = 75 and 25. With both parts 0 there is no proportion, so all of it goes to the
// material. Each case leaves the line in mode 'Z'.
TEST(LineOperations, UnitPriceTyped) {
  const double markups[4] = {10, 20, 30, 40};
  struct Case {
    const char* what;
    int16_t kind;
    float material, labour, purchase;
    double typed;
    float want_material, want_labour;
  } cases[] = {
      {"split by the parts", KIND_ITEM, 30, 10, 5, 100, 75, 25},
      {"LOHN: labour only", KIND_LABOUR, 0, 10, 5, 12.5, 0, 12.5},
      {"no parts: all material", KIND_ITEM, 0, 0, 5, 40, 40, 0},
  };
  OrderHeader h;
  for (const Case& c : cases) {
    OrderLine l = kind_line("A", c.kind);
    l.material_price = c.material;
    l.labour_price = c.labour;
    l.prices[0] = c.purchase;
    orders::set_unit_price(h, l, c.typed, markups);
    EXPECT_FLOAT_EQ(l.material_price, c.want_material) << c.what;
    EXPECT_FLOAT_EQ(l.labour_price, c.want_labour) << c.what;
    EXPECT_EQ(l.price_mode, 'Z') << c.what;
  }
  // Without a purchase price the sale prices are derived back from the
  // material part: 20 % surcharge and 25 % material cost on 60.00 give a
  // purchase price of 40.00, sale price 1 = 50.00 + 10 %.
  h.titles[0].material_surcharge = 20;
  h.titles[0].material_cost = 25;
  OrderLine l = kind_line("A", KIND_ITEM);
  orders::set_unit_price(h, l, 60, markups);
  EXPECT_FLOAT_EQ(l.material_price, 60.0f);
  // 60 / 1.20 = 50 and 50 / 1.25 = 40. The markups go on the 50: the first gives 55 in prices[1],
  // the fourth 50 + 40 % = 70 in prices[4].
  EXPECT_FLOAT_EQ(l.prices[1], 55.0f);
  EXPECT_FLOAT_EQ(l.prices[4], 70.0f);
  // The 40.00 is a step of the calculation and is not written to the line, which still has no
  // purchase price.
  EXPECT_FLOAT_EQ(l.prices[0], 0.0f);
}

// The columns of a row are fixed: position from 1, text from 9, quantity from 51, unit price from
// 60 and amount from 70. The second argument is the number of decimals of the quantity.
TEST(LineOperations, RowsShowTheirKindsColumns) {
  OrderLine item = kind_line("CABLE", KIND_ITEM, 3);
  item.material_price = 2;
  item.labour_price = 0.5f;
  fill_text(item.position_text, 7, "0001");
  std::string row = orders::line_row_text(item, 2);
  EXPECT_EQ(row.substr(1, 7), "0001   ");
  EXPECT_EQ(row.substr(9, 5), "CABLE");
  EXPECT_EQ(row.substr(51, 8), "    3.00");
  // Material 2.00 and labour 0.50 make the unit price; the amount is 3 x 2.50.
  EXPECT_EQ(row.substr(60, 9), "     2.50");
  EXPECT_EQ(row.substr(70, 9), "     7.50");
  EXPECT_EQ(orders::line_row_text(item, 3).substr(51, 8), "   3.000");
  OrderLine alternative = item;
  alternative.kind = KIND_LABOUR + KIND_ALTERNATIVE_OFFSET;
  // An alternative shows its unit price mark in place of an amount.
  EXPECT_EQ(orders::line_row_text(alternative, 2).substr(70, 9), "   E. P. ");
  OrderLine text = kind_line("Nur Text", KIND_TEXT, 3);
  // From column 50 to the end a text line is blank, although this one has a quantity of 3.
  EXPECT_EQ(orders::line_row_text(text, 2).substr(50), std::string(29, ' '));
  OrderLine surcharge = kind_line("ZU", KIND_SURCHARGE, 5);
  EXPECT_EQ(orders::line_row_text(surcharge, 2).substr(51, 8), "    5.00");
  OrderLine huge = item;
  // With two decimals this needs 12 places, and the column has 8.
  huge.quantity = 123456792.0f;
  EXPECT_EQ(orders::line_row_text(huge, 2).substr(51, 8), "********") << "never into the next column";
}

TEST(LineOperations, FiguresOfTheCurrentLine) {
  OrderHeader h;
  h.titles[1] = TitleParams{0, 0, 0.5, 10};
  h.time_surcharge_percent = 20;
  h.line_figures_percent = 30;
  OrderLine l = kind_line("A", KIND_ITEM, 2);
  l.title_number = 1;
  l.prices[0] = 10;  // EK
  l.material_price = 15;
  l.labour_price = 12;
  l.minutes = 10;  // t' = 12, labour cost 6.00 a unit
  l.list_price = 20;
  l.article_discount_percent = 10;
  auto f = orders::line_figures(h, l, 4);
  EXPECT_DOUBLE_EQ(f.material.sales, 30);
  // 2 x 10 plus the title's 10 % material cost.
  EXPECT_DOUBLE_EQ(f.material.cost, 22);
  EXPECT_DOUBLE_EQ(f.labour.sales, 24);
  // 10 minutes plus 20 % are 12, at a rate of 0.5 that is 6.00 a unit, for 2 units 12.00.
  EXPECT_DOUBLE_EQ(f.labour.cost, 12);
  EXPECT_DOUBLE_EQ(f.total.margin, 20);
  // Sales are 30 + 24 = 54 and costs 22 + 12 = 34. The margin of 20 is 37.037 % of the sales,
  // rounded to two decimals.
  EXPECT_DOUBLE_EQ(f.total.percent, 37.04);
  EXPECT_DOUBLE_EQ(f.list_difference, 8);  // 40 x (30 - 10) %
  // The sales of 54 and the list difference of 8.
  EXPECT_DOUBLE_EQ(f.total_with_list, 62);
  EXPECT_DOUBLE_EQ(f.minutes, 24);
  // The line's index 4 is shown as place 5, counted from one.
  EXPECT_EQ(f.index, 5);
  EXPECT_EQ(f.title, 1);
  l.kind = KIND_LABOUR;
  EXPECT_DOUBLE_EQ(orders::line_figures(h, l, 0).material.cost, 0) << "LOHN has no material cost";
  // Without a quantity the sales are 0, and the percentage must not be divided by them.
  l.quantity = 0;
  EXPECT_DOUBLE_EQ(orders::line_figures(h, l, 0).total.percent, 0) << "no sales, no percentage";
}

}  // namespace

}  // namespace orders_test
