#pragma once
// Writing one line of the payment history (azahlung), inside the booking's
// transaction.
#include <string>

namespace payments {

struct HistoryEntry {
  const char* invoice = "";  // 6 characters as arebu holds them
  const char* payment_date = "";
  double amount = 0;
  double cash_discount = 0;
  std::string workstation;
  const char* booked_on = "";
  const char* booked_at = "";
};

// Adds the entry under the invoice's next running number. 0 or the
// store's error.
[[nodiscard]] int add_history_line(const HistoryEntry& e);

}  // namespace payments
