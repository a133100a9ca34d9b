#pragma once
// The search for open invoices that the payment entry uses, and the
// invoice list under it, which the reminders show with their own filter.
#include <cstdint>
#include <functional>
#include <string>

namespace documents {

// How the invoice list looks: which records it shows (an arebu record
// image), the two head lines (CP437; the search text follows the second),
// the column head and a row of at most 74 characters.
struct InvoiceListLook {
  std::function<bool(const uint8_t* record)> shown;
  std::function<std::string(const uint8_t* record)> row;
  std::string title, range_label, column_head;
  unsigned help = 0;
};
// The list of arebu in the order of key slot `key_slot` from the first `n`
// characters of `text`. 0 when one was chosen (it is then in the working
// record of arebu), 1 otherwise.
int list_invoices(int key_slot, const uint8_t* text, int n, const InvoiceListLook& look);

// The open invoices of arebu by invoice number or customer name. 0 when
// one was chosen (it is then in the working record of arebu), 1 otherwise.
int open_invoice_search();

}  // namespace documents
