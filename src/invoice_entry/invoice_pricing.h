#pragma once
// The pricing of a stand-alone invoice's lines: no calculation schemes,
// the chosen price as material price and the invoice's minute rate for
// the labour; the title sums follow every change line by line.
#include "calc/order_document.h"

namespace invoice_entry {

// M and L of one line of kind below 20 from its price and minutes. Lines
// of other kinds stay as they are.
void price_invoice_line(const calc::OrderHeader& h, calc::OrderLine& line);

// What one line adds to its title's sums: quantity times its prices and
// costs, each product rounded to cents. `sign` -1 takes it away.
void add_line_to_title_sums(calc::OrderHeader& h, const calc::OrderLine& line, double sign);

// A line priced again with its old contribution taken from the title sums
// and its new one added.
void reprice_line(calc::OrderHeader& h, calc::OrderLine& line);

// Every line priced again (after the basis or the minute rate changed);
// the title sums rebuilt from them.
void reprice_document(calc::OrderDocument& doc);
// The title sums rebuilt from the lines as they stand.
void sum_invoice_lines(calc::OrderDocument& doc);

// The everyday pricing of a line being edited (what the scope below puts
// in): a line with its price settled ('Z') keeps it, as in the order
// entry; any other is priced as an invoice line.
void price_edited_invoice_line(const calc::OrderHeader& h, calc::OrderLine& line);

// The purchase price with a markup: prices[price_index] becomes
// round_cents(purchase × markup % + purchase), the markup the material
// surcharge of title slot 0, and the line is priced again.
void apply_purchase_markup(calc::OrderHeader& h, calc::OrderLine& line, double purchase_price, double markup_percent);

// The letter shown beside the price basis: 'E' the purchase price (0),
// 'V' a sales price.
char price_basis_letter(int basis);
// Values from 5 up are no price basis.
inline bool invoice_basis_acceptable(int basis) { return basis >= 0 && basis <= 4; }

// While it lives, the order entry's everyday pricing (and so the lines
// editor) prices lines as invoice lines.
class InvoicePricingScope {
 public:
  InvoicePricingScope();
  ~InvoicePricingScope();
  InvoicePricingScope(const InvoicePricingScope&) = delete;
  InvoicePricingScope& operator=(const InvoicePricingScope&) = delete;

 private:
  void (*saved_)(const calc::OrderHeader&, calc::OrderLine&);
};

}  // namespace invoice_entry
