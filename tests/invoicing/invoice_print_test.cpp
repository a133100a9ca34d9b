// Invoices printed through the document printer with the invoice run
// plugged in: what the printout shows and what it records, a printout
// cancelled with ESC, and the print date of the invoice kinds.
#include "../print/page_fixture.h"
#include "documents/order_store.h"
#include "invoicing/invoice_kinds.h"
#include "invoicing/invoice_numbers.h"
#include "invoicing/invoicing_state.h"
#include "invoicing/print_batch.h"
#include "invoicing/print_screen.h"
#include "layouts/document_print.h"
#include "platform/headless.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "store/field_keys.h"

namespace invoicing_test {

namespace {

using namespace store;
using namespace invoicing;
namespace P = slots::aparams;
namespace AR = slots::aartikel;
namespace R = slots::arebu;

// Every test begins with one order on file, 123456, worth 1,000.00 net, for customer 100 and an
// article with 20 in stock. Printing goes through print(), and the small readers then fetch stock,
// turnover, receivable and status from the files to see what was booked.
class InvoicePrint : public page_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    set_plain_document_parameters();
    set_text(F_APARAMS, P::ARCHITEKTENBELEG, "N");
    // The first invoice printed in a test gets this number, which the tests then use as the key of
    // its receivable.
    set_text(F_APARAMS, P::RECHNUNGSNR, "000500");
    ASSERT_EQ(write_single_record(F_APARAMS), 0);
    documents::order_store_state().quiet = true;
    install_print_hooks();

    add_customer(100, "Meier");
    // The work record is shared, so it is emptied first; otherwise fields of an earlier article
    // could be stored with this one.
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, AR::LIEFERANT, "00001");
    set_text(F_AARTIKEL, AR::ARTIKELNR, "WT-60");
    set_text(F_AARTIKEL, AR::ART, "    ");
    // The starting point of the stock checks: an invoice for 4 leaves 16, a credit note for 4
    // gives 24.
    set_double(F_AARTIKEL, AR::BESTAND, 20);
    ASSERT_EQ(add_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);

    // 4 × 250.00 measured: net 1,000.00, at 16 % gross 1,160.00.
    calc::OrderDocument d;
    d.header = order;
    // Blank, so that printing has to draw the number from the counter.
    std::memset(d.header.invoice_number, ' ', 6);
    d.header.vat_percent = 16;
    d.header.keep_number = true;
    calc::OrderLine l = wash_basins(4, 3);
    // Article and supplier number must match the article stored above, since the stock checks read
    // that very record.
    calc::fill_text(l.article_number, 15, "WT-60");
    calc::fill_text(l.supplier_number, 5, "00001");
    l.measured_current = 1;
    d.lines.push_back(l);
    calc::ensure_trailing_empty_line(d);
    ASSERT_EQ(documents::save_order(d), 0);
    // The tests print the order as it comes back from file, not the document built here.
    ASSERT_EQ(documents::load_order(loaded, "123456"), 0);
  }

  // Prints the loaded order as the given kind and returns the bytes sent to the printer file.
  // print_document works on loaded.header itself, so a number given by one printout is still there
  // for the next; a cancellation after an invoice depends on that.
  std::string print(int kind, int* rc = nullptr) {
    // The previous printout goes first, so that a print which writes nothing cannot pass on old
    // bytes. It is no error if there is no file yet.
    std::filesystem::remove(dir.path() / "lpt2.prn");
    // The date holds until this function returns; after that the engine must be back at its own
    // 23.05.26.
    PrintDateScope dates("24.12.26");
    int r = layouts::print_document(loaded.header, int16_t(kind));
    if (rc) *rc = r;
    std::string bytes;
    (void)print::read_whole_file((dir.path() / "lpt2.prn").c_str(), bytes);
    return bytes;
  }
  static std::string line_with(const std::string& bytes, const std::string& part) {
    for (const std::string& l : lines_of(bytes))
      if (l.find(part) != std::string::npos) return l;
    // With no matching line the result is empty, so a find on it gives npos and the caller's
    // expectation fails.
    return {};
  }
  static double stock() {
    uint8_t rec[WORK_RECORD_SIZE];
    // The key is compared over its full width, so the article number is padded with blanks to the
    // 15 characters stated.
    EXPECT_EQ(read_by_fields(F_AARTIKEL, 1, {{AR::LIEFERANT, "00001", 5}, {AR::ARTIKELNR, "WT-60          ", 15}}, rec), 0);
    std::memcpy(record_of(F_AARTIKEL), rec, WORK_RECORD_SIZE);
    return get_double(F_AARTIKEL, AR::BESTAND);
  }
  static double turnover() {
    uint8_t rec[WORK_RECORD_SIZE];
    EXPECT_EQ(read_by_fields(F_AKUNDEN, 1, {{slots::akunden::NUMMER, "  100", 5}}, rec), 0);
    std::memcpy(record_of(F_AKUNDEN), rec, WORK_RECORD_SIZE);
    return get_double(F_AKUNDEN, slots::akunden::UMSATZ_JAHR);
  }
  // The array, if given, needs room for four values, filled in this order: invoice amount,
  // deposits, amount to pay, amount open. It is left untouched when the receivable is not found.
  static bool receivable(const char* number, double* slots9_11_12_15 = nullptr) {
    uint8_t rec[WORK_RECORD_SIZE];
    if (read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, number, 6}}, rec) != 0) return false;
    std::memcpy(record_of(F_AREBU), rec, WORK_RECORD_SIZE);
    if (slots9_11_12_15) {
      slots9_11_12_15[0] = get_double(F_AREBU, R::RECHNUNGSBETRAG);
      slots9_11_12_15[1] = get_double(F_AREBU, R::AKONTO);
      slots9_11_12_15[2] = get_double(F_AREBU, R::ZAHLBETRAG);
      slots9_11_12_15[3] = get_double(F_AREBU, R::OFFEN);
    }
    return true;
  }
  static char status() {
    uint8_t rec[WORK_RECORD_SIZE];
    EXPECT_EQ(read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, "123456", 6}}, rec), 0);
    return char(rec[field_descriptor(F_AUFDAT, slots::aufdat::STATUS)->offset]);
  }

  // The order as last loaded or printed; a test may change its header before printing.
  calc::OrderDocument loaded;
};

TEST_F(InvoicePrint, InvoiceWithDepositsAndItsCancellationPrintedAndRecorded) {
  // Set in memory after loading, which is enough because print() hands over this header. The gross
  // 1,160.00 less 500.00 leaves the 660.00 expected below.
  loaded.header.deposits_paid = 500;
  int rc = -1;
  std::string bytes = print(KIND_INVOICE, &rc);
  ASSERT_EQ(rc, layouts::DOCUMENT_PRINTED);
  EXPECT_NE(line_with(bytes, "Rechnungsrestbetrag").find("660.00"), std::string::npos) << bytes;
  // Dated with the invoice date, and the engine's date is the day's again.
  EXPECT_EQ(print::print_engine().print_date, "23.05.26");
  EXPECT_EQ(std::string(loaded.header.invoice_number, 6), "000500");
  double r[4];
  ASSERT_TRUE(receivable("000500", r));
  EXPECT_DOUBLE_EQ(r[0], 1160);
  EXPECT_DOUBLE_EQ(r[1], 500);
  EXPECT_DOUBLE_EQ(r[2], 660);
  EXPECT_DOUBLE_EQ(r[3], 660);
  EXPECT_EQ(status(), 'R');
  // 20 in stock less the 4 invoiced.
  EXPECT_DOUBLE_EQ(stock(), 16);
  // Turnover counts the net amount of 1,000.00, not the gross 1,160.00 of the receivable.
  EXPECT_DOUBLE_EQ(turnover(), 1000);

  // The printed form puts the month between the digits of the number: 000500 with a date in
  // December becomes 00/12/0500.
  EXPECT_NE(bytes.find("00/12/0500"), std::string::npos);  // the month of its invoice date

  bytes = print(KIND_CANCELLATION, &rc);
  ASSERT_EQ(rc, layouts::DOCUMENT_PRINTED);
  // Printed on another day, it carries the number the invoice carried.
  EXPECT_NE(line_with(bytes, "STORNO").find("00/12/0500"), std::string::npos) << bytes;
  EXPECT_NE(line_with(bytes, "Gesamtsumme  brutto").find("-1160.00"), std::string::npos) << bytes;
  EXPECT_NE(line_with(bytes, "Akontozahlung").find("500.00"), std::string::npos);
  // The total turns negative while the deposit keeps its sign: -1160.00 + 500.00 = -660.00.
  EXPECT_NE(line_with(bytes, "Stornierter Rechnungsbetrag").find("-660.00"), std::string::npos);
  // Cancelling takes back each booking: the receivable is gone, 16 + 4 are 20 in stock again and
  // the turnover returns to 0.
  EXPECT_FALSE(receivable("000500"));
  EXPECT_EQ(status(), 'S');
  EXPECT_DOUBLE_EQ(stock(), 20);
  EXPECT_DOUBLE_EQ(turnover(), 0);

  // Once cancelled, always cancelled: a second one records nothing.
  platform::push_char(13);  // the refusal's box
  EXPECT_EQ(layouts::print_document(loaded.header, KIND_SILENT_CANCELLATION), layouts::DOCUMENT_NOT_PRINTED);
  EXPECT_DOUBLE_EQ(stock(), 20);
  EXPECT_DOUBLE_EQ(turnover(), 0);
}

TEST_F(InvoicePrint, EscMidPrintRecordsNothingAndTheReprintKeepsNumberAndDate) {
  // The keys wait in the buffer before printing starts: ESC interrupts it, then 'J' and ENTER
  // answer the question whether to stop.
  for (int k : {27, int('J'), 13}) platform::push_char(uint8_t(k));
  int rc = -1;
  (void)print(KIND_INVOICE, &rc);
  EXPECT_EQ(rc, layouts::DOCUMENT_NOT_PRINTED);
  EXPECT_DOUBLE_EQ(stock(), 20);
  EXPECT_DOUBLE_EQ(turnover(), 0);
  EXPECT_FALSE(receivable("000500"));
  EXPECT_NE(status(), 'R');
  // The number stays the invoice's, with its date.
  calc::OrderDocument again;
  // Loaded afresh, since only the file can show that number and date were stored although nothing
  // was booked.
  ASSERT_EQ(documents::load_order(again, "123456"), 0);
  EXPECT_EQ(std::string(again.header.invoice_number, 6), "000500");
  EXPECT_EQ(std::string(again.header.reference_date2, 8), "24.12.26");

  // The reprint starts from the stored document and so must reuse its number instead of drawing a
  // new one.
  loaded = again;
  std::string bytes = print(KIND_INVOICE, &rc);
  ASSERT_EQ(rc, layouts::DOCUMENT_PRINTED);
  EXPECT_NE(bytes.find("24.12.26"), std::string::npos);
  EXPECT_TRUE(receivable("000500"));
  EXPECT_DOUBLE_EQ(stock(), 16);
  // And again: a copy that books nothing.
  (void)print(KIND_INVOICE, &rc);
  // A second booking would show here as 12 in stock and below as a turnover of 2000.
  EXPECT_DOUBLE_EQ(stock(), 16);
  EXPECT_DOUBLE_EQ(turnover(), 1000);
  EXPECT_EQ(print::print_engine().print_date, "23.05.26");
}

TEST_F(InvoicePrint, CreditNoteIsRecordedNegative) {
  int rc = -1;
  std::string bytes = print(KIND_CREDIT_NOTE, &rc);
  ASSERT_EQ(rc, layouts::DOCUMENT_PRINTED);
  EXPECT_NE(line_with(bytes, "Gutgeschriebener Betrag").find("1160.00"), std::string::npos) << bytes;
  double r[4];
  ASSERT_TRUE(receivable("000500", r));
  // The printout names the credited amount, but the receivable carries it with a minus sign, so
  // that it counts against the customer's other invoices.
  EXPECT_DOUBLE_EQ(r[0], -1160);
  EXPECT_DOUBLE_EQ(r[3], -1160);
  EXPECT_EQ(status(), 'G');
  EXPECT_DOUBLE_EQ(stock(), 24);  // ordered quantities come back
  EXPECT_DOUBLE_EQ(turnover(), -1000);
}

TEST_F(InvoicePrint, ThePrintScreenShowsTheComingNumberAsksAndPrintsOnF1) {
  using namespace input_test;
  // One snapshot after the number is entered, one after 'J' while the header can be edited, one
  // after F1 has printed.
  input_test::Script script(input_test::typed("123456") +
                            std::vector<int>{ENTER, SNAP, 'J', ENTER, SNAP, F1, SNAP, ESC});
  print_single_document(KIND_INVOICE);
  ASSERT_EQ(script.snapshots.size(), 3u);
  const std::string& asked = script.snapshots[0];
  EXPECT_NE(asked.find("Rechnung (aus Auftrag) drucken"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Auftrag richtig (J/N)"), std::string::npos);
  EXPECT_NE(asked.find("000500"), std::string::npos);  // the number it is going to get
  EXPECT_NE(asked.find("Meier"), std::string::npos);
  EXPECT_NE(script.snapshots[1].find("EUR"), std::string::npos);
  EXPECT_NE(script.snapshots[1].find("000500"), std::string::npos);  // still, while the header is edited
  EXPECT_TRUE(receivable("000500"));
  EXPECT_EQ(status(), 'R');
  EXPECT_DOUBLE_EQ(stock(), 16);
}

TEST_F(InvoicePrint, CancellingAnInvoiceWithPaymentsAsksNamingTheAmountPaid) {
  int rc = -1;
  (void)print(KIND_INVOICE, &rc);
  ASSERT_EQ(rc, layouts::DOCUMENT_PRINTED);
  uint8_t rec[WORK_RECORD_SIZE];
  // Books a payment by hand. The whole record is read and copied to the work record first, so the
  // rewrite changes the paid amount and keeps the other fields.
  ASSERT_EQ(read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, "000500", 6}}, rec), 0);
  std::memcpy(record_of(F_AREBU), rec, WORK_RECORD_SIZE);
  set_double(F_AREBU, R::BEZAHLT, 100);
  ASSERT_EQ(rewrite_record(F_AREBU, record_of(F_AREBU)), 0);

  using namespace input_test;
  // 'J' answers the first question and brings up the second, which names the payment; 'N' there
  // must stop the cancellation.
  input_test::Script script(std::vector<int>{F2} + input_test::typed("000500") +
                            std::vector<int>{ENTER, SNAP, 'J', ENTER, SNAP, 'N', ENTER, SNAP, ESC});
  print_single_document(KIND_CANCELLATION);
  ASSERT_EQ(script.snapshots.size(), 3u);
  EXPECT_NE(script.snapshots[0].find("Rechnung wirklich stornieren"), std::string::npos) << script.snapshots[0];
  EXPECT_NE(script.snapshots[1].find("100.00 EUR bezahlt"), std::string::npos) << script.snapshots[1];
  // After 'N' the receivable, the status and the stock are as the invoice left them.
  EXPECT_TRUE(receivable("000500"));  // not cancelled
  EXPECT_EQ(status(), 'R');
  EXPECT_DOUBLE_EQ(stock(), 16);
}

TEST(BatchNumbers, TheFieldBelowGetsTheNumberAbovePlusOne) {
  // Six digits and the closing zero that EXPECT_STREQ needs; the memcpy below resets only the six.
  char out[7] = "      ";
  EXPECT_TRUE(next_batch_number("000041", out));
  EXPECT_STREQ(out, "000042");
  EXPECT_TRUE(next_batch_number("    41", out));
  EXPECT_STREQ(out, "000042");
  std::memcpy(out, "      ", 6);
  // No successor for a blank field, for a number with a letter, or for 999999, whose successor
  // would need a seventh digit. In each case the output stays as it was.
  EXPECT_FALSE(next_batch_number("      ", out));
  EXPECT_FALSE(next_batch_number("R00001", out));
  EXPECT_FALSE(next_batch_number("999999", out));
  EXPECT_STREQ(out, "      ");
}

TEST_F(InvoicePrint, TheBatchPrintsEveryNumberGivenAndStopsAtOneNotOnFile) {
  calc::OrderDocument second;
  second.header = loaded.header;
  // The second order differs from the first in its number alone, one higher, so that the filled-in
  // number finds it.
  calc::fill_text(second.header.order_number, 6, "123457");
  second.lines = loaded.lines;
  ASSERT_EQ(documents::save_order(second), 0);
  using namespace input_test;
  // 123456, then 123457 filled in by moving down, then a number not on file.
  input_test::Script script(input_test::typed("123456") +
                            std::vector<int>{DOWN, DOWN, F2} + input_test::typed("555555") +
                            std::vector<int>{F1, SNAP, ENTER, ESC});
  print_batch(KIND_QUOTATION);
  auto status_of = [](const char* number) {
    uint8_t rec[WORK_RECORD_SIZE];
    EXPECT_EQ(read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, number, 6}}, rec), 0);
    return char(rec[field_descriptor(F_AUFDAT, slots::aufdat::STATUS)->offset]);
  };
  // Both orders ahead of the missing one were printed and marked; stopping at the third does not
  // undo them.
  EXPECT_EQ(status_of("123456"), 'A');
  EXPECT_EQ(status_of("123457"), 'A');
  ASSERT_EQ(script.snapshots.size(), 1u);
  EXPECT_NE(script.snapshots[0].find("Auftrag nicht vorhanden"), std::string::npos) << script.snapshots[0];
}

TEST_F(InvoicePrint, DeletingARepairInvoiceAsksASecondTimeNamingItsStateAndKeepsItsReceivable) {
  calc::OrderDocument repair;
  calc::fill_text(repair.header.order_number, 6, "R00001");
  calc::fill_text(repair.header.invoice_number, 6, "000777");
  calc::fill_text(repair.header.customer_number, 5, "  100");
  calc::fill_text(repair.header.reference_date2, 8, "01.12.26");
  repair.header.keep_number = true;
  calc::ensure_trailing_empty_line(repair);
  ASSERT_EQ(documents::save_order(repair), 0);
  PrintedDocument printed;
  printed.kind = KIND_REPAIR;
  printed.totals.net_before_discount = printed.totals.net_after_discount = 100;
  printed.totals.vat_amount = 16;
  RecordingNotes notes;
  // Records the repair invoice as printed without running the printer, which gives it its status
  // and a receivable. The deletion below needs both.
  ASSERT_EQ(record_printed_document(repair.header, printed, "01.12.26", "01.12.26", notes), 0);

  using namespace input_test;
  // Deleting takes two confirmations here: the general question, then one that names status T
  // because the invoice has already been printed.
  input_test::Script script(std::vector<int>{F2} + input_test::typed("000777") +
                            std::vector<int>{ENTER, SNAP, 'J', ENTER, SNAP, 'J', ENTER, SNAP, ESC});
  print_single_document(KIND_DELETE_INVOICES);
  ASSERT_EQ(script.snapshots.size(), 3u);
  EXPECT_NE(script.snapshots[0].find("Auftrag/Rechnung wirklich löschen"), std::string::npos);
  EXPECT_NE(script.snapshots[1].find("(Status T) ! Trotzdem löschen"), std::string::npos) << script.snapshots[1];
  uint8_t rec[WORK_RECORD_SIZE];
  // The document itself is gone, while its receivable stays on file and can still be found by the
  // invoice number.
  EXPECT_EQ(read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, "R00001", 6}}, rec), ERR_NOT_FOUND);
  EXPECT_TRUE(receivable("000777"));
}

}  // namespace

}  // namespace invoicing_test
