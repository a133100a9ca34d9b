// The dispatcher: positions from the stored chain, the status letter
// written after the output was delivered, nothing recorded for a
// cancelled printout, and the invoice run's hooks called in their order.
#include "documents/order_store.h"
#include "layout_fixture.h"
#include "slots/aufdat.h"
#include "store/field_keys.h"

namespace layout_test {
namespace {

using namespace calc;
namespace O = slots::aufdat;

class DocumentPrint : public LayoutTest {
 protected:
  // The base class runs first, since it prepares the parameters and the `order` copied here.
  void SetUp() override {
    LayoutTest::SetUp();
    OrderDocument d;
    d.header = order;
    // Keeps the order under its own number; stored_status() later looks for exactly 123456.
    d.header.keep_number = true;
    d.lines = positions({
        {KIND_TITLE, "01", 0, "", "Bad", 0, 0, 1},
        {KIND_ITEM, "01.001", 2, "Stck", "Waschtisch", 150, 50, 1},
        {KIND_ITEM, "01.002", 1, "Stck", "Spiegel", 80, 0, 1},
    });
    ensure_trailing_empty_line(d);
    ASSERT_EQ(documents::save_order(d), 0);
  }

  // Reads the status from the stored record and not from `order`, because print_document changes
  // both and the tests must see what was really written.
  static char stored_status() {
    std::vector<uint8_t> image(size_t(WORK_RECORD_SIZE), ' ');
    char number[] = "123456";
    EXPECT_EQ(read_by_fields(F_AUFDAT, 1, {{O::AUFTRAGSNR, number, 6}}, image.data()), 0);
    return char(image[size_t(field_descriptor(F_AUFDAT, O::STATUS)->offset)]);
  }
};

TEST_F(DocumentPrint, QuotationFromTheStoredChainIsRecordedAsPrinted) {
  layouts::DocumentResult out;
  ASSERT_EQ(layouts::print_document(order, 0, &out), layouts::DOCUMENT_PRINTED);
  EXPECT_EQ(stored_status(), 'A');
  EXPECT_EQ(order.state, 'A');
  EXPECT_DOUBLE_EQ(out.totals.net_after_discount, 480.00);
  // The last result is also kept in the shared print state, for callers that pass no result of
  // their own: 480.00 + 19 % = 571.20.
  EXPECT_DOUBLE_EQ(layouts::document_print_state().last.totals.gross_total, 571.20);
  std::string bytes;
  ASSERT_TRUE(print::read_whole_file((dir.path() / "lpt2.prn").c_str(), bytes));
  EXPECT_NE(bytes.find("Spiegel"), std::string::npos);

  ASSERT_EQ(layouts::print_document(order, 2), layouts::DOCUMENT_PRINTED);
  EXPECT_EQ(stored_status(), 'B');
  ASSERT_EQ(layouts::print_document(order, 9), layouts::DOCUMENT_PRINTED);
  EXPECT_EQ(stored_status(), 'B');  // a price record records nothing
}

// Two ways to fail, the user's ESC and a printer that cannot be written; both must leave the
// stored status as it was.
TEST_F(DocumentPrint, CancelledOrFailedPrintoutRecordsNothing) {
  char before = stored_status();
  keys({27, 'J', 13});
  EXPECT_EQ(layouts::print_document(order, 0), layouts::DOCUMENT_NOT_PRINTED);
  EXPECT_EQ(stored_status(), before);

  // The printer's file cannot be written (a folder stands in its place):
  // the output failed, so nothing is recorded.
  std::filesystem::remove(dir.path() / "lpt2.prn");
  std::filesystem::create_directory(dir.path() / "lpt2.prn");
  input_test::Script give_up({input_test::SNAP, 'A'});  // the device-error dialog: give up
  EXPECT_EQ(layouts::print_document(order, 0), layouts::DOCUMENT_NOT_PRINTED);
  EXPECT_EQ(give_up.snapshots.size(), 1u);
  EXPECT_EQ(stored_status(), before);
}

// Hook order: before_invoice assigns the number before printing, record_invoice runs after the
// output is finished, and a return value of 0 lets the run continue.
TEST_F(DocumentPrint, InvoiceKindsGoThroughTheInvoiceRunsHooksAfterTheOutput) {
  // Static, so that the hooks can reach them without capturing anything; they are cleared because
  // static data outlives the test.
  static std::vector<std::string> calls;
  static double recorded_gross;
  calls.clear();
  layouts::DocumentPrintHooks& hooks = layouts::document_print_state().hooks;
  hooks.before_invoice = [](OrderHeader& h, int16_t) {
    calls.push_back("number");
    fill_text(h.invoice_number, 6, "260001");
    return 0;
  };
  hooks.record_invoice = [](OrderHeader&, int16_t, const layouts::DocumentResult& r) {
    // An open print job at this moment would mean the invoice is recorded before its output was
    // delivered.
    calls.push_back(print::print_job_open() ? "recorded while printing" : "recorded");
    recorded_gross = r.totals.gross_total;
    return 0;
  };
  order.cash_discount_percent = 2;
  char before = stored_status();
  ASSERT_EQ(layouts::print_document(order, 4), layouts::DOCUMENT_PRINTED);
  EXPECT_EQ(calls, (std::vector<std::string>{"number", "recorded"}));
  // 2 % of 571.20 is 11.424, rounded to 11.42; the hook sees the amount after the cash discount.
  EXPECT_DOUBLE_EQ(recorded_gross, 571.20 - 11.42);
  EXPECT_EQ(stored_status(), before);  // the invoice run writes its own status

  calls.clear();
  keys({27, 'J', 13});
  EXPECT_EQ(layouts::print_document(order, 4), layouts::DOCUMENT_NOT_PRINTED);
  // The number was assigned before printing began, but the broken-off invoice is not recorded.
  EXPECT_EQ(calls, (std::vector<std::string>{"number"}));

  // A nonzero return stops the invoice. This version logs nothing, so an empty list proves that
  // record_invoice did not run.
  hooks.before_invoice = [](OrderHeader&, int16_t) { return 1; };
  calls.clear();
  EXPECT_EQ(layouts::print_document(order, 4), layouts::DOCUMENT_NOT_PRINTED);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DocumentPrint, MissingOrderIsToldAndNothingPrints) {
  fill_text(order.order_number, 6, "999999");
  // Enter answers the message about the missing order; without it the test would wait for a key.
  keys({13});
  EXPECT_EQ(layouts::print_document(order, 0), layouts::DOCUMENT_NOT_PRINTED);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "lpt2.prn"));
}

}  // namespace
}  // namespace layout_test
