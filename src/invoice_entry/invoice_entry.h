#pragma once
// The entry of the invoices typed without an order: repair (variant 0),
// maintenance (19), deposit (20) and delivery invoices (2, 3 and any other
// value). Header screen, lines, saving under the invoice number and the
// printout right after it.
#include "orders/order_session.h"

namespace invoice_entry {

constexpr int INVOICE_SCREEN = 360;
constexpr int INVOICE_FIELDS = 20;
constexpr int INVOICE_MESSAGE_ROW = 22;
constexpr unsigned HELP_INVOICE_FIELDS = 34000;     // + field
constexpr unsigned HELP_INVOICE_FUNCTIONS = 33900;  // own items 6-10: + 100 x item

// The lines editor of the order entry and what it does with its commands
// on the lines: the invoice entry edits lines as the order entry does
// (orders::edit_order_lines and orders::run_lines_command), wired in at
// start-up.
struct InvoiceEntryHooks {
  int (*edit_lines)(orders::OrderSession& s, int variant) = nullptr;
  int (*run_lines_command)(orders::OrderSession& s, int command) = nullptr;
};
InvoiceEntryHooks& invoice_entry_hooks();
void reset_invoice_entry_hooks();

// Module entry of the menu items.
void enter_invoices(int variant);

// The header screen: mode 0 starts on the number field, 1 comes back from
// the lines. HEADER_LEAVE, HEADER_TO_LINES or HEADER_SAVE (orders'
// header commands).
int edit_invoice_header(orders::OrderSession& s, int mode, int variant);

// Commands 98/99: saves under the invoice number (a new one takes the
// next), then asks "sofort drucken (J/N) ? : " and prints with the
// variant's kind on 'J'. 0, or the save's error (shown).
int save_and_print(orders::OrderSession& s, int variant);

// The printout of the saved invoice with the variant's kind, under its
// invoice date. 0 printed, 1 not (cancelled or failed: the stored invoice
// stays unmarked).
int print_invoice(orders::OrderSession& s, int variant);

}  // namespace invoice_entry
