// The e-invoice of every invoice kind, from the figures the layout printed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "einvoice_fixture.h"

namespace einvoice_test {
namespace {

using layout_test::Pos;
namespace C = calc;

// Runs a table of sample documents through the layout and the e-invoice writer and compares the
// XML with the figures the layout computed. DocumentInvoices::make does the work for one case: it
// resets the order, applies the case's changes, prints the document, and builds the invoice from
// the same order and the result of that print. The tests differ in what they ask of it: sums for
// each case, special contents for chosen cases looked up by name, and the external validator where
// it is present. The order and result members are shared by all calls within a test, so each call
// must start from a fresh order.
struct Case {
  // Trace label, lookup key in EachKindsSpecialContents and part of a file name in
  // PassTheOfficialRules, so it must be unique and fit for a file name.
  const char* name;
  int16_t kind;
  std::vector<Pos> positions;
  // Runs after the default order and customer are filled, so it can override them; reverse_charge
  // replaces the 19 percent VAT this way.
  std::function<void(C::OrderHeader&, einvoice::CustomerData&)> setup;
  // 380 is a commercial invoice, 326 a partial invoice, 381 a credit note. Kinds 5 and 15 both
  // expect 381.
  const char* type_code;
  int items;  // line items expected in the XML
};

// Invoices from orders and cancellations bill what was measured.
std::vector<C::OrderLine> lines_for(int16_t kind, const std::vector<Pos>& positions) {
  std::vector<C::OrderLine> lines;
  for (const Pos& p : positions) {
    C::OrderLine l = layout_test::line_of(p);
    // For these three kinds the quantity is also put in as the measured one, so 12.5 m² is
    // measured as 12.5. Other kinds keep what line_of gave them.
    if (kind == 3 || kind == 5 || kind == 16) l.measured_total = float(p.quantity);
    lines.push_back(l);
  }
  return lines;
}

// Seven positions of which three become line items: 01.001, 01.002 and 01.003. The title and the
// closing text carry no amount, 01.004 is only an alternative, and 01.005 has quantity 0. A case
// with a lump sum expects one item from the same list.
const std::vector<Pos> BATHROOM = {
    {C::KIND_TITLE, "01", 0, "", "Sanitär", 0, 0, 1},
    {C::KIND_ITEM, "01.001", 4, "Stck", "Waschtisch <Keramik> & Zubehör", 200, 50, 1, {"weiß, 60 cm"}},
    {C::KIND_ITEM, "01.002", 12.5, "m\xFD", "Wandfliesen verlegen", 30, 20, 1},
    {C::KIND_LABOUR, "01.003", 8, "Std", "Montage", 0, 55, 1},
    {C::KIND_ITEM + C::KIND_ALTERNATIVE_OFFSET, "01.004", 2, "Stck", "Alternativ: Designwaschtisch", 400, 50, 1},
    {C::KIND_ITEM, "01.005", 0, "Stck", "Spiegel (entfällt)", 80, 10, 1},
    {C::KIND_TEXT, "", 0, "", "Die Arbeiten wurden am 18.12. abgenommen."},
};

// Two line items are expected: position 1, and the block, whose inner positions 2 and 3 are billed
// together as position 4. The surcharge of 10 % is no item; it must appear as a charge in the
// header.
const std::vector<Pos> HEATING = {
    {C::KIND_ITEM, "1", 10, "m", "Kupferrohr 15 mm", 8.4, 3.1},
    {C::KIND_BLOCK_START, "", 0, "", ""},
    {C::KIND_ITEM, "2", 1, "Stck", "Heizkörper", 310, 0},
    {C::KIND_LABOUR, "3", 3, "Std", "Montage Heizkörper", 0, 55},
    {C::KIND_BLOCK_END, "4", 0, "", "Heizkörper komplett montiert"},
    {C::KIND_SURCHARGE, "5", 10, "%", "Kleinmengenzuschlag"},
};

// Stands in where a case changes nothing, because calling an empty std::function would throw.
void no_change(C::OrderHeader&, einvoice::CustomerData&) {}

const std::vector<Case>& cases() {
  // Built once, on the first call, and shared by the tests. In group_of_positions the rounding
  // matters: 3.333 × 1.07 and 3.333 × 0.5 rounded apart give 3.57 + 1.67 = 5.24, but 3.333 × 1.57
  // for the whole group gives 5.23.
  static const std::vector<Case> table = {
      {"invoice", 3, BATHROOM, no_change, "380", 3},
      {"repair_cash_discount", 4,
       {{C::KIND_ITEM, "1", 1, "Stck", "Thermostatkopf", 35.5, 0}, {C::KIND_LABOUR, "2", 1.5, "Std", "Reparatur", 0, 58}},
       [](C::OrderHeader& h, einvoice::CustomerData&) {
         // These two values must come back in the payment terms as PROZENT=2.00 and TAGE=14.
         h.cash_discount_percent = 2;
         h.cash_discount_days = 14;
       },
       "380", 2},
      {"deposit_invoice", 20, {{C::KIND_SERVICE, "1", 1, "psch", "1. Abschlag lt. Baufortschritt", 5000, 0}}, no_change,
       "326", 1},
      {"final_with_two_deposits", 3, BATHROOM,
       [](C::OrderHeader& h, einvoice::CustomerData&) { h.deposits_paid = 1000 + 500; }, "380", 3},
      {"fixed_price", 3, BATHROOM, [](C::OrderHeader& h, einvoice::CustomerData&) { h.lump_sum = 2500; }, "380", 1},
      {"discount_and_surcharges", 4, HEATING,
       [](C::OrderHeader& h, einvoice::CustomerData&) { h.discount_percent = 5; }, "380", 2},
      {"cancellation_with_discount_and_surcharge", 5, HEATING,
       [](C::OrderHeader& h, einvoice::CustomerData&) { h.discount_percent = 5; }, "381", 2},
      {"group_of_positions", 3,
       {{C::KIND_GROUP_START, "", 0, "", ""},
        {C::KIND_ITEM, "1", 3.333, "m", "Rohr DN 20", 1.07, 0},
        {C::KIND_ITEM, "2", 3.333, "m", "Dämmung", 0.5, 0},
        {C::KIND_GROUP_END, "3", 0, "", "Rohrleitung gedämmt", 1.57, 0}},
       no_change, "380", 1},
      {"cancellation", 5, BATHROOM, no_change, "381", 3},
      {"credit_note", 15, {{C::KIND_ITEM, "1", 2, "Stck", "Rückgabe Eckventil", 12.9, 0}},
       [](C::OrderHeader& h, einvoice::CustomerData&) { C::fill_text(h.reference1, 20, "RE-000480"); }, "381", 1},
      {"reverse_charge", 4,
       {{C::KIND_SERVICE, "1", 1, "psch", "Rohinstallation Bauabschnitt 2", 8000, 0},
        {C::KIND_LABOUR, "2", 20, "Std", "Montage", 0, 52}},
       [](C::OrderHeader& h, einvoice::CustomerData& c) {
         h.vat_percent = 0;  // as the print sets it for such a customer
         c.reverse_charge = true;
         c.buyer.vat_id = "DE987654321";
       },
       "380", 2},
  };
  return table;
}

class DocumentInvoices : public layout_test::LayoutTest {
 protected:
  // The totals travel with the XML because the next call to make prints another document.
  struct Made {
    std::string xml;
    layouts::DocumentTotals totals;
  };
  Made make(const Case& c, einvoice::Format format) {
    // Clears what the previous case set, such as deposits or a lump sum, before the defaults go
    // in. The case's setup has to come after both.
    order = C::OrderHeader{};
    SetUpOrder();
    einvoice::CustomerData customer = test_customer();
    c.setup(order, customer);
    std::string bytes = document(c.kind, lines_for(c.kind, c.positions));
    // EXPECT and not ASSERT: a fatal assertion can only be used in a function returning void.
    EXPECT_FALSE(bytes.empty()) << c.name;
    einvoice::Invoice inv =
        einvoice::invoice_of_document(order, c.kind, result, test_company(), customer, "24.12.26");
    return {einvoice::write_cii(inv, format), result.totals};
  }
  // Called by make for each document, not by the test framework. The values are checked later:
  // 20.12.26 returns as the delivery date 20261220, and invoice number 000481 as 00/12/0481.
  void SetUpOrder() {
    C::fill_text(order.order_number, 6, "123456");
    C::fill_text(order.invoice_number, 6, "000481");
    C::fill_text(order.customer_number, 5, "  100");
    C::fill_text(order.reference_date2, 8, "20.12.26");
    C::fill_text(order.site_name, 40, "Neubau Kita Sonnenschein");
    order.vat_percent = 19;
  }
};

// Drops the sign before formatting, so a total that is negative on paper still matches the
// positive amount of a credit note.
std::string money(double v) { return einvoice::amount_text(std::fabs(v)); }

TEST_F(DocumentInvoices, EveryKindCarriesThePrintedFiguresAndAddsUp) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Made m = make(c, einvoice::Format::XRECHNUNG);
    Cii x(m.xml);
    // Without a document there is nothing to query, so a failure here ends the test, remaining
    // cases included.
    ASSERT_TRUE(x.parsed());
    EXPECT_EQ(x.text("string(//rsm:ExchangedDocument/ram:TypeCode)"), c.type_code);
    EXPECT_EQ(x.number("count(//ram:IncludedSupplyChainTradeLineItem)"), c.items);
    // The lines add up to the line total, and that with charges and
    // allowances to the tax basis the paper shows.
    EXPECT_EQ(einvoice::amount_text(x.number("sum(//ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount)")),
              x.sum("LineTotalAmount"));
    // A missing charge or allowance reads as an empty string and counts as 0, so the sum also
    // holds for cases without either. Formatting the result first keeps floating-point noise out
    // of the comparison.
    EXPECT_EQ(einvoice::amount_text(x.number("string(//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:LineTotalAmount)") +
                                    x.number("string(//ram:ChargeTotalAmount)") -
                                    x.number("string(//ram:AllowanceTotalAmount)")),
              x.sum("TaxBasisTotalAmount"));
    EXPECT_EQ(x.sum("TaxBasisTotalAmount"), money(m.totals.net_after_discount));
    EXPECT_EQ(x.sum("TaxTotalAmount"), money(m.totals.vat_amount));
    // The grand total is compared with the figure before deposits and the due amount with what is
    // left to pay, so final_with_two_deposits checks both sides of the deduction.
    EXPECT_EQ(x.sum("GrandTotalAmount"), money(m.totals.gross_before_deposits));
    EXPECT_EQ(x.sum("DuePayableAmount"), money(m.totals.payable));
    EXPECT_EQ(x.text("string(//ram:PayeePartyCreditorFinancialAccount/ram:IBANID)"), "DE02120300000000202051");
  }
}

TEST_F(DocumentInvoices, EachKindsSpecialContents) {
  // Prints the named case anew and keeps only its XML. An unknown name gives an empty string,
  // which parses to no document, so the expectations on its contents fail.
  auto xml_of = [&](const char* name) {
    for (const Case& c : cases())
      if (std::string(c.name) == name) return make(c, einvoice::Format::XRECHNUNG).xml;
    return std::string();
  };
  {
    Cii x(xml_of("invoice"));
    // Texts escaped by the library and read back whole; the title stays as a note.
    EXPECT_EQ(x.text("string(//ram:IncludedSupplyChainTradeLineItem[1]//ram:Name)"), "Waschtisch <Keramik> & Zubehör");
    EXPECT_EQ(x.text("string(//ram:IncludedSupplyChainTradeLineItem[1]//ram:Description)"), "weiß, 60 cm");
    // The title has no line item of its own; its text hangs on the first item after it.
    EXPECT_EQ(x.text("string(//ram:IncludedSupplyChainTradeLineItem[1]/ram:AssociatedDocumentLineDocument/ram:IncludedNote/ram:Content)"),
              "Sanitär");
    // The unit was given as m and the byte FD, which is the superscript two in code page 437.
    EXPECT_EQ(x.text("string(//ram:IncludedSupplyChainTradeLineItem[2]//ram:BilledQuantity/@unitCode)"), "MTK");
    EXPECT_EQ(x.text("string(//ram:IncludedSupplyChainTradeLineItem[3]//ram:BilledQuantity/@unitCode)"), "HUR");
    EXPECT_EQ(x.text("string(//ram:ActualDeliverySupplyChainEvent//udt:DateTimeString)"), "20261220");
    EXPECT_EQ(x.text("string(//ram:BuyerReference)"), "04011000-12345-67");
  }
  {
    Cii x(xml_of("repair_cash_discount"));
    // Searched for within the text, since other wording may surround it. The line break belongs to
    // the expected entry.
    EXPECT_NE(x.text("string(//ram:SpecifiedTradePaymentTerms/ram:Description)").find("#SKONTO#TAGE=14#PROZENT=2.00#\n"),
              std::string::npos);
  }
  {
    Cii x(xml_of("final_with_two_deposits"));
    EXPECT_EQ(x.sum("TotalPrepaidAmount"), "1500.00");
  }
  {
    Cii x(xml_of("discount_and_surcharges"));
    // Indicator true marks a charge, false an allowance; the surcharge position and the 5 percent
    // discount must land on the right side.
    EXPECT_EQ(x.text("string(//ram:SpecifiedTradeAllowanceCharge[ram:ChargeIndicator/udt:Indicator='true']/ram:Reason)"),
              "Kleinmengenzuschlag");
    EXPECT_EQ(x.text("string(//ram:SpecifiedTradeAllowanceCharge[ram:ChargeIndicator/udt:Indicator='false']/ram:CalculationPercent)"),
              "5.00");
  }
  {
    Cii x(xml_of("cancellation"));
    // A cancellation carries the invoice's number with -ST added and refers to the number without
    // it.
    EXPECT_EQ(x.text("string(//rsm:ExchangedDocument/ram:ID)"), "00/12/0481-ST");
    EXPECT_EQ(x.text("string(//ram:InvoiceReferencedDocument/ram:IssuerAssignedID)"), "00/12/0481");
    EXPECT_GT(x.number("string(//ram:DuePayableAmount)"), 0);  // a credit note's amounts are positive
  }
  {
    Cii x(xml_of("credit_note"));
    // Here the reference is the text the case put into reference1, not a number derived from the
    // order's own.
    EXPECT_EQ(x.text("string(//ram:InvoiceReferencedDocument/ram:IssuerAssignedID)"), "RE-000480");
  }
  {
    Cii x(xml_of("reverse_charge"));
    // AE is the VAT category for reverse charge, where the customer owes the tax.
    EXPECT_EQ(x.text("string(//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode)"), "AE");
    EXPECT_EQ(x.sum("TaxTotalAmount"), "0.00");
    EXPECT_EQ(x.text("string(//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID)"), "DE987654321");
  }
}

TEST_F(DocumentInvoices, PassTheOfficialRules) {
  if (!validator_present()) GTEST_SKIP() << "no ../shared/einvoice/validate here: conformance not checked";
  for (const Case& c : cases()) {
    for (einvoice::Format f : {einvoice::Format::XRECHNUNG, einvoice::Format::ZUGFERD}) {
      // All eleven cases run as XRECHNUNG and two of them again as ZUGFERD, which makes 13
      // validator runs.
      if (f == einvoice::Format::ZUGFERD && std::string(c.name) != "invoice" && std::string(c.name) != "cancellation")
        continue;  // the same document with the other guideline: two are enough
      // The format is part of the name so that the second run of a case does not overwrite the XML
      // and report of the first.
      std::string name = std::string(c.name) + (f == einvoice::Format::ZUGFERD ? "_zugferd" : "_xrechnung");
      SCOPED_TRACE(name);
      std::string report;
      int rc = validate(make(c, f).xml, dir.path(), name, report);
      EXPECT_EQ(rc, 0) << report;
    }
  }
}

}  // namespace
}  // namespace einvoice_test
