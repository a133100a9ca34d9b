// The amounts of a receivable: a payment on what was paid when it was
// read, the cash discount moving the amount due, two bookings meeting on
// file, and when an item counts as done.
#include <gtest/gtest.h>

#include "payments/payment_figures.h"

namespace payments_test {
namespace {

using payments::ReceivableFigures;

ReceivableFigures invoice(double total, double deposits, double cash_discount, double paid) {
  ReceivableFigures f;
  f.total = total;
  f.deposits = deposits;
  f.cash_discount = cash_discount;
  f.due = total - deposits - cash_discount;
  f.paid = paid;
  f.open = f.due - f.paid;
  return f;
}

TEST(ReceivableFigures, PaymentsAndCashDiscountKeepTheTwoRules) {
  const ReceivableFigures loaded = invoice(1000, 0, 0, 0);
  // Typing the payment again replaces it: 400 corrected to 500 is 500.
  ReceivableFigures f = payments::with_payment(loaded, 400);
  f = payments::with_payment(loaded, 500);
  EXPECT_DOUBLE_EQ(f.paid, 500);
  EXPECT_DOUBLE_EQ(f.open, 500);
  // Two payments booked one after another settle 1000.
  f = payments::with_payment(payments::with_payment(loaded, 400), 600);
  EXPECT_DOUBLE_EQ(f.paid, 1000);
  EXPECT_DOUBLE_EQ(f.open, 0);
  // 20 more cash discount: due and open both 20 less; deposits count too.
  f = payments::with_cash_discount(loaded, 20);
  EXPECT_DOUBLE_EQ(f.due, 980);
  EXPECT_DOUBLE_EQ(f.open, 980);
  f = payments::with_cash_discount(invoice(1500, 500, 0, 300), 20);
  EXPECT_DOUBLE_EQ(f.due, 980);
  EXPECT_DOUBLE_EQ(f.open, 680);
}

TEST(ReceivableFigures, ABookingGoesOnTopOfWhatIsOnFileNow) {
  struct Case {
    const char* what;
    ReceivableFigures on_file, loaded, entered;
    double paid, cash_discount, due, open;
  } cases[] = {
      {"nothing booked meanwhile", invoice(1000, 0, 0, 0), invoice(1000, 0, 0, 0), invoice(1000, 0, 0, 400), 400, 0,
       1000, 600},
      {"another workstation paid 600 meanwhile", invoice(1000, 0, 0, 600), invoice(1000, 0, 0, 0),
       invoice(1000, 0, 0, 400), 1000, 0, 1000, 0},
      {"a correction (-100) of a stored 500", invoice(1000, 0, 0, 500), invoice(1000, 0, 0, 500),
       invoice(1000, 0, 0, 400), 400, 0, 1000, 600},
      {"cash discount here, payment there", invoice(1000, 0, 0, 300), invoice(1000, 0, 0, 0),
       invoice(1000, 0, 20, 0), 300, 20, 980, 680},
      {"both raise the cash discount", invoice(1000, 0, 10, 0), invoice(1000, 0, 0, 0), invoice(1000, 0, 20, 0), 0, 30,
       970, 970},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReceivableFigures f = payments::merged_figures(c.on_file, c.loaded, c.entered);
    EXPECT_DOUBLE_EQ(f.paid, c.paid);
    EXPECT_DOUBLE_EQ(f.cash_discount, c.cash_discount);
    EXPECT_DOUBLE_EQ(f.due, c.due);
    EXPECT_DOUBLE_EQ(f.open, c.open);
  }
}

TEST(ReceivableFigures, NothingOpenIsOfferedForSettling) {
  struct Case {
    double open;
    char settled;
    bool offered;
  } cases[] = {{0.0, 'N', true},  {0.009, 'N', true}, {-0.009, 'N', true}, {-5.0, 'N', true},
               {0.01, 'N', false}, {400, 'N', false},  {0.0, 'J', false},   {0.0, ' ', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.open << " " << c.settled);
    EXPECT_EQ(payments::offer_settling(c.open, c.settled), c.offered);
  }
}

}  // namespace
}  // namespace payments_test
