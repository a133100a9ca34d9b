#pragma once
// The bookkeeping of deposit requests: their receivables, tied to their
// order by its full order number, each under a number never given before,
// and the sum of what was paid on them, which the final invoice deducts.
// A deposit request is no turnover: the final invoice is.
#include <cstdint>

#include "calc/order_document.h"
#include "invoicing/invoice_recording.h"

namespace invoicing {

constexpr int NO_DEPOSIT_NUMBER = 233;  // every number of the order's form is taken

// The request count after one more request: 1 when it left -99 ... 99.
int16_t next_deposit_count(int16_t count);

// What was paid on the deposit receivables of the order.
double sum_deposits(const char* order_number6);

// What a printed deposit request leaves besides its totals.
struct DepositRequest {
  int16_t count = 0;  // requests including this one
  double partial_invoice_sum = 0;
  double security_percent = 0;
  double gross_total = 0;  // the request's final amount
  DocumentTotals totals;
};

// Writes the receivable of the request (number into `number6`) and the
// order's deposit fields in one transaction. 0, NO_DEPOSIT_NUMBER,
// RECORD_ORDER_MISSING or the store's error, with nothing written.
[[nodiscard]] int record_deposit_request(const calc::OrderHeader& h, const DepositRequest& r, const char* print_date,
                                         const char* today, char* number6);

}  // namespace invoicing
