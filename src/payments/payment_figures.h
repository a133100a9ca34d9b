#pragma once
// The amounts of a receivable and how a payment entry changes them. The
// rules: amount due = invoiced total - deposits - cash discount; open
// amount = amount due - amount paid. No screen, no store.
#include <cstdint>

namespace payments {

struct ReceivableFigures {
  double total = 0;          // invoiced total
  double cash_discount = 0;  // Skonto
  double deposits = 0;       // Akonto deducted
  double due = 0;            // amount due
  double paid = 0;           // amount paid so far
  double open = 0;           // open amount
};

// The figures of an arebu record image.
ReceivableFigures figures_of(const uint8_t* receivable);
// Writes the cash discount, amount due, amount paid and open amount into
// an arebu record image (the total and the deposits stay).
void put_figures(uint8_t* receivable, const ReceivableFigures& f);

// `payment` is what this entry pays: the amount paid becomes what was
// paid when the invoice was read plus it, however often the payment is
// corrected before it is stored.
ReceivableFigures with_payment(const ReceivableFigures& loaded, double payment);
// A new cash discount: the amount due and the open amount follow.
ReceivableFigures with_cash_discount(const ReceivableFigures& current, double cash_discount);

// What a booking stores when the record changed on file since it was
// read: this entry's changes of the amount paid and of the cash discount
// (entered - loaded) onto the figures on file, the rest derived again.
ReceivableFigures merged_figures(const ReceivableFigures& on_file, const ReceivableFigures& loaded,
                                 const ReceivableFigures& entered);

// An item with nothing (or less than nothing) open: the entry offers to
// mark it settled, unless it is already.
bool offer_settling(double open, char settled_flag);
// Whether reminders may go out for a receivable: not settled and more
// than 0.009 open.
bool due_for_dunning(const uint8_t* receivable);

}  // namespace payments
