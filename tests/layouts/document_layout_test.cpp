// The common layout on paper: titles and their recap, fixed price,
// brackets, groups, surcharges, subtotals, positions that print nothing,
// the totals block's arithmetic and the decimal comma.
#include "layout_fixture.h"

namespace layout_test {
namespace {

using namespace calc;
using layouts::compute_totals;

// Document kinds as print_order_document and compute_totals take them. The kind decides more than
// the title line: in these tests it settles whether deposits and a cash discount apply, which sign
// the amounts carry and whether anything is printed at all. The other test files pass the same
// numbers directly, for example 0 for a quotation and 9 for a price record.
constexpr int16_t QUOTATION = 0, CONFIRMATION = 2, INVOICE = 3, REPAIR = 4, CANCELLATION = 5, PRICE_RECORD = 9,
                  SILENT_CANCELLATION = 16;

// Shared order with a sum that is easy to follow: title 1 holds 10 × (80 + 20) = 1000.00, title 2
// holds 5 × 100 = 500.00, so the net is 1500.00. The last number of each entry is the title the
// position belongs to. The text position has quantity 0 and adds nothing. Changing a price here
// changes the expected amounts of both tests that use it and their stored pages.
std::vector<OrderLine> two_titles() {
  return positions({
      {KIND_TITLE, "01", 0, "", "Sanitärinstallation", 0, 0, 1},
      {KIND_ITEM, "01.001", 10, "Stck", "Waschtisch weiß", 80, 20, 1, {"mit Ablaufgarnitur", "und Eckventilen"}},
      {KIND_TEXT, "01.002", 0, "", "Farbe nach Wahl des Bauherrn", 0, 0, 1},
      {KIND_TITLE, "02", 0, "", "Heizung", 0, 0, 2},
      {KIND_SERVICE, "02.001", 5, "Std", "Heizkörper montieren", 0, 100, 2},
      {KIND_EMPTY},
  });
}

// Net 1500.00 plus 19 % VAT of 285.00 gives 1785.00. The amounts are checked twice, on paper and
// in `result`, because the printed text and the returned totals could drift apart separately.
TEST_F(LayoutTest, QuotationClosesBothTitlesAndRecapsThem) {
  // Has to be set before printing, because the sentence about how long the quotation binds takes
  // its period from this field.
  fill_text(order.payment_text, 20, "4 Wochen");
  std::string bytes = document(QUOTATION, two_titles());
  expect_document("quotation_two_titles.prn", bytes);
  EXPECT_EQ(count_of(bytes, "Gesamtsumme Titel Nummer"), 2);
  EXPECT_NE(line_with(bytes, "Gesamtsumme Titel Nummer 01").find("1000.00 EUR"), std::string::npos);
  // The blank before 500.00 is part of the check: without it a wrong amount such as 1500.00 would
  // match as well.
  EXPECT_NE(line_with(bytes, "Gesamtsumme Titel Nummer 02").find(" 500.00 EUR"), std::string::npos);
  // The recap before "Summe netto": one line for each title with its sum.
  size_t recap = bytes.find("Titel Nr. 01 Sanit"_cp);
  // Stops here if the recap is absent, so that the comparisons of order below work with a real
  // offset and not with npos.
  ASSERT_NE(recap, std::string::npos);
  EXPECT_LT(recap, bytes.find("Titel Nr. 02 Heizung"));
  EXPECT_LT(bytes.find("Titel Nr. 02 Heizung"), bytes.find("Summe netto"));
  EXPECT_NE(line_with(bytes, "Angebotssumme brutto").find("1785.00 EUR"), std::string::npos);
  EXPECT_NE(bytes.find("Dieses Angebot ist für uns 4 Wochen verbindlich."_cp), std::string::npos);
  // E and G of the priced positions stand in columns 76-84 and 86-94.
  std::string washbasin = line_with(bytes, "und Eckventilen");
  // The prices stand on the last line of the long text, not on the line with the quantity. The 19
  // characters are the unit price in nine columns, one blank, and the total in nine columns.
  EXPECT_EQ(washbasin.substr(76, 19), "   100.00   1000.00");
  EXPECT_DOUBLE_EQ(result.totals.net_after_discount, 1500.00);
  EXPECT_DOUBLE_EQ(result.totals.vat_amount, 285.00);
  EXPECT_DOUBLE_EQ(result.totals.gross_total, 1785.00);
  // print_order_document changes the order it is given, so a test that prints twice starts the
  // second printout with what the first one left in `order`.
  EXPECT_EQ(order.current_title, 3);  // after the totals: titles plus one
}

// Prints the same order twice, with the company's switch for titles in confirmations off and then
// on. The recap must be missing both times, while headings and title totals follow the switch.
TEST_F(LayoutTest, OrderConfirmationNeverPrintsTheRecap) {
  std::string bytes = document(CONFIRMATION, two_titles());
  expect_document("order_confirmation.prn", bytes);
  // The fixture sets the title switch to "N", so neither a heading nor a recap line may appear;
  // both begin with these words.
  EXPECT_EQ(bytes.find("Titel Nr."), std::string::npos);
  EXPECT_EQ(bytes.find("mit Ablaufgarnitur"), std::string::npos);  // long texts only when the company asks
  EXPECT_NE(line_with(bytes, "Auftragssumme brutto").find("1785.00 EUR"), std::string::npos);

  // With titles in confirmations the headings and title totals print, the recap still not.
  set_text(F_APARAMS, A::TITEL_BESTAETIGUNG, "J");
  // The layouts read the parameters from the store, so the changed switch has no effect on the
  // next printout until it is written there.
  save_parameters();
  // Takes away the first printout so that the searches and the count below concern the second one
  // alone.
  std::remove((dir.path() / "lpt2.prn").c_str());
  bytes = document(CONFIRMATION, two_titles());
  // Two blanks after the number mark a heading, whereas a recap line has one blank and then the
  // title's text. The check for the missing recap below relies on this difference.
  EXPECT_NE(bytes.find("Titel Nr. 01  "), std::string::npos);
  EXPECT_EQ(count_of(bytes, "Gesamtsumme Titel Nummer"), 2);
  EXPECT_EQ(bytes.find("Titel Nr. 01 Sanit"_cp), std::string::npos);
}

// The calculated price is 7000 + 312.40 = 7312.40, the agreed one 5000. The calculated sum must
// still reach the order's title sums, but no trace of it may reach the paper.
TEST_F(LayoutTest, FixedPriceReplacesTheNetAndHidesEveryPrice) {
  order.lump_sum = 5000;
  std::vector<OrderLine> lines = positions({
      {KIND_TITLE, "01", 0, "", "Bad", 0, 0, 1},
      {KIND_ITEM, "01.001", 1, "Stck", "Badausstattung komplett", 7000, 312.40, 1},
      {KIND_TITLE, "02", 0, "", "Keller", 0, 0, 2},
      {KIND_SPECIAL, "02.001", 1, "", "Kleinmaterial", 0, 0, 2},
  });
  std::string bytes = document(QUOTATION, lines);
  // title_sums is indexed by title number; positions without a title are collected in element 0,
  // as the bracket and group tests show.
  EXPECT_DOUBLE_EQ(order.title_sums[1].material_sales + order.title_sums[1].labour_sales, 7312.40);
  // The price columns begin at column 76, so a line of exactly 76 characters has its text and
  // quantity but no amounts.
  EXPECT_EQ(line_with(bytes, "Badausstattung komplett").size(), 76u);  // the position line, no prices after it
  EXPECT_EQ(bytes.find("7312"), std::string::npos);
  // Title totals and recap both disappear with a fixed price, since they would show parts of the
  // calculated sum.
  EXPECT_EQ(bytes.find("Gesamtsumme Titel"), std::string::npos);
  EXPECT_EQ(bytes.find("Titel Nr. 01 Bad"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Summe netto").find("5000.00 EUR"), std::string::npos);
  EXPECT_DOUBLE_EQ(result.totals.net_before_discount, 5000.00);
  // VAT is taken from the fixed price: 5000 + 19 % of 5000 = 5950.
  EXPECT_DOUBLE_EQ(result.totals.gross_total, 5950.00);
}

// Calls compute_totals directly without printing, so each rule of the totals can be checked with
// its own net. The order of the steps is discount, VAT, deposits, cash discount. Example: 1000
// less 3 % is 970, plus 184.30 VAT is 1154.30, less 2 % (23.09) is 1131.21.
TEST_F(LayoutTest, TotalsBlockArithmetic) {
  // The first row of numbers is input, the second the expected result: d is the discount amount, v
  // the VAT, s the cash discount. `payable` is the gross less deposits and before the cash
  // discount; gross_total is what remains after it. Fixed price and deposits are given as positive
  // numbers and take the sign of the net, so a net of -1000 with 160 VAT and 500 deposits ends at
  // -660.
  struct Case {
    const char* name;
    int16_t kind;
    double net, discount, vat, cash, lump, deposits;
    double net_before, d, net_after, v, payable, s, gross_total;
  } cases[] = {
      {"a discount of 0.005 % is none", QUOTATION, 1000, 0.005, 19, 0, 0, 0, 1000, 0, 1000, 190, 1190, 0, 1190},
      {"3 % of 1,000.00", QUOTATION, 1000, 3, 19, 0, 0, 0, 1000, 30, 970, 184.30, 1154.30, 0, 1154.30},
      {"2 % cash discount", REPAIR, 1000, 3, 19, 2, 0, 0, 1000, 30, 970, 184.30, 1154.30, 23.09, 1131.21},
      {"no cash discount on a confirmation", CONFIRMATION, 970, 0, 19, 2, 0, 0, 970, 0, 970, 184.30, 1154.30, 0,
       1154.30},
      {"fixed price", QUOTATION, 7312.40, 0, 19, 0, 5000, 0, 5000, 0, 5000, 950, 5950, 0, 5950},
      {"fixed price of a negative net", CANCELLATION, -7312.40, 0, 19, 0, 5000, 0, -5000, 0, -5000, -950, -5950, 0,
       -5950},
      {"deposits deducted", INVOICE, 1000, 0, 16, 0, 0, 500, 1000, 0, 1000, 160, 660, 0, 660},
      {"a cancellation gives the deposits back", CANCELLATION, -1000, 0, 16, 0, 0, 500, -1000, 0, -1000, -160, -660,
       0, -660},
      {"cash discount on the gross before deposits", REPAIR, 1000, 0, 19, 2, 0, 500, 1000, 0, 1000, 190, 690, 23.80,
       666.20},
      {"no deposits on a quotation", QUOTATION, 1000, 0, 19, 0, 0, 500, 1000, 0, 1000, 190, 1190, 0, 1190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh header for each case, so no percentage or deposit of an earlier row carries over.
    OrderHeader h;
    h.discount_percent = c.discount;
    h.vat_percent = c.vat;
    h.cash_discount_percent = c.cash;
    h.lump_sum = c.lump;
    h.deposits_paid = c.deposits;
    // The net is passed in rather than summed from positions; the fixed price, where there is one,
    // replaces it inside the function.
    layouts::DocumentTotals t = compute_totals(h, c.kind, c.net);
    // The tolerance is far below a cent, so amounts must come back already rounded: 2 % of 1154.30
    // is 23.086, and only 23.09 passes.
    EXPECT_NEAR(t.net_before_discount, c.net_before, 1e-9);
    EXPECT_NEAR(t.discount_amount, c.d, 1e-9);
    EXPECT_NEAR(t.net_after_discount, c.net_after, 1e-9);
    EXPECT_NEAR(t.vat_amount, c.v, 1e-9);
    EXPECT_NEAR(t.payable, c.payable, 1e-9);
    // The cash discount is taken from the gross before deposits. With 1190 gross and 500 paid it
    // is 2 % of 1190 = 23.80, not 13.80, and 690 - 23.80 leaves 666.20.
    EXPECT_NEAR(t.cash_discount_amount, c.s, 1e-9);
    EXPECT_NEAR(t.gross_total, c.gross_total, 1e-9);
  }
}

// The printed counterpart of the "2 % cash discount" case above: 10 × 100 with 3 % discount and 2
// % cash discount on a repair invoice. Here the signs, labels and columns matter rather than the
// arithmetic.
TEST_F(LayoutTest, DiscountVatAndCashDiscountLinesOfARepairInvoice) {
  order.discount_percent = 3;
  order.cash_discount_percent = 2;
  order.cash_discount_days = 14;
  std::string bytes = document(REPAIR, positions({{KIND_ITEM, "1", 10, "Stck", "Ventil", 100, 0}}));
  // The capital S matters: "Zwischensumme netto" contains a small one, so this search cannot pick
  // up the subtotal line by mistake.
  EXPECT_NE(line_with(bytes, "Summe netto").find("1000.00 EUR"), std::string::npos);
  // The sign stands at the left of the amount's field and the digits are right-aligned, hence the
  // run of blanks between them.
  EXPECT_NE(line_with(bytes, "Nachlass").find("-      30.00 EUR"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Zwischensumme netto").find(" 970.00 EUR"), std::string::npos);
  EXPECT_NE(line_with(bytes, "19.00 % Mehrwertsteuer").find("+     184.30 EUR"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Rechnungsbetrag").find("1154.30 EUR"), std::string::npos);
  EXPECT_NE(bytes.find("Bei Zahlung innerhalb 14 Tagen"), std::string::npos);
  EXPECT_NE(line_with(bytes, " 2 % Skonto").find("-      23.09 EUR"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Skontierter Betrag").find("1131.21 EUR"), std::string::npos);
  // The amounts end in the same column on every line of the block.
  size_t end = line_with(bytes, "Summe netto").size();
  // Each line ends with its amount and the currency, so equal length means equal end column. A
  // missing line comes back as "" with length 0 and fails here too.
  for (const char* l : {"Nachlass", "Zwischensumme", "Mehrwertsteuer", "Rechnungsbetrag", "Skonto", "Skontierter"})
    EXPECT_EQ(line_with(bytes, l).size(), end) << l;
}

// The zero quantity suppresses the item although it has prices. The text position also has
// quantity 0, so the rule must look at the kind as well as at the quantity.
TEST_F(LayoutTest, QuantityZeroPrintsNothingButATextPrintsAnyway) {
  std::string bytes = document(QUOTATION, positions({
                                              {KIND_ITEM, "1", 0, "Stck", "Nullposition", 100, 10},
                                              {KIND_TEXT, "2", 0, "", "Hinweistext"},
                                              {KIND_ITEM, "3", 1, "Stck", "Eckventil", 12.5, 0},
                                          }));
  EXPECT_EQ(bytes.find("Nullposition"), std::string::npos);
  EXPECT_NE(bytes.find("Hinweistext"), std::string::npos);
  // 1 × 12.50; the suppressed position does not add to the net either.
  EXPECT_DOUBLE_EQ(result.totals.net_before_discount, 12.50);
}

// The items in the bracket add up to 2 × 10 + 1 × 30 = 50.00, shown once at the bracket's end. The
// second end has no matching start and must print nothing.
TEST_F(LayoutTest, BracketPrintsItsPositionsWithoutPricesAndOneTotal) {
  std::string bytes = document(QUOTATION, positions({
                                              {KIND_BLOCK_START, "", 0, "", "Klammer"},
                                              {KIND_ITEM, "1", 2, "Stck", "Rohrschelle", 10, 0},
                                              {KIND_SERVICE, "2", 1, "Std", "Montage", 0, 30},
                                              {KIND_BLOCK_END, "", 0, "", "Befestigung gesamt"},
                                              {KIND_BLOCK_END, "", 0, "", "Zweites Klammerende"},
                                          }));
  EXPECT_EQ(line_with(bytes, "Rohrschelle").size(), 76u);
  EXPECT_EQ(line_with(bytes, "Montage").size(), 76u);
  // The unit price columns stay blank, since the bracket has a total but no quantity of its own;
  // the amount ends in the usual total column.
  EXPECT_EQ(line_with(bytes, "Befestigung gesamt").substr(76), "              50.00");
  EXPECT_EQ(bytes.find("Zweites Klammerende"), std::string::npos);  // no bracket open
  // The bracket total is a display of amounts already counted. If its end line were added as well,
  // the net would be 100.00.
  EXPECT_DOUBLE_EQ(result.totals.net_before_discount, 50.00);
  // Although the prices are hidden, each item still counts towards its title, split into material
  // (2 × 10) and labour (1 × 30).
  EXPECT_DOUBLE_EQ(order.title_sums[0].material_sales, 20.00);
  EXPECT_DOUBLE_EQ(order.title_sums[0].labour_sales, 30.00);
}

// The group's price stands on its end line, 10 + 5 = 15.00, and is multiplied by the quantity of
// the first item, 12, giving 180.00. The items' own prices would give 12 × 5 + 24 × 2 = 108.00 and
// must not count.
TEST_F(LayoutTest, GroupIsPricedAsOnePositionOfItsFirstQuantity) {
  std::vector<OrderLine> lines = positions({
      {KIND_GROUP_START, "", 0, "", "Gruppe"},
      {KIND_ITEM, "1", 12, "m", "Kupferrohr 15 mm", 4, 1},
      {KIND_ITEM, "2", 24, "Stck", "Pressfitting", 2, 0},
      {KIND_GROUP_END, "", 0, "", "Rohrleitung komplett", 10, 5},
  });
  std::string bytes = document(QUOTATION, lines);
  EXPECT_EQ(line_with(bytes, "Kupferrohr").size(), 76u);
  EXPECT_EQ(line_with(bytes, "Pressfitting").size(), 76u);
  EXPECT_EQ(line_with(bytes, "Rohrleitung komplett").substr(76), "    15.00    180.00");
  EXPECT_DOUBLE_EQ(result.totals.net_before_discount, 180.00);
  // The title sums also follow the end line's prices: 12 × 10 material and 12 × 5 labour.
  EXPECT_DOUBLE_EQ(order.title_sums[0].material_sales, 120.00);
  EXPECT_DOUBLE_EQ(order.title_sums[0].labour_sales, 60.00);

  // A group without a priced position adds nothing and prints no GBE.
  std::remove((dir.path() / "lpt2.prn").c_str());
  // The former item keeps its quantity of 12 but is now a text, so the group finds no quantity to
  // take. The second item is erased below for the same reason.
  lines[1].kind = KIND_TEXT;
  lines.erase(lines.begin() + 2);
  bytes = document(QUOTATION, lines);
  EXPECT_EQ(bytes.find("Rohrleitung komplett"), std::string::npos);
  EXPECT_DOUBLE_EQ(result.totals.net_before_discount, 0.0);
}

// Checks what each surcharge is based on and that later lines see earlier ones: 10 × 100 =
// 1000.00, plus 5 % of the 800.00 material = 1040.00, plus 10 % of that = 1144.00. For both
// surcharges the quantity field holds the percentage.
TEST_F(LayoutTest, SurchargesSubtotalsAndAnAlternative) {
  std::string bytes = document(QUOTATION, positions({
                                              {KIND_BLOCK_RESET, "", 0, "", "Basis"},
                                              {KIND_ITEM, "1", 10, "Stck", "Ventil", 80, 20},
                                              {KIND_BLOCK_MATERIAL_SURCHARGE, "2", 5, "%", "Materialzuschlag"},
                                              {KIND_SURCHARGE, "3", 10, "%", "Kleinteilezuschlag"},
                                              {KIND_SUBTOTAL, "", 0, "", "Zwischensumme"},
                                              {KIND_ALT, "", 0, "", "Alternativ:"},
                                              {KIND_ITEM + KIND_ALTERNATIVE_OFFSET, "4", 10, "Stck", "Ventil Messing",
                                               90, 20},
                                          }));
  // BZM: 5 % of the material base 800.00; ZU: 10 % of 1,040.00.
  std::string base = line_with(bytes, "Auf die Summe von :     800.00 EUR");
  // substr(76) on an empty string would throw, so a missing base line has to stop the test here.
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(base.substr(76), "              40.00");
  EXPECT_EQ(line_with(bytes, "Auf die Summe von :    1040.00 EUR").substr(76), "             104.00");
  // The subtotal includes both surcharges above it and adds nothing itself.
  EXPECT_EQ(line_with(bytes, "Zwischensumme").substr(76), "            1144.00");
  // The alternative shows its unit price, 90 + 20, and "E. P." where the total would stand, so
  // that nobody adds it up.
  EXPECT_EQ(line_with(bytes, "Ventil Messing").substr(76), "   110.00    E. P.");
  EXPECT_DOUBLE_EQ(result.totals.net_before_discount, 1144.00);  // the alternative adds nothing
  // The 40.00 of the block surcharge is part of the net but not of this sum, which is 904.00.
  EXPECT_DOUBLE_EQ(order.title_sums[0].material_sales, 800.00 + 104.00);  // ZU counts as material of the title
}

// Prints the same position first with point and EUR, then with comma and CHF, and compares columns
// between the two printouts: 2.5 × 10.10 = 25.25.
TEST_F(LayoutTest, DecimalCommaAndCurrencyKeepTheColumns) {
  std::vector<OrderLine> lines = positions({{KIND_ITEM, "1", 2.5, "m", "Rohr", 10.10, 0}});
  std::string point = document(QUOTATION, lines);
  set_text(F_APARAMS, A::DEZIMALKOMMA, "J");
  set_text(F_APARAMS, A::WAEHRUNG, "CHF");
  save_parameters();
  std::remove((dir.path() / "lpt2.prn").c_str());
  std::string comma = document(QUOTATION, lines);
  EXPECT_EQ(line_with(comma, "Rohr").substr(5, 20), "1          2,50 m   ");
  EXPECT_EQ(line_with(comma, "Rohr").substr(76), "    10,10     25,25");
  // The start column comes from the first printout, 14 characters before its end (ten for the
  // amount, a blank and the currency). The second printout must have its amount in exactly that
  // place.
  EXPECT_EQ(line_with(comma, "Summe netto").substr(line_with(point, "Summe netto").size() - 14), "     25,25 CHF");
  EXPECT_EQ(line_with(comma, "19,00 % Mehrwertsteuer").size(), line_with(point, "19.00 % Mehrwertsteuer").size());
}

// With this kind the totals and the stock positions are computed but nothing reaches the printer.
// The amounts: -1000.00 net, -160.00 VAT, and the paid 500.00 given back, which leaves -660.00.
TEST_F(LayoutTest, CancellationWithoutPrintoutComputesTheNegativeAmountsSilently) {
  order.deposits_paid = 500;
  order.vat_percent = 16;
  std::vector<OrderLine> lines = positions({{KIND_ITEM, "1", 0, "Stck", "Heizkessel", 1000, 0}});
  // The ordered quantity is 0 and the measured one 1. The position still counts, so this kind is
  // calculated from the measured quantity.
  lines[0].measured_total = 1;
  std::string bytes = document(SILENT_CANCELLATION, lines);
  EXPECT_TRUE(bytes.empty());
  EXPECT_DOUBLE_EQ(result.totals.net_after_discount, -1000.00);
  EXPECT_DOUBLE_EQ(result.totals.gross_before_deposits, -1160.00);
  EXPECT_DOUBLE_EQ(result.totals.deposit_paid, -500.00);
  EXPECT_DOUBLE_EQ(result.totals.gross_total, -660.00);
  // Checked with ASSERT because the next lines access the first element.
  ASSERT_EQ(result.stock_positions.size(), 1u);
  // Quantity and total are both negative, so whoever processes the stock positions gets the sign
  // from here and need not look at the document kind.
  EXPECT_DOUBLE_EQ(result.stock_positions[0].quantity, -1.0);
  EXPECT_DOUBLE_EQ(result.stock_positions[0].total, -1000.00);

  // The same with a printout: the deposit shown as it was paid.
  bytes = document(CANCELLATION, lines);
  EXPECT_NE(line_with(bytes, "abzüglich Akontozahlung"_cp).find("-     500.00 EUR"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Stornierter Rechnungsbetrag").find("-660.00 EUR"), std::string::npos);
  EXPECT_EQ(bytes.find("Skonto"), std::string::npos);
}

// Two printouts of the same positions: a price record that runs to its end, and a quotation broken
// off by keys already waiting when it starts.
TEST_F(LayoutTest, PricedPositionsOnAPriceRecordAndEscapeEndsThePrintout) {
  std::vector<OrderLine> lines = positions({
      {KIND_ITEM, "1", 1, "Stck", "Erste Position", 10, 0},
      {KIND_ITEM, "2", 1, "Stck", "Zweite Position", 10, 0},
  });
  std::string bytes = document(PRICE_RECORD, lines);
  // The order number is printed with a slash after its first two digits.
  EXPECT_NE(line_with(bytes, "Preisprotokoll").find("12/3456"), std::string::npos);
  EXPECT_NE(bytes.find("Zweite Position"), std::string::npos);

  std::remove((dir.path() / "lpt2.prn").c_str());
  // ESC interrupts the printout, "J" and Enter confirm. They must be queued beforehand, because
  // document() returns only after the printout has ended.
  keys({27, 'J', 13});
  int rc = -1;
  bytes = document(QUOTATION, lines, &rc);
  EXPECT_EQ(rc, layouts::DOCUMENT_NOT_PRINTED);
  // The caller can recognise a broken-off printout by `completed` as well as by the return code;
  // the totals block must not appear in that case.
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(bytes.find("Zweite Position"), std::string::npos);
  EXPECT_EQ(bytes.find("Summe netto"), std::string::npos);
}

// A page-number position takes the number from its quantity field, here 7. The page break after
// the eleventh item then leads to page 8.
TEST_F(LayoutTest, PageNumberPositionNumbersTheNextPageAndTheRestCountOn) {
  std::vector<Pos> list;
  std::vector<OrderLine> lines = positions({{KIND_PAGE_NUMBER, "", 7, "", ""}});
  for (int i = 0; i < 30; ++i) {
    lines.push_back(line_of({KIND_ITEM, "1", 1, "Stck", "Position", 1, 0}));
    if (i == 10) lines.push_back(line_of({KIND_PAGE, "", 0, "", ""}));
  }
  std::string bytes = document(QUOTATION, lines);
  EXPECT_NE(bytes.find("Seite  7"), std::string::npos);
  EXPECT_NE(bytes.find("Seite  8"), std::string::npos);
  EXPECT_EQ(bytes.find("Seite  1"), std::string::npos);
  // One form feed closes each of the two pages; a third would mean that the positions no longer
  // fit or that an empty page was printed.
  EXPECT_EQ(count_of(bytes, "\f"), 2);
}

}  // namespace
}  // namespace layout_test
