// The blank form, the cover sheet, the deposit request and the summary
// sheet on paper: their blank fields, what they leave out, the deductions
// and their arithmetic.
#include "layout_fixture.h"
#include "../input/input_fixture.h"
#include "documents/order_store.h"
#include "ui/input.h"
#include "layouts/order_sheets.h"
#include "slots/aufdat.h"
#include "store/field_keys.h"

namespace layout_test {
namespace {

using namespace calc;

// Adds one helper per sheet to the common fixture. Each prints into printer 2's file and returns
// its bytes. The layouts work on the fixture's `order`, so values set there before the call appear
// on the sheet, and values they compute can be read from it afterwards.
class SheetTest : public LayoutTest {
 protected:
  // Returns the bytes and, if asked, the return code through `rc`, because the printing itself
  // happens inside a lambda.
  std::string blank_form(const std::vector<OrderLine>& lines, int* rc = nullptr) {
    return printed(
        [&] {
          int r = layouts::print_blank_form(order, lines);
          if (rc) *rc = r;
        },
        2, "lpt2.prn");
  }
  // The return code is checked inside the lambda, so tests that use this helper expect a completed
  // printout. `totals` is filled along the way.
  std::string deposit_request(const std::vector<OrderLine>& lines) {
    return printed([&] { EXPECT_EQ(layouts::print_deposit_request(order, lines, totals), 0); }, 2, "lpt2.prn");
  }
  // Takes net and VAT directly, so the deductions can be tested without positions.
  std::string summary(double net, double vat) {
    return printed([&] { layouts::print_invoice_summary(order, net, vat); }, 2, "lpt2.prn");
  }
  // Switches the cover sheet on or off. Tests that compare a whole form turn it off first,
  // otherwise the extra page would be part of their bytes.
  void cover_page(const char* value) {
    set_text(F_APARAMS, A::DECKBLATT, value);
    save_parameters();
  }
  layouts::DocumentTotals totals;
};

// Sets the two measured quantities that deposit requests and invoices are calculated from. Their
// sum counts: measured(l, 2, 3) bills 5, whatever quantity was ordered.
OrderLine measured(OrderLine l, float current, float total) {
  l.measured_current = current;
  l.measured_total = total;
  return l;
}

// One item at 10 + 5 = 15.00 per metre; for example 10 m give 150.00 net and 178.50 gross.
std::vector<OrderLine> pipe_of(double quantity) {
  return positions({{KIND_ITEM, "001", quantity, "m", "Kupferrohr 15 mm", 10, 5}, {KIND_EMPTY}});
}

// The form shows quantities and leaves the prices to be filled in by hand. It is printed twice,
// without and with the lump-sum flag, because the flag adds separate lines for material and
// labour.
TEST_F(SheetTest, BlankFormLeavesThePriceFieldsOfAPositionBlank) {
  cover_page("N");
  std::string bytes = blank_form(pipe_of(12.5));
  expect_document("blank_form.prn", bytes);
  // Five columns of margin and 24 of indent come before the quantity. Underscores with a comma
  // take the place of unit price and total, so the columns of a filled-in form are already fixed.
  EXPECT_EQ(line_with(bytes, "Preis je"),
            std::string(5 + 24, ' ') + "   12.50 m     Preis je m    :______,__ EUR" + std::string(11, ' ') +
                "_______,__ EUR");
  EXPECT_EQ(bytes.find("Material"), std::string::npos);
  // 10.00 is the item's material price; finding it would mean that the calculation shows through
  // on a form meant for blank prices.
  EXPECT_EQ(bytes.find("10.00"), std::string::npos);  // no amount of the order is printed
  EXPECT_NE(bytes.find("Gesamt-Summe                                            _______,__ EUR"), std::string::npos);

  // A lump-sum document: Material and Lohn lines before it, each after an empty line.
  order.lump_sum_flag = 'J';
  std::remove((dir.path() / "lpt2.prn").c_str());
  std::vector<std::string> rows = lines_of(blank_form(pipe_of(12.5)));
  size_t material = 0;
  while (material < rows.size() && rows[material].find("Material       ______,__ EUR") == std::string::npos) ++material;
  // Ends the test if the search ran to the end without a match, and guarantees that the four rows
  // after it exist.
  ASSERT_LT(material + 4, rows.size());
  EXPECT_EQ(rows[material - 1], "");
  EXPECT_EQ(rows[material], std::string(5 + 39, ' ') + "Material       ______,__ EUR");
  EXPECT_EQ(rows[material + 1], "");
  EXPECT_EQ(rows[material + 2], std::string(5 + 39, ' ') + "Lohn           ______,__ EUR");
  EXPECT_EQ(rows[material + 3], "");
  // The usual quantity line follows the two extra lines unchanged.
  EXPECT_NE(rows[material + 4].find("   12.50 m     Preis je m"), std::string::npos);
}

// Without a fixed price both titles get a total line and the recap follows. With one, title 01 is
// still closed when title 02 begins, but the last title gets no total and the recap is left out.
TEST_F(SheetTest, BlankFormWithAFixedPriceClosesOnlyTheEarlierTitles) {
  cover_page("N");
  std::vector<OrderLine> lines = positions({
      {KIND_TITLE, "01", 0, "", "Sanitär", 0, 0, 1},
      {KIND_ITEM, "01.001", 2, "Stck", "Waschtisch", 80, 20, 1},
      {KIND_TITLE, "02", 0, "", "Heizung", 0, 0, 2},
      {KIND_SERVICE, "02.001", 5, "Std", "Montage", 0, 100, 2},
      {KIND_EMPTY},
  });
  std::string bytes = blank_form(lines);
  EXPECT_EQ(count_of(bytes, "Gesamtsumme Titel Nummer"), 2);
  EXPECT_NE(bytes.find("Titel Nr. 01 Sanit"_cp), std::string::npos);  // the recap
  EXPECT_NE(bytes.find("Titel Nr. 02 Heizung"), std::string::npos);

  // The same lines are printed again; this field alone makes the difference between the two
  // results.
  order.lump_sum = 5000;
  std::remove((dir.path() / "lpt2.prn").c_str());
  bytes = blank_form(lines);
  EXPECT_EQ(count_of(bytes, "Gesamtsumme Titel Nummer"), 1);
  EXPECT_NE(bytes.find("Gesamtsumme Titel Nummer 01"), std::string::npos);
  EXPECT_EQ(bytes.find("Titel Nr. 01 Sanit"_cp), std::string::npos);  // no recap
}

// One position of each kind that the form treats differently, compared with a stored page. The
// checks after it name the places where a kind departs from the normal quantity line.
TEST_F(SheetTest, BlankFormOfEveryKindOfPosition) {
  cover_page("N");
  // Needed for the separate material and labour lines, one of which is checked below with its
  // control bytes.
  order.lump_sum_flag = 'J';
  std::vector<OrderLine> lines = positions({
      {KIND_TITLE, "01", 0, "", "Sanitär", 0, 0, 1},
      {KIND_SPECIAL, "01.001", 1, "psch", "Baustelleneinrichtung", 100, 50, 1},
      {KIND_ITEM + KIND_ALTERNATIVE_OFFSET, "01.002", 3, "Stck", "Alternativ: Edelstahl", 90, 10, 1},
      {KIND_GROUP_START, "", 0, "", "GBA", 0, 0, 1},
      {KIND_ITEM, "01.003", 4, "m", "Rohr", 10, 5, 1},
      {KIND_ITEM, "01.004", 4, "m", "Isolierung", 3, 1, 1},
      {KIND_GROUP_END, "", 0, "", "je Meter", 13, 6, 1},
      {KIND_BLOCK_START, "", 0, "", "BA", 0, 0, 1},
      {KIND_SERVICE, "01.005", 2, "Std", "Montage", 0, 60, 1},
      {KIND_BLOCK_END, "", 0, "", "Montage gesamt", 0, 0, 1},
      {KIND_SUBTOTAL, "", 0, "", "Zwischensumme", 0, 0, 1},
      {KIND_SURCHARGE, "01.006", 3, "%", "Kleinmaterial", 0, 0, 1},
      {KIND_EMPTY},
  });
  std::string bytes = blank_form(lines);
  expect_document("blank_form_kinds.prn", bytes);
  // The fixed-price labour line of a SOND position carries its own control bytes.
  EXPECT_NE(bytes.find(std::string(5 + 39, ' ') + "\x1b-\x01Lohn           ______,__ EUR"), std::string::npos);
  // A unit price and a total are both left blank here, just as for an ordinary item, although the
  // unit is "psch".
  EXPECT_NE(line_with(bytes, "Preis    psch :").find("______,__ EUR           _______,__ EUR"), std::string::npos);
  // The alternative has a blank unit price but "E. P." instead of a total field, so its price
  // cannot slip into the sum.
  EXPECT_NE(line_with(bytes, "Preis je Stck").find("     E. P."), std::string::npos);
  // Inside the group no quantity line; the group's own at its end.
  EXPECT_EQ(count_of(bytes, "Preis je m   "), 1);
  // The group's quantity is 4.00, taken from its first item as in the priced layout.
  EXPECT_NE(line_with(bytes, "Preis je m   ").find("    4.00 m"), std::string::npos);
  EXPECT_NE(bytes.find("Kleinmaterial"), std::string::npos);
  // The 100.00 is the material price of the first position, which must not show on a blank form.
  EXPECT_EQ(bytes.find("100.00"), std::string::npos);
}

// Prints a quotation with the cover sheet switched off, then on, and finally a blank form, whose
// cover has an empty field where the quotation's shows the amount.
TEST_F(SheetTest, CoverSheetFollowsQuotationAndBlankFormUnlessSwitchedOff) {
  // The cover sheet is attached to the printout of a document through hooks. Without this call the
  // quotation would end after its totals even with the switch on.
  layouts::install_sheet_hooks();
  fill_text(order.site_lines[0], 40, "Neubau Kita");
  fill_text(order.site_text, 40, "Sanitär"_cp);
  cover_page("N");
  std::string bytes = document(0, pipe_of(10));
  EXPECT_EQ(bytes.find("L E I S T U N G S"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 1), "\f");  // it ends with its foot

  cover_page("J");
  std::remove((dir.path() / "lpt2.prn").c_str());
  bytes = document(0, pipe_of(10));
  size_t cover = bytes.find("          L E I S T U N G S V E R Z E I C H N I S");
  ASSERT_NE(cover, std::string::npos);
  EXPECT_LT(bytes.find("Angebotssumme brutto"), cover);
  // The gross of the quotation just printed: 10 × 15.00 = 150.00, plus 19 % is 178.50.
  EXPECT_EQ(line_with(bytes, "vor der Pr"_cp), std::string(11, ' ') + "vor der Prüfung  :                 178.50 EUR"_cp);
  EXPECT_EQ(line_with(bytes, "Bauherr"), std::string(11, ' ') + "Bauherr     : Herrn          ");
  // The site line is padded to its full 40 characters, so trailing blanks belong to the expected
  // text.
  EXPECT_EQ(line_with(bytes, "Bauvorhaben"), std::string(11, ' ') + "Bauvorhaben : " + print::formatted("%-40.40s", "Neubau Kita"));
  // Cuts out the last page. The search for a form feed starts one character before the end,
  // because the final byte is itself the form feed that closes the cover sheet.
  expect_document("cover_sheet.prn", bytes.substr(bytes.rfind('\f', bytes.size() - 2) + 1));

  std::remove((dir.path() / "lpt2.prn").c_str());
  bytes = blank_form(pipe_of(10));
  EXPECT_EQ(line_with(bytes, "vor der Pr"_cp), std::string(11, ' ') + "vor der Prüfung  :       ________________ EUR"_cp);
}

// The first position was ordered with 9 m but measured with 2 + 3 = 5 m, so 5 × 15.00 = 75.00 is
// requested. The second has no measured quantity and must vanish completely.
TEST_F(SheetTest, DepositRequestPrintsTheMeasuredQuantitiesOnly) {
  // Without VAT the net and the gross are the same, which keeps the check to the quantities.
  order.vat_percent = 0;
  std::vector<OrderLine> lines = {measured(line_of({KIND_ITEM, "001", 9, "m", "Kupferrohr", 10, 5}), 2, 3),
                                  line_of({KIND_ITEM, "002", 4, "Stck", "Bogen", 3, 1}), line_of({KIND_EMPTY})};
  std::string bytes = deposit_request(lines);
  expect_document("deposit_request.prn", bytes);
  EXPECT_NE(line_with(bytes, "Bestand").find("Bestand    2.00 + Zugang    3.00 =    5.00 m          15.00 = gesamt      75.00 EUR"),
            std::string::npos);
  EXPECT_EQ(bytes.find("Bogen"), std::string::npos);  // nothing measured: nothing printed
  // The sheet writes its net and gross back into the order, so the caller's header is changed
  // after printing.
  EXPECT_DOUBLE_EQ(order.net_total, 75.00);
  EXPECT_DOUBLE_EQ(order.gross_total, 75.00);
  // The number of earlier requests is taken from the deductions, which are still at zero here.
  EXPECT_NE(bytes.find(" 0 Akonto - Rechnung"), std::string::npos);
}

// Follows measured quantities through all the structures: 360 + 100 in title 01, 76 from the group
// in title 02, and 10 % of these 536.00 as surcharge, together 589.60 net.
TEST_F(SheetTest, DepositRequestWithTitlesBracketsGroupsAndSurcharges) {
  order.vat_percent = 19;
  // Shortens the entries that carry measured quantities; the first number is the current one, the
  // second the total.
  auto m = [](Pos p, float current, float total) { return measured(line_of(p), current, total); };
  std::vector<OrderLine> lines = {
      line_of({KIND_TITLE, "01", 0, "", "Rohbau", 0, 0, 1}),
      m({KIND_ITEM, "01.001", 10, "m3", "Beton", 100, 20, 1}, 2, 1),  // 3 × 120 = 360
      line_of({KIND_BLOCK_START, "", 0, "", "BA", 0, 0, 1}),
      m({KIND_SERVICE, "01.002", 5, "Std", "Schalung", 0, 50, 1}, 1, 1),  // 2 × 50 = 100, in the bracket
      line_of({KIND_BLOCK_END, "", 0, "", "Schalung gesamt", 0, 0, 1}),
      line_of({KIND_TITLE, "02", 0, "", "Ausbau", 0, 0, 2}),
      line_of({KIND_GROUP_START, "", 0, "", "GBA", 0, 0, 2}),
      m({KIND_ITEM, "02.001", 4, "m", "Rohr", 10, 5, 2}, 4, 0),
      m({KIND_ITEM, "02.002", 4, "m", "Isolierung", 3, 1, 2}, 4, 0),
      line_of({KIND_GROUP_END, "", 0, "", "je Meter", 13, 6, 2}),  // 4 × 19 = 76
      line_of({KIND_SURCHARGE, "02.003", 10, "%", "Kleinmaterial", 0, 0, 2}),  // 10 % of 536 = 53.60
      line_of({KIND_EMPTY}),
  };
  std::string bytes = deposit_request(lines);
  expect_document("deposit_request_kinds.prn", bytes);
  EXPECT_NE(line_with(bytes, "Schalung gesamt").find("100.00 EUR"), std::string::npos);
  // The bracket's 100.00 counts towards the title once, through its position: 360 + 100 = 460.00.
  EXPECT_NE(line_with(bytes, "Gesamtsumme Titel Nummer 01").find("460.00 EUR"), std::string::npos);
  // As in the quotation, the group is priced from its end line, 13 + 6, but times the measured
  // quantity of its first item, 4 + 0.
  EXPECT_NE(line_with(bytes, "je Meter").find("19.00     76.00 EUR"), std::string::npos);
  // The surcharge is based on everything before it across both titles, not on title 02 alone.
  EXPECT_NE(line_with(bytes, "Auf die Summe von").find("536.00 EUR"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Summe netto").find("589.60 EUR"), std::string::npos);
  EXPECT_DOUBLE_EQ(order.gross_total, 701.62);  // 589.60 + 112.02 VAT
  EXPECT_EQ(count_of(bytes, "Bestand"), 1);  // inside a bracket or a group the positions show no quantities
}

TEST_F(SheetTest, DepositRequestDeductsSecurityAndSkipsAPartialSumBelowACent) {
  order.vat_percent = 0;
  // Reads the deductions, changes some and writes them back, so that the fields not named here
  // keep their values.
  layouts::Deductions d = layouts::deductions_of(order);
  d.security_percent = 5;
  // Half a cent: the line for partial invoices must be left out, not printed as 0.00 or 0.01.
  d.partial_invoice_sum = 0.005;
  d.deposit_count = 2;
  layouts::set_deductions(order, d);
  // The deposits already paid come from the order header, not from the deductions set above.
  order.deposits_paid = 1000;
  std::string bytes = deposit_request({measured(line_of({KIND_SERVICE, "001", 0, "Std", "Montage", 0, 100}), 60, 40),
                                       line_of({KIND_EMPTY})});
  EXPECT_NE(line_with(bytes, "Gesamtsumme  brutto").find("10000.00 EUR"), std::string::npos);
  EXPECT_NE(line_with(bytes, "abzüglich Sicherheit"_cp).find("-     500.00 EUR"), std::string::npos);
  EXPECT_EQ(bytes.find("Teilrechnung"), std::string::npos);
  EXPECT_NE(line_with(bytes, "abzüglich Akontozahlung"_cp).find("1000.00 EUR"), std::string::npos);
  EXPECT_NE(bytes.find("Zahlungseingang bis 23.05.26"), std::string::npos);
  EXPECT_NE(line_with(bytes, "Akonto - Gesamtsumme").find("8500.00 EUR"), std::string::npos);
  EXPECT_NE(bytes.find(" 2 Akonto - Rechnung"), std::string::npos);
  EXPECT_DOUBLE_EQ(order.gross_total, 8500.00);
  // The totals keep the full amount before security and deposits, whereas the order's gross holds
  // the requested 8500.00.
  EXPECT_DOUBLE_EQ(totals.net_after_discount, 10000.00);
  EXPECT_DOUBLE_EQ(totals.deposit_paid, 1000.00);
}

// Order of the steps: 11600.00 less 0.5 % insurance (58.00) is 11542.00, less the deduction of
// 42.00 is 11500.00. The security is calculated from that, and the deduction is added again
// afterwards, so it lowers the security's base but not the final claim.
TEST_F(SheetTest, SummarySheetTakesInsuranceAndGivesTheDeductionBack) {
  layouts::Deductions d = layouts::deductions_of(order);
  d.insurance_percent = 0.5;
  d.security_percent = 5;
  d.security_kind = 'B';
  d.deduction_text = "Wasserverbrauch";
  d.deduction_amount = 42;
  d.deposit_paid = 1000;
  layouts::set_deductions(order, d);
  std::string bytes = summary(10000, 1600);
  expect_document("invoice_summary.prn", bytes);
  // Returns the 14 characters after the first colon behind the label, amount and currency
  // together. If the label or the colon is missing it returns "", so the comparison fails with a
  // readable message.
  auto amount_of = [&](const std::string& label) {
    std::string l = line_with(bytes, label);
    size_t colon = l.find(":  ", l.find(label));
    return colon == std::string::npos ? std::string() : l.substr(colon + 3, 14);
  };
  EXPECT_EQ(amount_of("Gesamt - Rechnungs - Summe"), "  11600.00 EUR");
  EXPECT_EQ(amount_of("Bauwesenversich."), "     58.00 EUR");
  EXPECT_EQ(amount_of("./. Wasserverbrauch"), "     42.00 EUR");
  // The same text appears twice, once with "./." as deducted and once with "+" as given back; the
  // signs in the labels keep the two lines apart.
  EXPECT_EQ(amount_of(" + Wasserverbrauch"), "     42.00 EUR");
  // 11542.00 less 42.00 is 11500.00, 5 % of it the security.
  EXPECT_EQ(amount_of("Sicherheit        "), "    575.00 EUR");
  EXPECT_EQ(amount_of("Sofort f"_cp), "   9967.00 EUR");  // 11500 - 575 + 42 - 1000
  // With security kind 'B' the retained 575.00 is listed as payable against the bank's document.
  EXPECT_EQ(amount_of("Vorlage der Bankb"_cp), "    575.00 EUR");
  // Both parts together: 9967.00 at once plus 575.00 is 10542.00.
  EXPECT_EQ(amount_of("Gesamt - Restforderung"), "  10542.00 EUR");
  EXPECT_NE(bytes.find("Kunden-Nr.:   100"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\r\n\f");
}

// Two conditions must hold, the company's switch and the user's answer. The switch stays on for
// both printouts, so only the answer separates them.
TEST_F(SheetTest, SummarySheetFollowsAnInvoiceWhenTheCompanyOffersItAndTheUserAsks) {
  // The question and the summary are attached to the document through these hooks.
  layouts::install_sheet_hooks();
  set_text(F_APARAMS, A::ARCHITEKTENBELEG, "J");
  save_parameters();
  std::string bytes;
  {
    input_test::Script script({input_test::SNAP, 'J', 13});  // the answer once the question waits
    // Measured quantities 1 + 3 at 250.00 give 1000.00 net and 1190.00 gross, the amount with
    // which the summary begins.
    bytes = document(3, {measured(line_of({KIND_ITEM, "001", 4, "Stck", "Waschtisch", 200, 50}), 1, 3),
                         line_of({KIND_EMPTY})});
  }
  size_t summary = bytes.find("Zusammenfassung f"_cp);
  ASSERT_NE(summary, std::string::npos);
  EXPECT_LT(bytes.find("Summe netto"), summary);
  EXPECT_NE(line_with(bytes, "Gesamt - Rechnungs - Summe").find("1190.00 EUR"), std::string::npos);

  std::remove((dir.path() / "lpt2.prn").c_str());
  {
    // The inner scope ends the first script before this one starts, so each printout is answered
    // by its own keys.
    input_test::Script script({input_test::SNAP, 'N', 13});
    bytes = document(3, positions({{KIND_ITEM, "001", 4, "Stck", "Waschtisch", 200, 50}, {KIND_EMPTY}}));
  }
  EXPECT_EQ(bytes.find("Zusammenfassung"), std::string::npos);
}

// Uses print_document with kind 8, so the positions come from the store, the sheet goes to printer
// 1 and the status is recorded, unlike in the helpers above.
TEST_F(SheetTest, BlankFormOfAStoredOrderPrintsOnTheFirstPrinterAndSetsStatusC) {
  cover_page("N");
  calc::OrderDocument d;
  d.header = order;
  d.header.keep_number = true;
  d.lines = pipe_of(12.5);
  // Saving comes first, because print_document finds the order in the store by its number.
  ASSERT_EQ(documents::save_order(d), 0);
  // ESC and "J": printing stops, nothing is recorded.
  keys({27, 'J', 13});
  EXPECT_EQ(layouts::print_document(order, 8), layouts::DOCUMENT_NOT_PRINTED);
  // After the broken-off printout even the order in memory must not carry the new status.
  EXPECT_NE(order.state, 'C');
  while (platform::pending_keys() > 0) (void)ui::read_key();
  ASSERT_EQ(layouts::print_document(order, 8), layouts::DOCUMENT_PRINTED);
  EXPECT_EQ(order.state, 'C');
  std::string bytes;
  // Reads lpt1.prn; the other sheets of these tests are found in lpt2.prn.
  ASSERT_TRUE(print::read_whole_file((dir.path() / "lpt1.prn").c_str(), bytes));
  EXPECT_NE(bytes.find("Preis je m    :______,__ EUR"), std::string::npos);
  uint8_t rec[WORK_RECORD_SIZE];
  ASSERT_EQ(read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, "123456", 6}}, rec), 0);
  // Checks the stored record in addition to `order.state`, since a status set in memory alone
  // would be lost.
  EXPECT_EQ(char(rec[field_descriptor(F_AUFDAT, slots::aufdat::STATUS)->offset]), 'C');
}

}  // namespace
}  // namespace layout_test
