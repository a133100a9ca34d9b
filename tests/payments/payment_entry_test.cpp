// The payment entry on screen: payments booked one after another, the
// offer to settle what is paid, the cash discount, a corrected payment,
// the payment date, the history behind F6 and the menu item.
#include <optional>

#include "payments_fixture.h"
#include "support/refused_commit.h"
#include "shell/dispatch.h"
#include "shell/menu_tables.h"

namespace payments_test {
namespace {

// Plays a clerk's keys into the payment entry and compares what he sees with what is stored. Each
// test writes its receivables first and runs the script; a SNAP among the keys keeps the screen of
// that moment. Afterwards the receivable is read again and, where bookings matter, so is the
// payment history. Today's date and the workstation name are pinned by the fixture, so both can be
// compared literally.
class PaymentEntry : public PaymentsTest {};

// Counted inside the window frame: amount_at adds one to each, so the open amount is read at
// screen row 22, ten cells from column 61.
constexpr int DUE_ROW = 17, PAID_ROW = 19, OPEN_ROW = 21, AMOUNTS = 60;

TEST_F(PaymentEntry, TwoPaymentsSettleTheInvoiceAndItIsOfferedForSettling) {
  for (char answer : {'N', 'J'}) {
    SCOPED_TRACE(answer);
    std::string nr = answer == 'N' ? "260101" : "260102";
    invoice(nr, 1000);
    // The first SNAP comes before 600 is typed, the second right after F1, when 400 + 600 reaches
    // the 1000 due and the question waits for its answer.
    auto shots = enter(open_invoice(nr) + pay("400") + open_invoice(nr) + std::vector<int>{SNAP} + pay("600") +
                       std::vector<int>{SNAP, answer, ENTER, ESC});
    ASSERT_EQ(shots.size(), 2u);
    // Found again after the first booking: 400 paid, 600 open.
    EXPECT_EQ(amount_at(shots[0], PAID_ROW, AMOUNTS), "    400.00");
    EXPECT_EQ(amount_at(shots[0], OPEN_ROW, AMOUNTS), "    600.00");
    EXPECT_NE(shots[1].find("Rechnung als erledigt kennzeichnen (J/N)"), std::string::npos) << shots[1];
    OnFile f = on_file(nr);
    EXPECT_DOUBLE_EQ(f.paid, 1000);
    EXPECT_DOUBLE_EQ(f.open, 0);
    EXPECT_EQ(f.settled, std::string(1, answer));
    EXPECT_EQ(f.payment_date, "24.12.26");
    // record_of still holds this invoice because on_file has just found it; looking up another
    // receivable in between would test the wrong one.
    EXPECT_EQ(payments::due_for_dunning(record_of(F_AREBU)), false);  // nothing open: no reminder either way
    auto lines = payments::payment_history(nr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, "0001");
    EXPECT_DOUBLE_EQ(lines[0].amount, 400);
    EXPECT_EQ(lines[1].number, "0002");
    EXPECT_DOUBLE_EQ(lines[1].amount, 600);
    EXPECT_EQ(lines[1].workstation, "KASSE1");
    EXPECT_EQ(lines[1].payment_date, "24.12.26");
    EXPECT_EQ(lines[1].booked_on, "24.12.26");
  }
}

TEST_F(PaymentEntry, SettledCompletelyPaysWhatIsOpen) {
  invoice("260103", 1000);
  // J at "Ganz bezahlt" fills in the payment itself, 1000 - 250 = 750. The item is then already
  // marked settled, so no question follows F1 and the script has no answer for one.
  auto shots = enter(open_invoice("260103") + pay("250") + open_invoice("260103") + typed("J") +
                     std::vector<int>{ENTER, SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(amount_at(shots[0], 8, 25), "    750.00");  // the payment: what was still open
  EXPECT_EQ(amount_at(shots[0], OPEN_ROW, AMOUNTS), "      0.00");
  OnFile f = on_file("260103");
  EXPECT_DOUBLE_EQ(f.paid, 1000);
  EXPECT_DOUBLE_EQ(f.open, 0);
  EXPECT_EQ(f.settled, "J");
  auto lines = payments::payment_history("260103");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[1].amount, 750);
}

TEST_F(PaymentEntry, MoreCashDiscountLowersAmountDueAndOpenAmountAndSetsNoPaymentDate) {
  invoice("260104", 1000);
  std::vector<int> keys = open_invoice("260104");
  for (int i = 0; i < 8; ++i) keys.push_back(ENTER);  // on to the cash discount
  auto shots = enter(keys + typed("20") + std::vector<int>{ENTER, SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(amount_at(shots[0], DUE_ROW, AMOUNTS), "    980.00");
  EXPECT_EQ(amount_at(shots[0], OPEN_ROW, AMOUNTS), "    980.00");
  OnFile f = on_file("260104");
  EXPECT_DOUBLE_EQ(f.cash_discount, 20);
  EXPECT_DOUBLE_EQ(f.due, 980);
  EXPECT_DOUBLE_EQ(f.open, 980);
  EXPECT_DOUBLE_EQ(f.paid, 0);
  EXPECT_EQ(f.payment_date, "");  // nothing was paid
  EXPECT_EQ(f.settled, "N");
  auto lines = payments::payment_history("260104");
  // A booking without a payment still gets its history line, so the lower amount due can be
  // traced.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].amount, 0);
  EXPECT_DOUBLE_EQ(lines[0].cash_discount, 20);
}

TEST_F(PaymentEntry, ACorrectedPaymentIsNotAddedTwice) {
  invoice("260105", 1000);
  // UP returns to the payment before anything is stored. The 500 has to count from the paid amount
  // as loaded, 0; counted from the 400 on screen it would make 900.
  auto shots = enter(open_invoice("260105") + std::vector<int>{ENTER} + typed("400") + std::vector<int>{ENTER, UP} +
                     typed("500") + std::vector<int>{ENTER, SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(amount_at(shots[0], PAID_ROW, AMOUNTS), "    500.00");
  EXPECT_EQ(amount_at(shots[0], OPEN_ROW, AMOUNTS), "    500.00");
  OnFile f = on_file("260105");
  EXPECT_DOUBLE_EQ(f.paid, 500);
  EXPECT_DOUBLE_EQ(f.open, 500);
  auto lines = payments::payment_history("260105");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].amount, 500);
}

TEST_F(PaymentEntry, F6ShowsEveryPaymentBooked) {
  invoice("260106", 1000);
  // The third call only looks: one ESC closes the history, the next leaves the entry, and J with
  // ENTER confirms because an invoice is still on the form.
  auto shots = enter(open_invoice("260106") + pay("400") + open_invoice("260106") + pay("-100") +
                     open_invoice("260106") + std::vector<int>{F6, SNAP, ESC, ESC, 'J', ENTER});
  ASSERT_EQ(shots.size(), 1u);
  const std::string& s = shots[0];
  EXPECT_NE(s.find("Zahlungen zur Rechnung 260106"), std::string::npos) << s;
  EXPECT_NE(s.find(" 0001 24.12.26     400.00       0.00  KASSE1"), std::string::npos) << s;
  EXPECT_NE(s.find(" 0002 24.12.26    -100.00       0.00  KASSE1"), std::string::npos) << s;
  EXPECT_DOUBLE_EQ(on_file("260106").paid, 300);
}

TEST_F(PaymentEntry, AFailedBookingIsReportedAndTheEntryStaysForAnotherF1) {
  invoice("260108", 1000);
  std::optional<testenv::RefusedCommits> refused;
  // Begins only after invoice(), whose own write has to go through.
  refused.emplace();
  int snaps = 0;
  Script s(open_invoice("260108") + std::vector<int>{ENTER} + typed("400") +
               std::vector<int>{ENTER, F1, SNAP, ENTER, SNAP, F1, ESC},
           [&] {
             // The second SNAP follows the ENTER that acknowledges the error, so the first F1
             // fails and the second can book.
             if (++snaps == 2) refused.reset();
           });
  payments::enter_payments(0);
  ASSERT_EQ(s.snapshots.size(), 2u);
  EXPECT_NE(s.snapshots[0].find("Datei-Fehler"), std::string::npos) << s.snapshots[0];
  EXPECT_EQ(amount_at(s.snapshots[1], PAID_ROW, AMOUNTS), "    400.00") << s.snapshots[1];
  EXPECT_EQ(amount_at(s.snapshots[1], 8, 25), "    400.00");
  OnFile f = on_file("260108");
  EXPECT_DOUBLE_EQ(f.paid, 400);
  // One line only: the failed attempt may leave neither a history entry nor a second 400.
  EXPECT_EQ(payments::payment_history("260108").size(), 1u);
}

TEST_F(PaymentEntry, F7ChoosesAnOpenInvoiceFromTheList) {
  invoice("260110", 500);
  // find loads the record that set_text changes and rewrite_record puts back, so these steps
  // belong together.
  ASSERT_EQ(find(F_AREBU, {{R::RECHNUNGSNR, "260110"}}), 0);
  set_text(F_AREBU, R::ERLEDIGT, "J");
  ASSERT_EQ(rewrite_record(F_AREBU, record_of(F_AREBU)), 0);
  invoice("260111", 700);
  // Both numbers begin with 2601, so 260110 is missing from the list because it is settled, not
  // because of what was typed.
  auto shots = enter(std::vector<int>{F7} + typed("2601") + std::vector<int>{ENTER, SNAP, ENTER, SNAP, ESC, 'J', ENTER});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find(" 260111  260001"), std::string::npos) << shots[0];
  EXPECT_EQ(shots[0].find("260110"), std::string::npos);  // settled: not offered
  EXPECT_EQ(cells(shots[1], 3).substr(26, 6), "260111");
  EXPECT_EQ(amount_at(shots[1], OPEN_ROW, AMOUNTS), "    700.00");
}

TEST_F(PaymentEntry, AnUnknownNumberSoundsAndTheMenuItemOpensTheEntry) {
  invoice("260107", 1000);
  Script s({SNAP, '9', '9', '9', '9', '9', '9', ENTER, SNAP, ESC});
  shell::run_action(shell::ItemAction{shell::Action::PAYMENTS, 0}, "Zahlungseingänge  verbuchen");
  ASSERT_EQ(s.snapshots.size(), 2u);
  EXPECT_NE(s.snapshots[0].find("Zahlungseingänge verbuchen"), std::string::npos) << s.snapshots[0];
  EXPECT_EQ(s.snapshots[0].find("Ausbaustufe"), std::string::npos);
  // Not found: no customer shown, the amounts blank.
  EXPECT_EQ(amount_at(s.snapshots[1], OPEN_ROW, AMOUNTS), std::string(10, ' '));
  // Checked here because this test runs its Script itself instead of going through enter().
  EXPECT_EQ(ui::window_depth(), 0);
}

}  // namespace
}  // namespace payments_test
