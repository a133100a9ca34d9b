#pragma once
// What a printed document records: the order's status and invoice data,
// the receivable entry, the customer's sums and the stock of its articles.
// All of it is written in one store transaction after the output
// succeeded: a crash, a full disk or a refused lock leaves all of it or
// none, and a printout cancelled with ESC or lost by the printer records
// nothing (the caller then does not call it).
#include <cstdint>
#include <string>
#include <vector>

#include "calc/order_document.h"

namespace invoicing {

// The figures of a document's totals block as printed.
struct DocumentTotals {
  double net_before_discount = 0;
  double discount_amount = 0;
  double net_after_discount = 0;
  double vat_amount = 0;
  double cash_discount_amount = 0;
  double deposit_paid = 0;  // deposits deducted
};
// Net after discount plus VAT: the invoiced total.
double gross_amount(const DocumentTotals& t);
// What the customer is to pay: the invoiced total less deposits and cash
// discount.
double payable_amount(const DocumentTotals& t);

// A priced position (kinds 1, 2 and 4) with its quantity and total as
// printed; what the stock booking works from.
struct StockLine {
  char article_number[15];
  char supplier_number[5];
  int16_t jumbo_record = 0;
  int16_t price_index = 0;
  double quantity = 0;
  double total = 0;
  StockLine();
};

struct PrintedDocument {
  int kind = 0;
  DocumentTotals totals;
  std::vector<StockLine> stock;
};

// Results beside 0 and the store's errors.
constexpr int RECORDING_REFUSED = 230;     // refused as invoice_kinds' refusal() tells, nothing written
constexpr int RECORD_ORDER_MISSING = 232;  // the order record is not on file
constexpr int NO_INVOICE_NUMBER = 233;     // an invoice kind without its number

// What the recording could not book (shown after the transaction, never
// while it holds the store).
struct RecordingNotes {
  std::vector<std::string> missing_jumbos;  // 14-character Jumbo numbers
};

// Records the printed document `printed` of the order `h` (kinds with a status,
// the invoice kinds and both cancellations). `refused` (when given) gets
// the refusal by the status as stored. `print_date` is the date the
// document carries (the invoice date for invoice kinds), `today` the
// day's date of the status change. 0, or a result above with nothing
// written. Credit notes are recorded negative throughout: receivable,
// customer sums and stock.
[[nodiscard]] int record_printed_document(const calc::OrderHeader& h, const PrintedDocument& printed,
                                          const char* print_date, const char* today, RecordingNotes& notes,
                                          int* refused = nullptr);

// The receivable and the customer sums of an invoice kind, inside the
// caller's transaction: a new entry adds its net to the customer; an
// entry printed again replaces its figures, keeps its payments (the open
// amount is what is due less what was paid) and corrects the sums by the
// difference, moving them when the customer changed. A cancellation
// deletes the entry and takes from its customer what the invoice added.
// The deposit kind (17) writes the entry without touching the sums.
[[nodiscard]] int record_invoice(const calc::OrderHeader& h, int kind, const DocumentTotals& totals,
                                 const char* print_date, const char* today);

// The stock booking of the printed positions of a document, inside the
// caller's transaction: `sign` 1 takes the quantities from stock and adds
// them to the sales, -1 puts them back. Jumbo positions book their
// components. Jumbos found nowhere are noted and book nothing.
[[nodiscard]] int book_stock(const calc::OrderHeader& h, const std::vector<StockLine>& lines, double sign,
                             RecordingNotes& notes);

// The amount paid on the receivable of that number (0 when there is none).
double amount_paid(const char* invoice_number6);

}  // namespace invoicing
