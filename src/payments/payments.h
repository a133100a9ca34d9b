#pragma once
// Booking incoming payments against the receivables ("Zahlungseingänge
// verbuchen") and the history of the payments booked on each invoice.
#include <string>
#include <vector>

namespace payments {

struct PaymentsState {
  // The name of this workstation for the payment history (the shell
  // gives its status-line tag); null or "" for the host name.
  const char* (*workstation)() = nullptr;
  // Tests: runs inside a booking after the receivable is written and
  // before its history line is, to interrupt it there.
  void (*between_writes)() = nullptr;
};
PaymentsState& payments_state();
void reset_payments_state();

// The workstation name as the history keeps it (at most 20 characters).
std::string workstation_name();

// One line of an invoice's payment history.
struct PaymentLine {
  std::string number;        // running number on the invoice, "0001" ...
  std::string payment_date;  // "tt.mm.jj"
  double amount = 0;         // change of the amount paid
  double cash_discount = 0;  // change of the cash discount
  std::string workstation;
  std::string booked_on;  // "tt.mm.jj"
  std::string booked_at;  // "hh:mm"
};

// The payments booked on an invoice (6 characters), oldest first; empty
// when there are none or the file cannot be read.
std::vector<PaymentLine> payment_history(const std::string& invoice);

// What a booking writes beside the receivable's fields.
struct PaymentDates {
  char payment_date[9] = "        ";  // as entered
  char today[9] = "        ";
  char time[6] = "00:00";
};

// Books the payment entry held in the working record of arebu (its
// before-image is the record as it was read) as one store transaction:
// the receivable, read afresh under its lock, gets this entry's change of
// the amount paid and of the cash discount on top of what is on file now
// (another workstation's booking meanwhile counts too), the other fields
// changed here merged whole; the payment date is written only when a
// payment was entered; one history line records the change. Either all of
// it is stored or nothing. 0 with the working record holding what is on
// file now, or the store's error with working record and before-image as
// they were.
[[nodiscard]] int book_payment(const PaymentDates& dates);

// The module of the menu item (variant 0).
void enter_payments(int variant);

}  // namespace payments
