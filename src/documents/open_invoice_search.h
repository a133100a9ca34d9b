#pragma once
// The search for open invoices that the payment entry uses.
namespace documents {

// The open invoices of arebu by invoice number or customer name. 0 when
// one was chosen (it is then in the working record of arebu), 1 otherwise.
int open_invoice_search();

}  // namespace documents
