// What printing a document records: numbers, status, receivable, customer
// sums and stock, for invoices, reprints, cancellations, credit notes and
// deposit requests.
#include "invoicing/deposit_requests.h"
#include "invoicing/invoice_kinds.h"
#include "invoicing/invoice_numbers.h"
#include "invoicing_fixture.h"
#include "support/refused_commit.h"

namespace invoicing_test {

namespace {

using namespace invoicing;

// Each test starts from two customers without turnover, 50 ROHR-15, 100 MUFFE and the counter at
// 500, so the figures expected below can be worked out from the test alone.
class Recording : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    add_customer("  100", "Bauer");
    add_customer("  200", "Zimmermann");
    add_article("00001", "ROHR-15", "    ", 10.0, 50);
    add_article("00001", "MUFFE", "    ", 2.0, 100);
    add_article("00001", "LOHN-STD", "LOHN", 40.0, 0);
    set_invoice_counter("000500");
  }

  // Prints (as far as the recording sees it) and records.
  int print(calc::OrderDocument& d, int kind, const DocumentTotals& t, std::vector<StockLine> stock = {},
            RecordingNotes* notes_out = nullptr) {
    // A header that already has a number keeps it, so a reprint passes here without moving the
    // counter. An error ends the print before anything is recorded.
    if (takes_invoice_number(kind))
      if (int rc = give_invoice_number(d.header, "05.05.90")) return rc;
    PrintedDocument p{kind, t, std::move(stock)};
    RecordingNotes notes;
    // Kinds printed under the invoice date take it from the header, where giving the number put
    // it. A reprint on a later day therefore still carries the first date.
    const char* date = prints_under_invoice_date(kind) ? d.header.reference_date2 : "05.05.90";
    int rc = record_printed_document(d.header, p, date, "05.05.90", notes);
    // Handed out whatever the result, so a test can look at the notes of a failed recording too.
    if (notes_out) *notes_out = notes;
    return rc;
  }
};

// Needs no files: both functions decide from the kind and the status before alone.
TEST(InvoiceKinds, StatusAndStockFollowTheKindAndTheStatusBefore) {
  struct Case {
    int kind;
    char before, after;
    bool books;
  };
  // Stock is booked on the change into a status, not on each print: kind 3 from 'B' gives 'R' and
  // books, from 'R' it stays 'R' and books nothing. From 'S' it books again, since the
  // cancellation had taken the first booking back. Kind 5 turns 'T' into 'U' but 'R' and 'L' into
  // 'S', and from 'G' it sets 'S' without moving stock.
  const Case cases[] = {
      {3, 'B', 'R', true},  {3, 'R', 'R', false}, {3, 'S', 'R', true},  {13, ' ', 'L', true}, {13, 'L', 'L', false},
      {4, ' ', 'T', true},  {4, 'T', 'T', false}, {15, 'B', 'G', true}, {15, 'G', 'G', false}, {15, 'S', 'G', false},
      {5, 'R', 'S', true},  {5, 'L', 'S', true},  {5, 'T', 'U', true},  {16, 'T', 'U', true},  {5, 'G', 'S', false},
      {2, 'A', 'B', false}, {0, 'B', 'A', false}, {8, ' ', 'C', false},
  };
  for (const Case& c : cases) {
    // Names the kind and the status before in a failure message, as the rows share the same two
    // checks.
    SCOPED_TRACE(testing::Message() << c.kind << " from '" << c.before << "'");
    EXPECT_EQ(status_after(c.kind, c.before), c.after);
    EXPECT_EQ(books_stock(c.kind, c.before), c.books);
  }
}

TEST(InvoiceNumbers, PrintedFormsAndDepositNumbers) {
  // The 11 in the middle is the month of the date; 1234 are the last four digits of the number.
  EXPECT_EQ(printed_invoice_number("261234", "05.11.26"), "26/11/1234");
  calc::OrderHeader h;
  std::memcpy(h.reference_date2, "28.02.26", 8);
  // A cancellation carries the month of the invoice it cancels.
  EXPECT_STREQ(number_month_date(KIND_CANCELLATION, h, "03.04.26"), h.reference_date2);
  // An invoice takes the date passed in, although the header holds another one.
  EXPECT_STREQ(number_month_date(KIND_INVOICE, h, "03.04.26"), "03.04.26");
  // Six characters and the zero that the string comparison needs.
  char n[7] = {};
  // The last four digits of the order number, an A and one character for the request, counted from
  // 0: 0 gives '0', 9 gives '9' and 10 goes on with the letter K.
  deposit_number("251234", 0, n);
  EXPECT_STREQ(n, "1234A0");
  deposit_number("251234", 9, n);
  EXPECT_STREQ(n, "1234A9");
  deposit_number("251234", 10, n);  // the eleventh request
  EXPECT_STREQ(n, "1234AK");
  // The count goes up by one, but 100 and a negative count start again at 1.
  EXPECT_EQ(next_deposit_count(10), 11);
  EXPECT_EQ(next_deposit_count(100), 1);
  EXPECT_EQ(next_deposit_count(-100), 1);
}

// Giving a number and booking are both one-time steps. The number on the order guards the first,
// the status 'R' the second.
TEST_F(Recording, AFirstInvoiceTakesTheCounterAndAReprintKeepsNumberDateAndCounter) {
  calc::OrderDocument d = order("000010", "  100", "Bauer", {stock_line("00001", "ROHR-15", 3, 30)});
  ASSERT_EQ(print(d, KIND_INVOICE, totals(30, 4.80), {stock_line("00001", "ROHR-15", 3, 30)}), 0);
  OrderFacts f = order_facts("000010");
  EXPECT_EQ(f.status, 'R');
  EXPECT_EQ(f.invoice_number, "000500");
  EXPECT_EQ(f.invoice_date, "05.05.90");
  EXPECT_EQ(invoice_counter(), "000501");
  // 50 on hand less the 3 invoiced.
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 47);

  // Loaded again on another day: the same number and date, nothing booked twice.
  calc::OrderDocument again;
  // Loaded from file instead of reusing d, so number and date must have been saved with the order.
  ASSERT_EQ(documents::load_order(again, "000010"), 0);
  EXPECT_TRUE(has_invoice_number(again.header));
  // Succeeds without doing anything: the header has its number, and the new day must not replace
  // the invoice date.
  ASSERT_EQ(give_invoice_number(again.header, "09.09.90"), 0);
  ASSERT_EQ(print(again, KIND_INVOICE, totals(30, 4.80), {stock_line("00001", "ROHR-15", 3, 30)}), 0);
  f = order_facts("000010");
  EXPECT_EQ(f.invoice_number, "000500");
  EXPECT_EQ(f.invoice_date, "05.05.90");
  EXPECT_EQ(invoice_counter(), "000501");
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 47);
  // One invoice's net; a second booking would show 60.
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 30);
  Receivable r = receivable("000500");
  EXPECT_EQ(r.kind, "A");
  EXPECT_EQ(r.order, "000010");
  EXPECT_EQ(r.date, "05.05.90");
}

// Giving the number is a step of its own that is on file before the recording starts. An
// interruption between the two leaves a numbered order with status 'A', no receivable and
// untouched stock.
TEST_F(Recording, APrintCancelledAfterTheNumberWasGivenIsPrintedLaterUnderThatNumberAndBooksOnce) {
  calc::OrderDocument d = order("000011", "  100", "Bauer");
  ASSERT_EQ(give_invoice_number(d.header, "05.05.90"), 0);  // then ESC: nothing recorded
  OrderFacts f = order_facts("000011");
  EXPECT_EQ(f.invoice_number, "000500");
  EXPECT_EQ(f.status, 'A');  // as the order's save left it
  EXPECT_FALSE(receivable("000500").found);
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 50);

  calc::OrderDocument later;
  ASSERT_EQ(documents::load_order(later, "000011"), 0);
  // The loaded header brings 000500 along, so no new number is drawn. The status is still 'A', so
  // this print books: 50 - 2 = 48.
  ASSERT_EQ(print(later, KIND_INVOICE, totals(20, 3.20), {stock_line("00001", "ROHR-15", 2, 20)}), 0);
  EXPECT_EQ(order_facts("000011").invoice_number, "000500");
  EXPECT_EQ(invoice_counter(), "000501");
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 48);
  EXPECT_TRUE(receivable("000500").found);
}

// Deposits lower what is still to be paid but not the turnover: 1000 + 160 = 1160 gross, less 500
// leaves 660 payable, while the customer's sums rise by the full net of 1000.
TEST_F(Recording, InvoiceWithDepositsAndItsCancellation) {
  // 450 MUFFE against a stock of 100 take it below zero. If the booking stopped at zero, the
  // cancellation would end at 450 and not at the 100 expected below.
  std::vector<StockLine> stock = {stock_line("00001", "ROHR-15", 10, 100), stock_line("00001", "MUFFE", 450, 900)};
  calc::OrderDocument d = order("000020", "  100", "Bauer");
  ASSERT_EQ(print(d, KIND_INVOICE, totals(1000, 160, 500), stock), 0);
  Receivable r = receivable("000500");
  ASSERT_TRUE(r.found);
  EXPECT_DOUBLE_EQ(r.gross, 1160);
  EXPECT_DOUBLE_EQ(r.deposits, 500);
  EXPECT_DOUBLE_EQ(r.payable, 660);
  EXPECT_DOUBLE_EQ(r.open, 660);
  EXPECT_DOUBLE_EQ(r.net_after, 1000);
  EXPECT_EQ(r.customer, "  100");
  // The deposits taken off are noted on the order as well as on the receivable.
  EXPECT_DOUBLE_EQ(order_facts("000020").deposits, 500);
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 1000);
  EXPECT_DOUBLE_EQ(customer_sums("  100").second, 1000);
  ArticleFigures rohr = article("00001", "ROHR-15");
  EXPECT_DOUBLE_EQ(rohr.stock, 40);
  EXPECT_DOUBLE_EQ(rohr.sold_month, 10);
  EXPECT_DOUBLE_EQ(rohr.value_year, 100);

  // The cancellation as printed: negative quantities and amounts.
  std::vector<StockLine> back = {stock_line("00001", "ROHR-15", -10, -100), stock_line("00001", "MUFFE", -450, -900)};
  // A cancellation books the signs it is given: -10 pieces raise the stock from 40 to 50 and bring
  // quantity and value sold back to 0.
  ASSERT_EQ(print(d, KIND_CANCELLATION, negative(totals(1000, 160, 500)), back), 0);
  // The receivable is deleted, not set to zero.
  EXPECT_FALSE(receivable("000500").found);
  EXPECT_EQ(order_facts("000020").status, 'S');
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 0);
  rohr = article("00001", "ROHR-15");
  EXPECT_DOUBLE_EQ(rohr.stock, 50);
  EXPECT_DOUBLE_EQ(rohr.sold_month, 0);
  EXPECT_DOUBLE_EQ(rohr.value_month, 0);
  EXPECT_DOUBLE_EQ(article("00001", "MUFFE").stock, 100);

  // A second cancellation is refused and changes nothing.
  EXPECT_EQ(print(d, KIND_SILENT_CANCELLATION, negative(totals(1000, 160, 500)), back), RECORDING_REFUSED);
  // If it had been booked again, the customer would stand at -1000 and the stock at 60.
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 0);
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 50);
}

// Two orders of equal amount for two customers run side by side, one per kind of cancellation, so
// any difference in the booking shows in the customer sums.
TEST_F(Recording, CancellationWithoutPrintoutBooksLikeOneWithPrintout) {
  std::vector<StockLine> stock = {stock_line("00001", "ROHR-15", 4, 40)};
  std::vector<StockLine> back = {stock_line("00001", "ROHR-15", -4, -40)};
  calc::OrderDocument a = order("000030", "  100", "Bauer");
  calc::OrderDocument b = order("000031", "  200", "Zimmermann");
  ASSERT_EQ(print(a, KIND_INVOICE, totals(40, 6.40), stock), 0);
  ASSERT_EQ(print(b, KIND_INVOICE, totals(40, 6.40), stock), 0);
  ASSERT_EQ(print(a, KIND_CANCELLATION, negative(totals(40, 6.40)), back), 0);
  ASSERT_EQ(print(b, KIND_SILENT_CANCELLATION, negative(totals(40, 6.40)), back), 0);
  EXPECT_EQ(order_facts("000030").status, 'S');
  EXPECT_EQ(order_facts("000031").status, 'S');
  EXPECT_FALSE(receivable("000500").found);
  EXPECT_FALSE(receivable("000501").found);
  // Compares month and year together. Two customers not found would be equal as well, so the next
  // check asks for a real 0.
  EXPECT_EQ(customer_sums("  100"), customer_sums("  200"));
  EXPECT_DOUBLE_EQ(customer_sums("  200").first, 0);
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 50);
}

// Both steps must be all or nothing: number and counter in the first, then status, receivable,
// customer sums and stock in the second.
TEST_F(Recording, ARefusedCommitLeavesNothingOfTheInvoiceAndNoNumberTaken) {
  calc::OrderDocument d = order("000033", "  100", "Bauer");
  {
    // Commits are refused only while this object lives. The inner block ends that, so the same
    // call can succeed further down.
    testenv::RefusedCommits refused;
    EXPECT_NE(give_invoice_number(d.header, "05.05.90"), 0);
  }
  EXPECT_EQ(invoice_counter(), "000500");
  // Six blanks: the order on file has no number, in step with the counter still at 500.
  EXPECT_EQ(order_facts("000033").invoice_number, "      ");
  ASSERT_EQ(give_invoice_number(d.header, "05.05.90"), 0);
  {
    testenv::RefusedCommits refused;
    RecordingNotes notes;
    PrintedDocument p{KIND_INVOICE, totals(40, 6.40), {stock_line("00001", "ROHR-15", 4, 40)}};
    EXPECT_NE(record_printed_document(d.header, p, "05.05.90", "05.05.90", notes), 0);
  }
  // The number given before the refused commit stays on the order, but the status is that of an
  // order not yet recorded.
  EXPECT_EQ(order_facts("000033").status, 'A');
  EXPECT_FALSE(receivable("000500").found);
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 0);
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 50);
}

// The two refusals differ: without a number the result is NO_INVOICE_NUMBER, with a number but
// status 'A' it is RECORDING_REFUSED.
TEST_F(Recording, ACancellationOfADocumentNeverInvoicedIsRefused) {
  calc::OrderDocument d = order("000032", "  100", "Bauer");
  EXPECT_EQ(print(d, KIND_CANCELLATION, negative(totals(40, 6.40))), NO_INVOICE_NUMBER);
  // Numbered, but its printout was cancelled: nothing to cancel either.
  ASSERT_EQ(give_invoice_number(d.header, "05.05.90"), 0);
  EXPECT_EQ(print(d, KIND_CANCELLATION, negative(totals(40, 6.40)), {stock_line("00001", "ROHR-15", -4, -40)}),
            RECORDING_REFUSED);
  // A cancellation let through would have put back 4 pieces never taken out, giving 54, and left
  // the customer at -40.
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 50);
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 0);
}

// The check goes by the status on file. From 'R' a credit note is refused, from 'G' an invoice;
// once the order is cancelled and stands at 'S', a credit note may follow.
TEST_F(Recording, AnInvoiceAndACreditNoteNeverShareANumber) {
  calc::OrderDocument d = order("000034", "  100", "Bauer");
  ASSERT_EQ(print(d, KIND_INVOICE, totals(40, 6.40)), 0);
  // Under the invoice's number a credit note would overwrite its open item.
  EXPECT_EQ(print(d, KIND_CREDIT_NOTE, totals(40, 6.40)), RECORDING_REFUSED);
  EXPECT_EQ(receivable("000500").kind, "A");
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 40);
  EXPECT_EQ(refusal(KIND_INVOICE, 'G'), REFUSED_CREDIT_NOTE_ON_BOOKS);
  EXPECT_EQ(refusal(KIND_CREDIT_NOTE, 'S'), 0);
  EXPECT_EQ(refusal(KIND_DELIVERY_INVOICE, 'R'), 0);  // the same invoice again
}

TEST_F(Recording, RepairInvoiceWithCashDiscount) {
  calc::OrderDocument d = order("R00001", "  100", "Bauer");
  // The header comes with number and date already set, so the receivable is expected under 000777
  // and not under a number from the counter.
  std::memcpy(d.header.invoice_number, "000777", 6);
  std::memcpy(d.header.reference_date2, "05.05.90", 8);
  d.header.cash_discount_percent = 2;
  d.header.cash_discount_days = 14;
  ASSERT_EQ(print(d, KIND_REPAIR, totals(970, 184.30, 0, 23.09, 30)), 0);
  Receivable r = receivable("000777");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.kind, "R");
  // A repair receivable names no order: its order field is blank, and text() cuts it down to
  // nothing.
  EXPECT_EQ(r.order, "");
  EXPECT_DOUBLE_EQ(r.net, 1000);
  EXPECT_DOUBLE_EQ(r.discount, 30);
  EXPECT_DOUBLE_EQ(r.gross, 1154.30);
  EXPECT_DOUBLE_EQ(r.cash_discount, 23.09);
  EXPECT_DOUBLE_EQ(r.payable, 1131.21);
  EXPECT_DOUBLE_EQ(r.open, 1131.21);
  EXPECT_EQ(order_facts("R00001").status, 'T');
  // Turnover is the net after discount, 970 and not 1000.
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 970);
}

// Reprinting books no stock again but does bring the amounts up to date. The 100 is withdrawn from
// the old customer and 120 goes to the new one.
TEST_F(Recording, AReprintKeepsPaymentsAndMovesTheSumsToAChangedCustomer) {
  calc::OrderDocument d = order("000040", "  100", "Bauer");
  ASSERT_EQ(print(d, KIND_INVOICE, totals(100, 16)), 0);
  set_paid("000500", 50);
  // Printed again for another customer and with a changed amount.
  std::memcpy(d.header.customer_number, "  200", 5);
  calc::fill_text(d.header.address_lines[0], 40, "Zimmermann");
  ASSERT_EQ(print(d, KIND_INVOICE, totals(120, 19.20)), 0);
  Receivable r = receivable("000500");
  EXPECT_DOUBLE_EQ(r.paid, 50);
  // 120 + 19.20 = 139.20, of which the 50 already paid leave 89.20 open.
  EXPECT_DOUBLE_EQ(r.payable, 139.20);
  EXPECT_DOUBLE_EQ(r.open, 89.20);
  EXPECT_EQ(r.customer, "  200");
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 0);
  EXPECT_DOUBLE_EQ(customer_sums("  200").first, 120);
  EXPECT_DOUBLE_EQ(amount_paid("000500"), 50);
}

// The caller passes positive amounts and the recording turns them round, unlike a cancellation,
// which arrives negative already. 200 + 32 becomes -232, and the 20 pieces come back into stock:
// 50 + 20 = 70.
TEST_F(Recording, ACreditNoteIsNegativeThroughout) {
  calc::OrderDocument d = order("000050", "  100", "Bauer");
  ASSERT_EQ(print(d, KIND_CREDIT_NOTE, totals(200, 32), {stock_line("00001", "ROHR-15", 20, 200)}), 0);
  Receivable r = receivable(order_facts("000050").invoice_number);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.kind, "G");
  EXPECT_DOUBLE_EQ(r.net_after, -200);
  EXPECT_DOUBLE_EQ(r.gross, -232);
  EXPECT_DOUBLE_EQ(r.open, -232);
  EXPECT_EQ(order_facts("000050").status, 'G');
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, -200);
  ArticleFigures f = article("00001", "ROHR-15");
  EXPECT_DOUBLE_EQ(f.stock, 70);
  EXPECT_DOUBLE_EQ(f.sold_year, -20);
  EXPECT_DOUBLE_EQ(f.value_year, -200);
  // Its reprint books nothing more.
  ASSERT_EQ(print(d, KIND_CREDIT_NOTE, totals(200, 32), {stock_line("00001", "ROHR-15", 20, 200)}), 0);
  // The status is 'G' by now. A second booking would give 90 here and -400 for the customer.
  EXPECT_DOUBLE_EQ(article("00001", "ROHR-15").stock, 70);
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, -200);
}

// A position whose article number is J and a Jumbo's name is booked through its components. Three
// cases meet here: HEIZ from the master file, EIGEN from the order's copy, and FEHLT, which is in
// neither.
TEST_F(Recording, JumboPositionsBookTheirComponentsFromTheOrdersCopyOrTheMaster) {
  add_jumbo("HEIZ", {{"00001", "ROHR-15", 2}, {"00001", "MUFFE", 4}, {"00001", "LOHN-STD", 1}});
  calc::OrderDocument d = order("000060", "  100", "Bauer");
  // The order's own copy of another Jumbo: one ROHR-15 only.
  store::clear_record(F_AUFJUM);
  store::set_text(F_AUFJUM, slots::aufjum::AUFTRAGSNR, "000060");
  store::set_text(F_AUFJUM, slots::aufjum::JUMBONR, "EIGEN");
  // This is the record number that the JEIGEN position passes as its last argument.
  store::set_int16(F_AUFJUM, slots::aufjum::SATZNR, 1);
  {
    uint8_t* comps = store::field_ptr(F_AUFJUM, slots::aufjum::KOMPONENTEN);
    // The copy holds the component fields in the master's layout, but starting at the first
    // article slot. An offset in the copy is thus the master's offset less that of ARTIKEL01.
    const int base = store::field_descriptor(F_AJUMBO, slots::ajumbo::ARTIKEL01)->offset;
    auto put = [&](int slot, const void* v, size_t n) {
      std::memcpy(comps + store::field_descriptor(F_AJUMBO, slot)->offset - base, v, n);
    };
    char number[15];
    calc::fill_text(number, 15, "ROHR-15");
    double one = 1;
    put(slots::ajumbo::ARTIKEL01, number, 15);
    put(slots::ajumbo::MENGE01, &one, 8);
    put(slots::ajumbo::LIEFERANT01, "00001", 5);
    // Blanks the article numbers of components 2 to 18, so that the copy names one component only.
    for (int c = 1; c < 18; ++c) std::memset(comps + store::field_descriptor(F_AJUMBO, slots::ajumbo::ARTIKEL01 + 2 * c)->offset - base, ' ', 15);
  }
  ASSERT_EQ(store::add_record(F_AUFJUM, store::record_of(F_AUFJUM)), 0);
  // The components are valued at their own price less this discount; the totals of 90 and 50
  // passed with the positions do not enter into it.
  d.header.discount_percent = 10;
  RecordingNotes notes;
  ASSERT_EQ(print(d, KIND_INVOICE, totals(100, 16),
                  {stock_line("00001", "JHEIZ", 3, 90), stock_line("00001", "JEIGEN", 5, 50, 1),
                   stock_line("00001", "JFEHLT", 1, 10)},
                  &notes),
            0);
  ArticleFigures rohr = article("00001", "ROHR-15");
  EXPECT_DOUBLE_EQ(rohr.stock, 50 - 6 - 5);
  // 3 × 2 at 10.00 less the position's 10 %, and 5 × 1 at 10.00 less 10 %.
  EXPECT_DOUBLE_EQ(rohr.value_month, 54 + 45);
  // 3 Jumbos with 4 MUFFE each take 12 from 100.
  EXPECT_DOUBLE_EQ(article("00001", "MUFFE").stock, 88);
  EXPECT_DOUBLE_EQ(article("00001", "LOHN-STD").stock, 0);  // labour has no stock
  // An unknown Jumbo does not stop the recording. It is only noted, without its J and padded with
  // blanks.
  ASSERT_EQ(notes.missing_jumbos.size(), 1u);
  EXPECT_EQ(notes.missing_jumbos[0], "FEHLT         ");
}

// Deposit numbers keep just the last four digits of the order number, so these two orders compete
// for the same ones.
TEST_F(Recording, DepositRequestsGetNumbersOfTheirOwnOrderAndRaiseNoTurnover) {
  calc::OrderDocument a = order("251234", "  100", "Bauer");
  calc::OrderDocument b = order("261234", "  200", "Zimmermann");
  DepositRequest r;
  r.totals = totals(1000, 160);
  r.gross_total = 1160;
  char na[7] = {}, nb[7] = {};
  // Both orders make their first request, so both would get 1234A0.
  r.count = 1;
  ASSERT_EQ(record_deposit_request(a.header, r, "05.05.90", "05.05.90", na), 0);
  ASSERT_EQ(record_deposit_request(b.header, r, "05.05.90", "05.05.90", nb), 0);
  EXPECT_STREQ(na, "1234A0");
  EXPECT_STREQ(nb, "1234A1");  // the same four characters: the next free number, nothing overwritten
  EXPECT_EQ(receivable("1234A0").order, "251234");
  EXPECT_EQ(receivable("1234A1").order, "261234");
  EXPECT_DOUBLE_EQ(customer_sums("  100").first, 0);
  set_paid("1234A0", 300);
  set_paid("1234A1", 700);
  // Adds up by the order number in the receivable, not by the shared 1234; otherwise each order
  // would show 1000.
  EXPECT_DOUBLE_EQ(sum_deposits("251234"), 300);
  EXPECT_DOUBLE_EQ(sum_deposits("261234"), 700);

  // The eleventh request has index 10 and so ends in K.
  r.count = 11;
  r.totals.deposit_paid = 300;
  ASSERT_EQ(record_deposit_request(a.header, r, "05.05.90", "05.05.90", na), 0);
  EXPECT_STREQ(na, "1234AK");
  OrderFacts f = order_facts("251234");
  EXPECT_EQ(f.deposit_count, 11);
  // The order takes over the deposits from the request's totals, 300, along with the count.
  EXPECT_DOUBLE_EQ(f.deposits, 300);
  // Wrapped to 1 after 99 requests: the numbers taken stay taken.
  r.count = 1;
  ASSERT_EQ(record_deposit_request(a.header, r, "05.05.90", "05.05.90", na), 0);
  // A0 and A1 are both in use, the latter by the other order, so the search ends at A2.
  EXPECT_STREQ(na, "1234A2");
  EXPECT_DOUBLE_EQ(receivable("1234A0").paid, 300);
}

}  // namespace

}  // namespace invoicing_test
