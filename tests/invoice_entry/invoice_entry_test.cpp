// The invoice entry and the deposit request screen driven by keys: a new
// repair invoice takes the counter's number, is saved under it, printed at
// once and marked; the deposit request prints and writes its receivable,
// the customer's turnover untouched.
#include <filesystem>

#include "../input/input_fixture.h"
#include "../print/page_fixture.h"
#include "calc/order_calculation.h"
#include "documents/order_store.h"
#include "invoice_entry/deposit_request_screen.h"
#include "invoice_entry/invoice_entry.h"
#include "invoice_entry/invoice_storage.h"
#include "invoicing/invoicing_state.h"
#include "layouts/document_print.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "store/field_keys.h"

namespace invoice_entry_test {
namespace {

using namespace store;
using namespace input_test;
namespace P = slots::aparams;
namespace R = slots::arebu;

constexpr int F5 = ext(platform::SCAN_F5), F8 = ext(platform::SCAN_F8);

// Each test starts from the same data: 122 as the next invoice number and customer 100 without
// turnover. The helpers read back from the files what the screens wrote, so a value that was
// merely shown does not pass.
class InvoiceEntry : public page_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    set_plain_document_parameters();
    set_text(F_APARAMS, P::LANGTEXT_AKONTO, "N");
    set_text(F_APARAMS, P::LANGTEXT_RECHNUNG, "N");
    set_text(F_APARAMS, P::RECHNUNGSNR, "   122");
    // The set_text calls change the parameter record in memory; this write puts it on file, where
    // the counter is read again later.
    ASSERT_EQ(write_single_record(F_APARAMS), 0);
    documents::order_store_state().quiet = true;
    invoicing::install_print_hooks();
    add_customer(100, "Meier");
  }
  // The line editor a test plugs in sits in shared hooks and would still be called by the next
  // test, so it is taken out here.
  void TearDown() override {
    invoice_entry::reset_invoice_entry_hooks();
    PageTest::TearDown();
  }
  std::string printed_bytes() {
    std::string bytes;
    (void)print::read_whole_file((dir.path() / "lpt2.prn").c_str(), bytes);
    return bytes;
  }
  // get_double takes its value from the file's work record, so the record found is copied there
  // first. EXPECT is used because gtest's ASSERT macros need a function returning void.
  static double turnover() {
    uint8_t rec[WORK_RECORD_SIZE];
    EXPECT_EQ(read_by_fields(F_AKUNDEN, 1, {{slots::akunden::NUMMER, "  100", 5}}, rec), 0);
    std::memcpy(record_of(F_AKUNDEN), rec, WORK_RECORD_SIZE);
    return get_double(F_AKUNDEN, slots::akunden::UMSATZ_JAHR);
  }
  // False when no receivable can be read under that number; amount then stays as it was, so
  // callers assert the result before using it.
  static bool receivable(const char* number, double* amount = nullptr) {
    uint8_t rec[WORK_RECORD_SIZE];
    if (read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, number, 6}}, rec) != 0) return false;
    std::memcpy(record_of(F_AREBU), rec, WORK_RECORD_SIZE);
    if (amount) *amount = get_double(F_AREBU, R::RECHNUNGSBETRAG);
    return true;
  }
  // Picks the status byte straight out of the local buffer at the field's offset. '?' means the
  // order could not be read and matches none of the expected letters.
  static char status_of(const char* order6) {
    uint8_t rec[WORK_RECORD_SIZE];
    if (read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, order6, 6}}, rec) != 0) return '?';
    return char(rec[field_descriptor(F_AUFDAT, slots::aufdat::STATUS)->offset]);
  }
};

// The lines editor as the order entry's: one position typed, priced
// through the everyday pricing, then F1.
// The second time: leave.
int one_position_then_save(orders::OrderSession& s, int) {
  // A further call once the document is stored must not insert the position again.
  if (s.stored) return orders::LINES_LEAVE;
  calc::OrderLine l;
  l.kind = calc::KIND_ITEM;
  calc::fill_text(l.position_text, 7, "1");
  calc::fill_text(l.unit, 4, "Stck");
  calc::fill_text(l.texts[0].text, calc::TEXT_BLOCK_WIDTH, "Ventil erneuert");
  l.quantity = 1;
  l.minutes = 90;
  l.prices[0] = 8;
  l.prices[1] = 12.50f;
  // Index 1 picks the sales price of 12.50; index 0 would pick the purchase price of 8.
  l.price_index = 1;
  l.price_mode = 'A';
  // Mode 'A' leaves the price open, so it is worked out here from the header as typed: 90 minutes
  // at 0.80 give 72.00 labour beside 12.50 material.
  calc::price_line(s.doc.header, l);
  s.doc.lines.insert(s.doc.lines.begin(), l);
  return orders::LINES_SAVE;
}

TEST_F(InvoiceEntry, NewRepairInvoiceIsNumberedSavedPrintedAndMarked) {
  invoice_entry::invoice_entry_hooks().edit_lines = one_position_then_save;
  // Number blank, customer 100, F8: basis 1 and the rate 0.80, F5 to the
  // lines (which save), print at once, back in the header: ESC.
  Script script(std::vector<int>{ENTER} + typed("100") + std::vector<int>{ENTER, SNAP, F8, '1', ENTER} +
                typed("0.80") + std::vector<int>{ENTER, F5, SNAP, 'J', ENTER});
  // Variant 0 is the repair invoice, whose title the first snapshot must show.
  invoice_entry::enter_invoices(0);
  ASSERT_EQ(script.snapshots.size(), 2u);
  EXPECT_NE(script.snapshots[0].find("Reparatur-Rechnung"), std::string::npos) << script.snapshots[0];
  EXPECT_NE(script.snapshots[0].find("Meier"), std::string::npos);
  EXPECT_NE(script.snapshots[1].find("sofort drucken (J/N) ?"), std::string::npos) << script.snapshots[1];

  // The document's key is "R" and the last five digits of the invoice number: 000122 becomes
  // R00122.
  EXPECT_EQ(status_of("R00122"), 'T');
  double amount = 0;
  ASSERT_TRUE(receivable("000122", &amount));
  EXPECT_DOUBLE_EQ(amount, 84.50);  // 12.50 material + 90 min × 0.80, no VAT set here
  // Reads the parameters from file again, so that the counter checked is the stored one and not
  // what SetUp left in memory.
  ASSERT_EQ(read_single_record(F_APARAMS), 0);
  EXPECT_EQ(std::stol(get_text(F_APARAMS, P::RECHNUNGSNR)), 123);
  std::string bytes = printed_bytes();
  EXPECT_NE(bytes.find("Ventil erneuert"), std::string::npos);
  EXPECT_NE(bytes.find("84.50"), std::string::npos);
}

TEST_F(InvoiceEntry, ATypedNumberLoadsThatInvoiceAndAnUnknownOneIsRefused) {
  calc::OrderDocument d;
  // A blank invoice number makes save_invoice take the next one from the counter, here 000122.
  std::memset(d.header.invoice_number, ' ', 6);
  calc::fill_text(d.header.customer_number, 5, "  100");
  calc::fill_text(d.header.address_lines[0], 40, "Schulze");
  d.header.titles[0].minute_rate = 0.80;
  d.header.price_basis = 1;
  calc::OrderLine l;
  l.kind = calc::KIND_ITEM;
  calc::fill_text(l.texts[0].text, calc::TEXT_BLOCK_WIDTH, "Ventil");
  l.quantity = 1;
  l.prices[1] = 12.50f;
  l.price_index = 1;
  l.material_price = 12.50f;
  l.price_mode = 'A';
  d.lines.push_back(l);
  calc::ensure_trailing_empty_line(d);
  ASSERT_EQ(invoice_entry::save_invoice(d), 0);
  ASSERT_EQ(std::string(d.header.invoice_number, 6), "000122");

  // Runs when F5 opens the lines, so it sees the document as loaded. The test itself never fills
  // the title sums; 12.50 has to come from the one line, 1 × 12.50.
  invoice_entry::invoice_entry_hooks().edit_lines = [](orders::OrderSession& s, int) -> int {
    EXPECT_FLOAT_EQ(s.doc.lines[0].material_price, 12.50f);  // as saved
    EXPECT_DOUBLE_EQ(s.doc.header.title_sums[0].material_sales, 12.50);
    return orders::LINES_LEAVE;
  };
  // The unknown number is refused with a message and the field takes input again, so 000122 can be
  // typed right after it.
  Script script(typed("999999") + std::vector<int>{ENTER, SNAP} + typed("000122") +
                std::vector<int>{ENTER, SNAP, F5});
  invoice_entry::enter_invoices(0);
  ASSERT_EQ(script.snapshots.size(), 2u);
  EXPECT_NE(script.snapshots[0].find("Rechnung nicht vorhanden !"), std::string::npos) << script.snapshots[0];
  EXPECT_NE(script.snapshots[1].find("Schulze"), std::string::npos) << script.snapshots[1];
  EXPECT_NE(script.snapshots[1].find("000122"), std::string::npos);
  EXPECT_NE(script.snapshots[1].find("Basis  :1 V"), std::string::npos);
  EXPECT_NE(script.snapshots[1].find("Satz   :0.80"), std::string::npos);
}

TEST_F(InvoiceEntry, DepositRequestPrintsAndWritesItsReceivableWithoutTurnover) {
  calc::OrderDocument d;
  d.header = order;
  // The order goes on file without an invoice number, and the deposit request must not need one.
  std::memset(d.header.invoice_number, ' ', 6);
  d.header.keep_number = true;
  calc::OrderLine l;
  l.kind = calc::KIND_SERVICE;
  calc::fill_text(l.position_text, 7, "1");
  calc::fill_text(l.unit, 4, "Std");
  calc::fill_text(l.texts[0].text, calc::TEXT_BLOCK_WIDTH, "Montage");
  l.quantity = 100;
  l.measured_total = 60;
  l.measured_current = 40;
  l.labour_price = 100;
  // Mode 'Z' marks the price as settled, so the labour price of 100 is kept as given.
  l.price_mode = 'Z';
  d.lines.push_back(l);
  calc::ensure_trailing_empty_line(d);
  ASSERT_EQ(documents::save_order(d), 0);

  // Number and ENTER bring up the order, 'J' confirms it, F1 prints and ESC leaves the screen.
  Script script(typed("123456") + std::vector<int>{ENTER, SNAP, 'J', ENTER, F1, SNAP, ESC});
  invoice_entry::print_deposit_request_screen();
  ASSERT_GE(script.snapshots.size(), 1u);
  EXPECT_NE(script.snapshots[0].find("Auftrag richtig (J/N)"), std::string::npos) << script.snapshots[0];
  std::string bytes = printed_bytes();
  EXPECT_NE(bytes.find(" 1 Akonto - Rechnung"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("Akonto - Gesamtsumme"), std::string::npos);
  double amount = 0;
  // The receivable's number is formed from the order's: the last four digits of 123456, then "A0".
  ASSERT_TRUE(receivable("3456A0", &amount));
  // The full quantity of 100 at 100.00 each; 60 or 40 alone would give 6000.00 or 4000.00.
  EXPECT_DOUBLE_EQ(amount, 10000.00);
  EXPECT_DOUBLE_EQ(turnover(), 0);
}

}  // namespace
}  // namespace invoice_entry_test
