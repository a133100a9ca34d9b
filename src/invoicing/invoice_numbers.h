#pragma once
// Invoice numbers and deposit numbers. An invoice number is taken from
// the company's counter and stored on the order with its invoice date in
// the same transaction, so a number once given belongs to exactly one
// document, and a print that fails or is cancelled leaves a reprint under
// that number and date, never a gap or a second number.
#include <string>

#include "calc/order_document.h"

namespace invoicing {

// Results beside 0 and the store's errors.
constexpr int NUMBER_REFUSED = 220;  // the counter gives no number (message shown)
constexpr int ORDER_NOT_ON_FILE = 221;

// Whether the document has its invoice number already (a reprint).
bool has_invoice_number(const calc::OrderHeader& h);

// Gives the document the next invoice number and `today` as its invoice
// date, both written to its order record with the counter in one
// transaction; nothing when it has a number already. 0, NUMBER_REFUSED
// (the counter is exhausted or damaged: the message is shown),
// ORDER_NOT_ON_FILE or the store's error (nothing taken, nothing shown).
[[nodiscard]] int give_invoice_number(calc::OrderHeader& h, const char* today);

// The number as documents print it: "%2.2s/%2.2s/%4.4s" with the month
// of `date` ("tt.mm.jj") in the middle.
std::string printed_invoice_number(const char* number6, const char* date8);
// The date whose month a kind's printed number carries: a cancellation
// shows the month of the invoice it cancels, every other kind its print
// date.
const char* number_month_date(int kind, const calc::OrderHeader& h, const char* print_date);

// The character that tells the n-th deposit request of an order (n from
// 0): '0' to '9', then the character of code 65 + n.
char deposit_count_character(int n);
// The deposit number of the n-th request: the order number's characters
// 3 to 6, 'A' and the count character (6 characters, not terminated).
void deposit_number(const char* order_number6, int n, char* out6);
// Whether a receivable number is a deposit number of that order's form.
bool deposit_number_of(const char* receivable_number6, const char* order_number6);

}  // namespace invoicing
