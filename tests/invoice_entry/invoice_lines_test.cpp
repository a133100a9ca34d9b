// Invoice lines priced without calculation schemes: the chosen price as
// material, minutes at the invoice's rate as labour, the purchase price
// with a markup, and the title sums following each change.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../support/test_env.h"
#include "invoice_entry/deposit_request_screen.h"
#include "invoice_entry/invoice_entry.h"
#include "invoice_entry/invoice_windows.h"
#include "orders/document_texts.h"

#include "calc/order_calculation.h"
#include "invoice_entry/invoice_pricing.h"
#include "invoice_entry/invoice_variants.h"

namespace invoice_entry {
namespace {

calc::OrderLine priced_line(int16_t kind, double minutes, std::initializer_list<float> prices, int16_t index) {
  calc::OrderLine l;
  l.kind = kind;
  l.minutes = float(minutes);
  int i = 0;
  for (float p : prices) l.prices[i++] = p;
  l.price_index = index;
  l.quantity = 2;
  return l;
}

TEST(InvoicePricing, MaterialIsTheChosenPriceAndLabourTheMinutesAtTheRate) {
  calc::OrderHeader h;
  h.titles[0].minute_rate = 0.80;
  h.titles[0].material_surcharge = 30;  // schemes do not apply to invoices
  struct Case {
    int16_t kind;
    double minutes, time_surcharge;
    int16_t index;
    double material, labour;
  } cases[] = {
      {calc::KIND_ITEM, 90, 0, 1, 45.50, 72.00},      // the selected sales price, 90 min × 0.80
      {calc::KIND_ITEM, 90, 0, 0, 30.00, 72.00},      // basis 0: the purchase price
      {calc::KIND_SERVICE, 60, 10, 2, 50.00, 52.80},  // 66 minutes with the time surcharge
      {calc::KIND_LABOUR, 90, 0, 1, 0.00, 72.00},     // LOHN: no material, the LOHN base at the rate
  };
  for (const Case& c : cases) {
    h.time_surcharge_percent = c.time_surcharge;
    calc::OrderLine l = priced_line(c.kind, c.minutes, {30.00f, 45.50f, 50.00f}, c.index);
    l.title_number = 3;  // the invoice's own rate whatever the title
    price_invoice_line(h, l);
    EXPECT_NEAR(l.material_price, c.material, 1e-4) << c.kind << "/" << c.index;
    EXPECT_NEAR(l.labour_price, c.labour, 1e-4) << c.kind << "/" << c.index;
  }
  EXPECT_EQ(price_basis_letter(0), 'E');
  EXPECT_EQ(price_basis_letter(1), 'V');
  EXPECT_FALSE(invoice_basis_acceptable(5));
}

TEST(InvoicePricing, MarkupOnThePurchasePriceAndTitleSumsFollowEachChange) {
  calc::OrderDocument doc;
  calc::OrderHeader& h = doc.header;
  h.titles[0].minute_rate = 1;
  h.price_basis = 1;
  doc.lines.push_back(priced_line(calc::KIND_ITEM, 0, {8.00f, 10.00f}, 1));
  doc.lines.push_back(priced_line(calc::KIND_ITEM, 30, {5.00f, 6.00f}, 1));
  reprice_document(doc);
  EXPECT_DOUBLE_EQ(h.title_sums[0].material_sales, 32.00);  // 2 × 10 + 2 × 6
  EXPECT_DOUBLE_EQ(h.title_sums[0].labour_sales, 60.00);

  apply_purchase_markup(h, doc.lines[0], 10.00, 25);
  EXPECT_FLOAT_EQ(doc.lines[0].prices[1], 12.50f);
  EXPECT_FLOAT_EQ(doc.lines[0].prices[0], 10.00f);
  EXPECT_FLOAT_EQ(doc.lines[0].material_price, 12.50f);
  EXPECT_DOUBLE_EQ(h.titles[0].material_surcharge, 25);
  EXPECT_DOUBLE_EQ(h.title_sums[0].material_sales, 37.00);  // the old 20.00 out, 25.00 in

  // A new rate: every line again, the sums rebuilt.
  h.titles[0].minute_rate = 2;
  reprice_document(doc);
  EXPECT_DOUBLE_EQ(h.title_sums[0].labour_sales, 120.00);
  EXPECT_DOUBLE_EQ(h.title_sums[0].material_sales, 37.00);
}

TEST(InvoicePricing, TheOrderEntrysPricingPricesInvoiceLinesWhileTheScopeLives) {
  calc::OrderHeader h;
  h.titles[0].minute_rate = 0.80;
  h.titles[0].material_surcharge = 50;
  calc::OrderLine l = priced_line(calc::KIND_ITEM, 90, {10.00f, 20.00f}, 1);
  {
    InvoicePricingScope scope;
    calc::price_line(h, l);
    EXPECT_FLOAT_EQ(l.material_price, 20.00f);
    // Once settled, the line keeps its price as in the order entry.
    EXPECT_EQ(l.price_mode, 'Z');
    l.prices[1] = 40.00f;
    calc::price_line(h, l);
    EXPECT_FLOAT_EQ(l.material_price, 20.00f);
  }
  l.price_mode = 'A';
  calc::price_line(h, l);
  EXPECT_FLOAT_EQ(l.material_price, 60.00f);  // the surcharge of the scheme again
}

TEST(InvoiceVariants, TitlesAndPrintKinds) {
  struct Case {
    int variant;
    const char* title;
    int16_t kind;
  } cases[] = {{0, "Reparatur-Rechnung", 4}, {19, "Wartungs-Rechnung ", 19}, {20, "Akonto-Rechnung   ", 20},
               {2, "Liefer  - Rechnung", 19}, {3, "Liefer  - Rechnung", 15}, {21, "Liefer  - Rechnung", 13},
               {7, "Liefer  - Rechnung", 13}};
  for (const Case& c : cases) {
    EXPECT_STREQ(variant_title(c.variant), c.title);
    EXPECT_EQ(print_kind_of(c.variant), c.kind) << c.variant;
  }
}

TEST(InvoiceEntryHelp, EveryFieldWindowAndItemHasItsText) {
  std::ifstream in(testenv::delivered_dir() / "HILFE.TXT", std::ios::binary);
  std::set<unsigned> numbers;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '@') numbers.insert(unsigned(std::stoul(line.substr(1))));
  ASSERT_FALSE(numbers.empty());
  std::vector<unsigned> wanted = {HELP_BASIS_FIELDS + 1, HELP_BASIS_FIELDS + 2, HELP_PURCHASE_FIELDS + 1,
                                  HELP_PURCHASE_FIELDS + 2, HELP_DEPOSIT_FIELDS + 99,
                                  orders::HELP_KIND_TEXTS + 100, orders::HELP_KIND_TEXTS + 200};
  for (unsigned f = 0; f < unsigned(INVOICE_FIELDS); ++f) wanted.push_back(HELP_INVOICE_FIELDS + f);
  for (unsigned item = 6; item <= 10; ++item) wanted.push_back(HELP_INVOICE_FUNCTIONS + 100 * item);
  for (unsigned f = 0; f <= 16; ++f) wanted.push_back(HELP_DEPOSIT_FIELDS + f);
  for (unsigned n : wanted) EXPECT_TRUE(numbers.count(n)) << n;
}

}  // namespace
}  // namespace invoice_entry
