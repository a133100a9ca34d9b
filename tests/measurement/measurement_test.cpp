// Measurement: the seven formulas and their printed lines, the sheet, the
// three quantity settings on position lines only, the totals with their
// percentages, the save that takes the run into the lines under the
// order's own number, and one run through the module's screens.
#include <cmath>
#include <filesystem>

#include "../orders/orders_fixture.h"
#include "measurement/measured_quantities.h"
#include "measurement/measurement_rows.h"
#include "measurement/measurement_sheet.h"
#include "measurement/measurement_state.h"
#include "print/aufmass_spool.h"
#include "print/printer_table.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"

namespace measurement_test {

namespace {

using namespace orders_test;
using namespace measurement;

// Builds a row and has it computed, so that a test can state formula, count and dimensions in one
// expression. Dimensions not given keep the row's initial values, those beyond the third are
// dropped.
MeasurementRow computed(int formula, double count, std::vector<double> dims, const char* text = "") {
  MeasurementRow r;
  r.formula = formula;
  r.count = count;
  for (size_t i = 0; i < dims.size() && i < 3; ++i) r.dims[i] = dims[i];
  calc::fill_text(r.free_text, FREE_TEXT_WIDTH, text);
  compute_row(r);
  return r;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Goes on one character after the last find, so overlapping finds count as well: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The count multiplies whatever the formula gives. Worked out: the trapezoid is (2 + 4) / 2 x 3 =
// 9, two triangles are 2 x 4 x 3 / 2 = 12, and the circle takes its dimension as the radius, 2.5 x
// 2.5 x pi = 19.63495, rounded to 19.635.
TEST(MeasurementRows, EachFormulaGivesItsResultRoundedToThousandths) {
  struct Case {
    int formula;
    double count;
    std::vector<double> dims;
    double result;
  } cases[] = {
      {RECTANGLE, 2, {3.5, 2.25}, 15.75},
      {CIRCLE, 1, {1}, 3.142},
      {CIRCLE, 1, {2.5}, 19.635},
      {TRAPEZOID, 1, {2, 4, 3}, 9.0},
      {ADDITION, 1, {0.0015}, 0.002},
      {ADDITION, -1, {2.0004}, -2.0},  // rounded alike on both sides of 0
      {TRIANGLE, 2, {4, 3}, 12.0},
      {CUBOID, 1, {2, 3, 0.5}, 3.0},
      {FREE_FORM, 3, {1.25}, 3.75},
      {42, 1, {7}, 7.0},  // an unknown formula adds
  };
  for (const Case& c : cases) {
    MeasurementRow r = computed(c.formula, c.count, c.dims);
    // The tolerance is far below a thousandth, so an unrounded result such as 3.14159 for 3.142
    // would fail; it just allows for the binary form of the decimals.
    EXPECT_NEAR(r.result, c.result, 1e-9) << formula_name(c.formula) << " " << c.count;
  }
}

// The last argument of row_text is the number of decimals. The texts are compared with their
// blanks because the columns of the printed sheet depend on them.
TEST(MeasurementRows, PrintedLinesOfTheFormulas) {
  EXPECT_EQ(row_text(computed(RECTANGLE, 2, {3.5, 2.25}), "m2  ", 3),
            "Rechteck :    2.000 X (   3.500 m X    2.250 m) ......... =   15.750 m2  \n");
  EXPECT_EQ(row_text(computed(CIRCLE, 1, {1}), "m2  ", 3),
            "Kreis    :    1.000 X ((   1.000 m)\xFD X 3.141)   ..........=    3.142 m2  \n")
      << "the sheet shows 3.141, the result is computed with 3.14159265";
  EXPECT_EQ(row_text(computed(ADDITION, 1, {0.0015}), "Stk ", 3),
            "Addition :    1.000 X     0.002 Stk  .................... =    0.002 Stk \n");

  // A trapezoid takes two printed lines, written as a fraction. The second is indented by 22
  // blanks, the width of "Trapez   :     1.00 X ", so that its bars stand under those of the
  // first.
  const std::string trapez = row_text(computed(TRAPEZOID, 1, {2, 4, 3}), "m2  ", 2);
  EXPECT_EQ(trapez, "Trapez   :     1.00 X \xB3   2.00 m +    4.00 m\xB3\n" + std::string(22, ' ') +
                        "\xB3          2          \xB3 X    3.00 m =     9.00 m2  \n");
  const std::string dreieck = row_text(computed(TRIANGLE, 1, {4, 3}), "m2  ", 2);
  EXPECT_EQ(count_of(dreieck, "\n"), 2u) << dreieck;
  EXPECT_EQ(dreieck.rfind("Dreieck  :     1.00 X (    4.00 m X     3.00 m)\n", 0), 0u) << dreieck;
  EXPECT_NE(dreieck.find(" 2             ......... =     6.00 m2  \n"), std::string::npos) << dreieck;

  // A free form prints its own text in place of a formula and leaves out count and dimensions. The
  // 12 characters of the text and 45 blanks fill 57 columns up to the result.
  const std::string free = row_text(computed(FREE_FORM, 1, {1.5}, "Nische links"), "m   ", 2);
  EXPECT_EQ(free, std::string("Nische links") + std::string(45, ' ') + " =     1.50 m   \n");
}

// Makes an order line of the item kind with its texts filled to their fixed widths; prices and
// measured quantities keep their initial values.
OrderLine position(const char* pos, const char* text, float quantity, const char* unit = "m2  ") {
  OrderLine l;
  l.kind = KIND_ITEM;
  l.quantity = quantity;
  fill_text(l.position_text, 7, pos);
  fill_text(l.unit, 4, unit);
  fill_text(l.texts[0].text, TEXT_BLOCK_WIDTH, text);
  return l;
}

Sheet sheet_for_test() {
  Sheet s;
  s.head.number = 3;
  s.head.date = "05.05.90";
  // Copies exactly the six digits, without a closing zero; the sheet prints them as "12/3456".
  std::memcpy(s.head.order_number, "123456", 6);
  s.head.name = "Muster";
  s.head.builder = "Neubau Weg 1";
  s.decimals = 3;
  return s;
}

// A row for another position closes the one before it, so the wall's sum, 15.750 + 1.250 = 17.000,
// has to appear ahead of the floor's heading.
TEST(MeasurementSheet, HeaderOnceEachPositionWithItsLineAndItsSum) {
  Sheet s = sheet_for_test();
  const OrderLine wall = position("    1.1", "Wand", 10), floor = position("    1.2", "Boden", 5);
  sheet_row(s, wall, computed(RECTANGLE, 2, {3.5, 2.25}));
  sheet_row(s, wall, computed(ADDITION, 1, {1.25}));
  sheet_row(s, floor, computed(ADDITION, 1, {4}));  // the wall's sum comes first
  // No further row follows the floor, so its sum has to be asked for.
  sheet_end_position(s);

  // rfind with position 0 can match at the very start alone, which makes this a test for the
  // beginning of the text.
  EXPECT_EQ(s.text.rfind("Aufmassberechnung  Nr. 03                Datum : 05.05.90        Seite 01\n"
                         "Auftrag-Nr.: 12/3456   Muster                                  \n"
                         "Bauherr    :           Neubau Weg 1                            \n",
                         0),
            0u)
      << s.text;
  EXPECT_EQ(count_of(s.text, "Aufmassberechnung"), 1u);
  EXPECT_EQ(count_of(s.text, "Position : "), 2u);
  const size_t wall_sum = s.text.find("Aufmass-Summe Pos.     1.1      17.000 m2  \n");
  const size_t floor_line = s.text.find("Position :     1.2   ");
  ASSERT_NE(wall_sum, std::string::npos) << s.text;
  ASSERT_NE(floor_line, std::string::npos);
  EXPECT_LT(wall_sum, floor_line);
  EXPECT_NE(s.text.find("Aufmass-Summe Pos.     1.2       4.000 m2  \n"), std::string::npos) << s.text;
}

// 40 trapezoids of two lines give 80 lines of rows, enough to force a second page. The position
// heading is repeated on each page, hence as many headings as pages.
TEST(MeasurementSheet, AFullPageStartsTheNextWithHeaderAndPosition) {
  Sheet s = sheet_for_test();
  const OrderLine wall = position("    1.1", "Wand", 10);
  for (int i = 0; i < 40; ++i) sheet_row(s, wall, computed(TRAPEZOID, 1, {2, 4, 3}));  // two lines each
  EXPECT_NE(s.text.find("Seite 02"), std::string::npos);
  EXPECT_EQ(count_of(s.text, "Position :     1.1"), size_t(s.page));
  size_t start = 0;
  for (int p = 0; p < s.page; ++p) {
    // Pages are parted by a form feed. The last one has none after it, so `end` is npos there and
    // the rest of the text is taken; the loop then stops by the page count before `start` is used
    // again.
    size_t end = s.text.find('\f', start);
    std::string page = s.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_LE(count_of(page, "\n"), size_t(SHEET_PAGE_LINES)) << "page " << p + 1;
    start = end + 1;
  }
}

// The returned number is that of the lines changed. The settings work on the vector in place, so
// each part begins with a fresh copy of `before`.
TEST(MeasuredQuantities, TheThreeSettingsActOnPositionLinesOnly) {
  OrderLine measured = position("    1", "Wand", 10);
  measured.measured_current = 12.5f;
  OrderLine surcharge;
  surcharge.kind = KIND_SURCHARGE;
  surcharge.quantity = 5;  // a percentage
  OrderLine page_number;
  page_number.kind = KIND_PAGE_NUMBER;
  page_number.quantity = 3;
  OrderLine alternative = position("    2", "Alternative", 4);
  // An alternative position is an item kind with an offset added, and it has to be treated as a
  // position like the plain one.
  alternative.kind = KIND_ITEM + KIND_ALTERNATIVE_OFFSET;
  alternative.measured_total = 1;
  const std::vector<OrderLine> before = {measured, surcharge, page_number, alternative};

  std::vector<OrderLine> lines = before;
  // The new quantity is the earlier total plus the current run: 0 + 12.5 for the first line, 1 + 0
  // for the alternative. The surcharge's 5 and the page number's 3 share the quantity field but
  // are no quantities.
  EXPECT_EQ(set_measured_quantities(lines, OFFERED_FROM_MEASURED), 2);
  EXPECT_FLOAT_EQ(lines[0].quantity, 12.5f) << "the measured quantity becomes the line's";
  EXPECT_FLOAT_EQ(lines[0].measured_total, 12.5f) << "and stays measured";
  EXPECT_FLOAT_EQ(lines[0].measured_current, 0);
  EXPECT_FLOAT_EQ(lines[1].quantity, 5) << "the surcharge percentage is untouched";
  EXPECT_FLOAT_EQ(lines[1].measured_total, 0);
  EXPECT_FLOAT_EQ(lines[2].quantity, 3) << "the page number is untouched";
  EXPECT_FLOAT_EQ(lines[3].quantity, 1);

  lines = before;
  EXPECT_EQ(set_measured_quantities(lines, MEASURED_FROM_OFFERED), 2);
  EXPECT_FLOAT_EQ(lines[0].measured_total, 10);
  EXPECT_FLOAT_EQ(lines[0].measured_current, 0);
  EXPECT_FLOAT_EQ(lines[1].measured_total, 0);
  EXPECT_FLOAT_EQ(lines[2].measured_total, 0);

  lines = before;
  lines[1].measured_total = 2;  // a stray figure goes too
  // Clearing reaches lines of other kinds too: the two positions and the surcharge with its stray
  // figure make 3, while the page number has nothing to clear and is not counted.
  EXPECT_EQ(set_measured_quantities(lines, CLEAR_MEASUREMENT), 3);
  for (const OrderLine& l : lines) {
    EXPECT_FLOAT_EQ(l.measured_total, 0);
    EXPECT_FLOAT_EQ(l.measured_current, 0);
  }
  EXPECT_FLOAT_EQ(lines[0].quantity, 10);
}

// Offered is quantity times price, 10 x 2.5 = 25 and 10 x 4 = 40. Measured takes the total and the
// current run together, 12.5 x 2.5 = 31.25 and 12.5 x 4 = 50, which is 125 percent of the offer.
TEST(MeasuredQuantities, TotalsOverPositionsWithTheirPercentages) {
  OrderLine a = position("    1", "A", 10);
  a.material_price = 2.5f;
  a.labour_price = 4;
  a.measured_total = 10;
  a.measured_current = 2.5f;
  OrderLine zu;
  zu.kind = KIND_SURCHARGE;
  zu.quantity = 10;
  zu.material_price = 99;  // a surcharge line counts nothing here
  const MeasurementTotals t = measurement_totals({a, zu});
  EXPECT_DOUBLE_EQ(t.offered_material, 25.0);
  EXPECT_DOUBLE_EQ(t.offered_labour, 40.0);
  EXPECT_DOUBLE_EQ(t.measured_material, 31.25);
  EXPECT_DOUBLE_EQ(t.measured_labour, 50.0);
  EXPECT_DOUBLE_EQ(measured_percent(t.measured_material, t.offered_material), 125.0);
  EXPECT_DOUBLE_EQ(measured_percent(12, 0), 0) << "nothing offered: no percentage";
  // An offered sum as small as 0.005 counts as nothing offered, although it is not exactly 0.
  EXPECT_DOUBLE_EQ(measured_percent(1, 0.005), 0);
  // More measured than offered gives a negative remainder: 10 - 12.5 = -2.5.
  EXPECT_DOUBLE_EQ(remaining_quantity(a), -2.5);
}

// Tests that go through stored orders. They save an order with store_order, change or measure it,
// and load it again, since what counts is the file and not the document in memory.
class MeasurementStore : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    // Both printers write into files of the test directory, so printed output can be read back
    // like the spool.
    dir.write_file(print::PRINTER_TABLE_FILE, "LPT1 datei lpt1.prn\nLPT2 datei lpt2.prn\n");
    // The measurement state outlives a single test, so it is reset before and after each one; a
    // run left over would otherwise show up in the next.
    reset_measurement_state();
    add_article({"TILE", "MAT ", 10, 20, 6});
  }
  void TearDown() override {
    reset_measurement_state();
    OrdersTest::TearDown();
  }
  static std::string order_counter() { return store::get_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR); }
  // Uses EXPECT because a function returning a value cannot contain ASSERT. The default variant
  // loads as the measuring module does; tests that want the lines as they are stored ask for
  // LOAD_FOR_ORDERS.
  static OrderDocument stored_order(const char* number, int variant = documents::LOAD_FOR_MEASUREMENT) {
    OrderDocument d;
    EXPECT_EQ(documents::load_order(d, number, variant), 0);
    return d;
  }
  // An order with a position quoted at 10 and a "ZU  " line of 5 %.
  static void store_order(const char* number) {
    // The surcharge goes in second: the tests rely on the tile being lines[0] and the "ZU  " line
    // lines[1].
    OrderLine zu;
    zu.kind = KIND_SURCHARGE;
    fill_text(zu.article_number, 4, "ZU  ");
    zu.quantity = 5;
    OrderLine tile = article_line("TILE", 10);
    fill_text(tile.position_text, 7, "      1");
    fill_text(tile.unit, 4, "m2  ");
    OrderDocument d = document(number, {tile, zu});
    std::memcpy(d.header.address_lines[0], "Muster", 6);
    ASSERT_EQ(documents::save_order(d), 0);
  }
};

// Saved without taking, the run of 4 stays current. Saved again with taking, it is added to the
// total, 2 + 4 = 6, and the current figure returns to 0. The order counter must not move, as
// saving an order again under its own number needs no new one.
TEST_F(MeasurementStore, SaveTakesTheRunIntoTheTotalsUnderTheOrdersOwnNumber) {
  store_order("000100");
  const std::string counter = order_counter();
  OrderDocument d = stored_order("000100");
  d.lines[0].measured_total = 2;
  d.lines[0].measured_current = 4;
  ASSERT_EQ(save_measurement(d, false), 0);
  OrderDocument kept = stored_order("000100");
  EXPECT_FLOAT_EQ(kept.lines[0].measured_current, 4) << "not taken: the run stays current";

  ASSERT_EQ(save_measurement(kept, true), 0);
  OrderDocument taken = stored_order("000100");
  EXPECT_FLOAT_EQ(taken.lines[0].measured_current, 0);
  EXPECT_FLOAT_EQ(taken.lines[0].measured_total, 6);
  EXPECT_EQ(std::string(taken.header.order_number, 6), "000100");
  EXPECT_EQ(order_counter(), counter) << "no new number was taken";
}

// The setting has already moved the run into the total, so taking the run on saving adds nothing
// more: 12.5 stays 12.5 and is not doubled. The result 1 shows that the surcharge was not counted.
TEST_F(MeasurementStore, OfferedFromMeasuredIsSavedWithTheNewQuantityAndTheSurchargeAsItWas) {
  store_order("000100");
  OrderDocument d = stored_order("000100");
  d.lines[0].measured_current = 12.5f;
  ASSERT_EQ(set_measured_quantities(d.lines, OFFERED_FROM_MEASURED), 1);
  ASSERT_EQ(save_measurement(d, true), 0);
  OrderDocument after = stored_order("000100", documents::LOAD_FOR_ORDERS);
  EXPECT_FLOAT_EQ(after.lines[0].quantity, 12.5f);
  EXPECT_FLOAT_EQ(after.lines[0].measured_total, 12.5f);
  EXPECT_EQ(after.lines[1].kind, KIND_SURCHARGE);
  EXPECT_FLOAT_EQ(after.lines[1].quantity, 5);
}

TEST_F(MeasurementStore, LinesLoadedForMeasuringCarryMeasurementsOnPositionsOnly) {
  store_order("000100");
  OrderDocument d = stored_order("000100", documents::LOAD_FOR_ORDERS);
  d.lines[1].measured_total = 3;  // a surcharge line with a stray figure
  d.lines[0].measured_total = 2;
  ASSERT_EQ(documents::save_order(d), 0);
  // Shows that the stray figure really is in the file, so the 0 checked next comes from loading
  // for measurement and not from the save.
  EXPECT_FLOAT_EQ(stored_order("000100", documents::LOAD_FOR_ORDERS).lines[1].measured_total, 3);
  OrderDocument m = stored_order("000100");
  EXPECT_FLOAT_EQ(m.lines[1].measured_total, 0);
  EXPECT_FLOAT_EQ(m.lines[0].measured_total, 2);
}

// Closing empties the sheet: the same object is used for the second run and starts with a header
// again. Each closed sheet is appended with a form feed at its end, which makes two headers and
// two form feeds.
TEST_F(MeasurementStore, SheetsAppendToTheSpoolFileOrGoToThePrinter) {
  Sheet s = sheet_for_test();
  EXPECT_EQ(close_sheet(s, false, print::AUFMASS_SPOOL_FILE), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / print::AUFMASS_SPOOL_FILE)) << "an empty sheet goes nowhere";
  const OrderLine wall = position("    1.1", "Wand", 10);
  for (int run = 0; run < 2; ++run) {
    sheet_row(s, wall, computed(ADDITION, 1, {2}));
    ASSERT_EQ(close_sheet(s, false, print::AUFMASS_SPOOL_FILE), 0);
  }
  const std::string spool = dir.read_file(print::AUFMASS_SPOOL_FILE);
  EXPECT_EQ(count_of(spool, "Aufmassberechnung"), 2u);
  EXPECT_EQ(count_of(spool, "\f"), 2u);
  EXPECT_EQ(spool.back(), '\f');

  // With `true` the sheet goes to the printer, here the file lpt1.prn, and the spool must stay
  // byte for byte as it was.
  sheet_row(s, wall, computed(ADDITION, 1, {2}));
  ASSERT_EQ(close_sheet(s, true, print::AUFMASS_SPOOL_FILE), 0);
  const std::string printed = dir.read_file("lpt1.prn");
  EXPECT_NE(printed.find("Aufmassberechnung  Nr. 03"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\r\n"), std::string::npos) << "the printer gets its line ends";
  EXPECT_EQ(dir.read_file(print::AUFMASS_SPOOL_FILE), spool) << "printed directly, the spool stays as it was";
}

// Count 2 and dimension 6.25 give 12.50. Saving takes the run into the total, so the current
// figure is 0 afterwards, and the offered quantity stays 10.
TEST_F(MeasurementStore, RowsEnteredOnScreenAreSavedAndSpooled) {
  store_order("000100");
  std::vector<int> keys = typed("000100");
  // Enter alone accepts what a question proposes; "N" and "J" answer the first and the last of the
  // four.
  keys.insert(keys.end(), {ENTER, 'N', ENTER, ENTER, ENTER, 'J', ENTER});  // spool, take, number, right
  keys.push_back(SNAP);
  for (int k : typed("2")) keys.push_back(k);
  keys.push_back(ENTER);
  for (int k : typed("6.25")) keys.push_back(k);
  keys.insert(keys.end(), {ENTER, SNAP, F1, SNAP, ESC, 'J', ENTER});
  {
    // The inner block ends the script before the order and the spool are read back.
    Script s(keys);
    enter_measurements(99);
    ASSERT_GE(s.snapshots.size(), 2u);
    EXPECT_NE(s.snapshots[0].find("Pos.       1"), std::string::npos) << s.snapshots[0];
    EXPECT_NE(s.snapshots[0].find("ADDITION"), std::string::npos);
    EXPECT_NE(s.snapshots[0].find("Menge lt. Angebot"), std::string::npos) << "screen 340";
    EXPECT_NE(s.snapshots[1].find("12.50"), std::string::npos) << "the row's result" << s.snapshots[1];
  }
  OrderDocument after = stored_order("000100");
  EXPECT_FLOAT_EQ(after.lines[0].measured_total, 12.5f);
  EXPECT_FLOAT_EQ(after.lines[0].measured_current, 0);
  EXPECT_FLOAT_EQ(after.lines[0].quantity, 10);
  const std::string spool = dir.read_file(print::AUFMASS_SPOOL_FILE);
  // The module prints this sheet with two decimals, unlike the three of sheet_for_test().
  EXPECT_NE(spool.find("Addition :     2.00 X      6.25 m2   .................... =    12.50 m2  \n"), std::string::npos)
      << spool;
  EXPECT_NE(spool.find("Aufmass-Summe Pos.       1       12.50 m2  \n"), std::string::npos) << spool;
}

// The whole way by keys: one row of 1 x 12.5 is measured, then the offered quantity is replaced
// from the F9 menu, whose question is first declined and then confirmed.
TEST_F(MeasurementStore, OfferedQuantitiesFromTheMenuAfterTheirQuestion) {
  store_order("000100");
  std::vector<int> keys = typed("000100");
  keys.insert(keys.end(), {ENTER, 'N', ENTER, ENTER, ENTER, 'J', ENTER});
  keys.push_back(ENTER);  // count 1
  for (int k : typed("12.5")) keys.push_back(k);
  keys.push_back(ENTER);
  keys.push_back(F9);
  // Seven steps down lead to the entry; the number depends on the order of the menu and has to
  // follow when entries are added above it.
  for (int i = 0; i < 7; ++i) keys.push_back(DOWN);
  keys.insert(keys.end(), {ENTER, 'N', ENTER, F9});  // not answered J: nothing changes
  for (int i = 0; i < 7; ++i) keys.push_back(DOWN);
  keys.insert(keys.end(), {ENTER, 'J', ENTER, SNAP, F1, ESC, 'J', ENTER});
  {
    Script s(keys);
    enter_measurements(99);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_NE(s.snapshots[0].find("12.50 m2"), std::string::npos) << "the new quantity" << s.snapshots[0];
  }
  OrderDocument after = stored_order("000100", documents::LOAD_FOR_ORDERS);
  EXPECT_FLOAT_EQ(after.lines[0].quantity, 12.5f);
  // The figure passes through the setting and then the save that takes the run, and must still be
  // 12.5 and not twice that.
  EXPECT_FLOAT_EQ(after.lines[0].measured_total, 12.5f);
  EXPECT_FLOAT_EQ(after.lines[0].measured_current, 0);
  EXPECT_FLOAT_EQ(after.lines[1].quantity, 5) << "the ZU line as it was";
  EXPECT_EQ(std::string(after.header.order_number, 6), "000100");
}

// Two orders are stored so that the first can be pointed at the lines of the second: its header
// stays readable, but the chain it leads to belongs to another order.
TEST_F(MeasurementStore, AnOrderWhoseLinesCannotBeReadWholeIsNotMeasured) {
  store_order("000100");
  store_order("000101");
  ASSERT_EQ(store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, "000101", 6}},
                                  store::record_of(store::F_AUFDAT)),
            0);
  // Remembered before the next read, which brings the header of order 000100 into the same record
  // area.
  const int32_t foreign = store::get_int32(store::F_AUFDAT, slots::aufdat::KETTE_ANFANG);
  {
    // The header is read under lock mode 2 to be rewritten. The scope ends before the module
    // starts, so that the mode does not carry over into it.
    store::LockScope lock(2);
    ASSERT_EQ(store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, "000100", 6}},
                                    store::record_of(store::F_AUFDAT)),
              0);
    // Has to come after the read, which would overwrite the field, and before the rewrite.
    store::set_int32(store::F_AUFDAT, slots::aufdat::KETTE_ANFANG, foreign);
    ASSERT_EQ(store::rewrite_record(store::F_AUFDAT, store::record_of(store::F_AUFDAT)), 0);
  }
  std::vector<int> keys = typed("000100");
  // The first SNAP catches the message, Enter dismisses it, and the second shows the screen that
  // must have no position rows.
  keys.insert(keys.end(), {ENTER, SNAP, ENTER, SNAP, ESC, 'J', ENTER});
  {
    Script s(keys);
    enter_measurements(99);
    ASSERT_GE(s.snapshots.size(), 2u);
    EXPECT_NE(s.snapshots[0].find("nicht vollständig lesbar"), std::string::npos) << s.snapshots[0];
    EXPECT_EQ(s.snapshots[1].find("Pos. "), std::string::npos) << "no rows for it" << s.snapshots[1];
  }
  // A refused order leaves nothing to print, so not even an empty spool file may appear.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / print::AUFMASS_SPOOL_FILE));
}

}  // namespace
}  // namespace measurement_test
