#pragma once
// The payments booked on an invoice, in a window over the payment entry.
#include <string>

namespace payments {

// Shows the history of the invoice (its number as arebu holds it) until
// ESC or Enter; a box says so when nothing was booked yet.
void show_payment_history(const std::string& invoice);

}  // namespace payments
