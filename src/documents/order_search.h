#pragma once
// The search windows over the order file that F7 opens wherever an order
// or invoice number is asked for. Both return 0 when a document was taken
// (it is then in the working record of aufdat) and 1 when the user left
// with ESC (the working record is then as it was).
namespace documents {

// Orders and quotations, by order number, customer name or invoice
// number.
int search_order();
// Stand-alone invoices (order numbers beginning with "R"), by invoice
// number or customer name.
int search_invoice();

}  // namespace documents
