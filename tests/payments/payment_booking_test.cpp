// A booking is one transaction that merges with other workstations: two
// processes booking on one invoice both count, a process killed in the
// middle leaves all or nothing, a refused commit keeps the entry for
// another try, and a company made before the payment history gets it.
#include <sqlite3.h>

#include <cstring>

#include "../masterfiles/other_instance.h"
#include "payments_fixture.h"
#include "support/refused_commit.h"

namespace payments_test {
namespace {

using masterfiles_test::OtherInstance;

class PaymentBooking : public PaymentsTest {
 protected:
  // The invoice read into the working record as the entry reads it, and
  // a payment typed: the amount paid and the open amount as the entry
  // shows them.
  static int load_and_pay(const std::string& nr, double payment) {
    int rc = find(F_AREBU, {{R::RECHNUNGSNR, nr}});
    if (rc != 0) return rc;
    take_before_image(F_AREBU);
    payments::ReceivableFigures f = payments::figures_of(record_of(F_AREBU));
    payments::put_figures(record_of(F_AREBU), payments::with_payment(f, payment));
    return 0;
  }
  static payments::PaymentDates dates() {
    payments::PaymentDates d;
    std::memcpy(d.payment_date, "23.12.26", 8);
    std::memcpy(d.today, "24.12.26", 8);
    std::memcpy(d.time, "10:15", 5);
    return d;
  }
};

TEST_F(PaymentBooking, TwoWorkstationsBookingOnOneInvoiceBothCount) {
  invoice("260201", 1000);
  ASSERT_EQ(close_file_set(), 0);
  // There: step 1 reads the invoice and types 600, step 2 books it.
  OtherInstance other([](int step) {
    payments::payments_state().workstation = [] { return "BUERO2"; };
    if (step == 1) {
      int rc = load_and_pay("260201", 600);
      set_text(F_AREBU, R::ZAHLUNGSNOTIZ, "Bank");
      return rc;
    }
    return payments::book_payment(dates());
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  ASSERT_EQ(load_and_pay("260201", 400), 0);
  set_text(F_AREBU, R::REFERENZ, "R-7");
  ASSERT_EQ(other.run(1), 0);  // both have the invoice on screen with nothing paid
  ASSERT_EQ(payments::book_payment(dates()), 0);
  EXPECT_DOUBLE_EQ(get_double(F_AREBU, R::OFFEN), 600);  // the working record holds what is on file
  ASSERT_EQ(other.run(2), 0);
  EXPECT_EQ(other.finish(), 0);
  OnFile f = on_file("260201");
  EXPECT_DOUBLE_EQ(f.paid, 1000);
  EXPECT_DOUBLE_EQ(f.open, 0);
  EXPECT_DOUBLE_EQ(f.due, 1000);
  // What each typed in the other fields is kept as well.
  EXPECT_EQ(get_trimmed(F_AREBU, R::ZAHLUNGSNOTIZ), "Bank");
  EXPECT_EQ(get_trimmed(F_AREBU, R::REFERENZ), "R-7");
  auto lines = payments::payment_history("260201");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].workstation, "KASSE1");
  EXPECT_DOUBLE_EQ(lines[0].amount, 400);
  EXPECT_EQ(lines[1].workstation, "BUERO2");
  EXPECT_DOUBLE_EQ(lines[1].amount, 600);
  EXPECT_EQ(lines[1].number, "0002");
}

TEST_F(PaymentBooking, AnInvoiceAnotherWorkstationIsBookingIsRefusedAndTheEntryStays) {
  invoice("260202", 1000);
  ASSERT_EQ(close_file_set(), 0);
  // There: step 1 holds the invoice under lock mode 2, step 2 lets go.
  OtherInstance other([](int step) {
    if (step == 2) return set_lock_mode(0);
    (void)set_lock_mode(2);
    return find(F_AREBU, {{R::RECHNUNGSNR, "260202"}});
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  ASSERT_EQ(load_and_pay("260202", 400), 0);
  ASSERT_EQ(other.run(1), 0);
  EXPECT_EQ(payments::book_payment(dates()), ERR_LOCKED);
  EXPECT_DOUBLE_EQ(get_double(F_AREBU, R::BEZAHLT), 400);  // still the entry's
  EXPECT_DOUBLE_EQ(payments::figures_of(before_image(F_AREBU)).paid, 0);
  ASSERT_EQ(other.run(2), 0);
  ASSERT_EQ(payments::book_payment(dates()), 0);
  EXPECT_DOUBLE_EQ(on_file("260202").paid, 400);
  EXPECT_EQ(payments::payment_history("260202").size(), 1u);
  EXPECT_EQ(other.finish(), 0);
}

TEST_F(PaymentBooking, AProcessKilledInTheMiddleOfABookingLeavesNothing) {
  invoice("260203", 1000);
  ASSERT_EQ(close_file_set(), 0);
  pid_t pid = fx::spawn([] {
    if (open_file_set("AUFTRAG.CTP") != 0) return 1;
    if (load_and_pay("260203", 400) != 0) return 2;
    // Killed with the receivable written and its history line not yet.
    payments::payments_state().between_writes = [] { raise(SIGKILL); };
    (void)payments::book_payment(dates());
    return 3;
  });
  EXPECT_EQ(fx::wait_exit(pid), 128 + SIGKILL);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  EXPECT_EQ(check_file_set(), 0);
  OnFile f = on_file("260203");
  EXPECT_DOUBLE_EQ(f.paid, 0);
  EXPECT_DOUBLE_EQ(f.open, 1000);
  EXPECT_EQ(f.payment_date, "");
  EXPECT_TRUE(payments::payment_history("260203").empty());
  // Booked again, it is all there.
  ASSERT_EQ(load_and_pay("260203", 400), 0);
  ASSERT_EQ(payments::book_payment(dates()), 0);
  EXPECT_DOUBLE_EQ(on_file("260203").paid, 400);
  EXPECT_EQ(payments::payment_history("260203").size(), 1u);
}

TEST_F(PaymentBooking, ARefusedCommitStoresNothingAndKeepsTheEntry) {
  invoice("260204", 1000);
  ASSERT_EQ(load_and_pay("260204", 400), 0);
  {
    testenv::RefusedCommits refused;
    EXPECT_NE(payments::book_payment(dates()), 0);
  }
  EXPECT_DOUBLE_EQ(get_double(F_AREBU, R::BEZAHLT), 400);
  EXPECT_DOUBLE_EQ(payments::figures_of(before_image(F_AREBU)).paid, 0);
  ASSERT_EQ(payments::book_payment(dates()), 0);
  OnFile f = on_file("260204");
  EXPECT_DOUBLE_EQ(f.paid, 400);
  EXPECT_EQ(f.payment_date, "23.12.26");
  EXPECT_EQ(payments::payment_history("260204").size(), 1u);
}

TEST_F(PaymentBooking, ACompanyFromBeforeThePaymentHistoryGetsItOnItsNextStart) {
  invoice("260205", 1000);
  ASSERT_EQ(close_file_set(), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("auftrag.db", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE azahlung", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  EXPECT_EQ(check_file_set(), 0);
  EXPECT_DOUBLE_EQ(on_file("260205").open, 1000);
  ASSERT_EQ(load_and_pay("260205", 1000), 0);
  ASSERT_EQ(payments::book_payment(dates()), 0);
  EXPECT_EQ(payments::payment_history("260205").size(), 1u);
}

}  // namespace
}  // namespace payments_test
