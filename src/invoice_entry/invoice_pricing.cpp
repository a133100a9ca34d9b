/*
 * Prices the lines of an invoice typed without an order and keeps the title sums in the header in
 * step with them. A single line is repriced by subtracting its old share, pricing it and adding
 * the new one; a whole document is repriced and then summed from zero. While an
 * InvoicePricingScope lives, the shared calculation state points at this pricing, and its end puts
 * the former function back.
 */
#include "invoice_entry/invoice_pricing.h"

#include "calc/money.h"
#include "calc/order_calculation.h"

namespace invoice_entry {

void price_invoice_line(const calc::OrderHeader& h, calc::OrderLine& line) {
  if (line.kind == calc::KIND_EMPTY || line.kind >= calc::KIND_TEXT) return;
  const double rate = h.titles[0].minute_rate;
  if (calc::labour_only_kind(line.kind)) {
    // The LOHN base with the invoice's own minute rate, whatever title the line stands under.
    calc::OrderLine at_rate = line;
    at_rate.title_number = 0;
    line.material_price = 0;
    line.labour_price = float(calc::labour_list_base(h, at_rate));
  } else {
    line.material_price = float(calc::indexed_price(line));
    line.labour_price = float(rate * calc::line_time(h, line));  // not rounded
  }
  // An 'A' stays; any other line becomes settled, so price_edited_invoice_line leaves it alone
  // from then on.
  if (line.price_mode != 'A') line.price_mode = 'Z';
}

// A share can be taken away only while the line and the minute rate are as they were when it was
// added. Quantity 3 at a material price of 10.50 adds 31.50 to material_sales, and sign -1 takes
// 31.50 off.
void add_line_to_title_sums(calc::OrderHeader& h, const calc::OrderLine& line, double sign) {
  if (line.kind == calc::KIND_EMPTY || line.kind >= calc::KIND_ALTERNATIVE_OFFSET) return;  // alternatives add nothing
  calc::TitleSums& t = h.title_sums[calc::title_slot(line.title_number)];
  const double q = line.quantity;
  t.material_sales += sign * calc::round_cents(q * double(line.material_price));
  t.labour_sales += sign * calc::round_cents(q * double(line.labour_price));
  t.material_cost += sign * calc::round_cents(q * double(line.prices[0]));
  t.labour_cost += sign * calc::round_cents(q * h.titles[0].minute_rate * calc::line_time(h, line));
  t.minutes += sign * calc::round_cents(q * calc::line_time(h, line));
}

void reprice_line(calc::OrderHeader& h, calc::OrderLine& line) {
  add_line_to_title_sums(h, line, -1);
  price_invoice_line(h, line);
  add_line_to_title_sums(h, line, 1);
}

void reprice_document(calc::OrderDocument& doc) {
  for (calc::OrderLine& line : doc.lines) {
    if (line.kind < calc::KIND_TEXT) line.price_index = doc.header.price_basis;
    price_invoice_line(doc.header, line);
  }
  // Rebuilt rather than adjusted: labour_cost uses the current minute rate, so old shares cannot
  // be subtracted once that has changed.
  sum_invoice_lines(doc);
}

void sum_invoice_lines(calc::OrderDocument& doc) {
  for (calc::TitleSums& t : doc.header.title_sums) t = calc::TitleSums{};
  for (const calc::OrderLine& line : doc.lines) add_line_to_title_sums(doc.header, line, 1);
}

void price_edited_invoice_line(const calc::OrderHeader& h, calc::OrderLine& line) {
  if (line.price_mode == 'Z') return;
  price_invoice_line(h, line);
}

// The old share goes first, since prices[0] enters material_cost. Purchase price 100 with markup
// 20 gives 120: at index 2, prices[2] becomes 120 and prices[0] 100; at index 0, prices[0] becomes
// 120.
void apply_purchase_markup(calc::OrderHeader& h, calc::OrderLine& line, double purchase_price, double markup_percent) {
  add_line_to_title_sums(h, line, -1);
  int i = line.price_index < 0 || line.price_index > 4 ? 0 : line.price_index;
  line.prices[i] = float(calc::round_cents(purchase_price * markup_percent * 0.01 + purchase_price));
  if (i != 0) line.prices[0] = float(purchase_price);  // on the purchase basis the marked-up price is the price
  h.titles[0].material_surcharge = markup_percent;
  price_invoice_line(h, line);
  add_line_to_title_sums(h, line, 1);
}

char price_basis_letter(int basis) { return basis == 0 ? 'E' : 'V'; }

InvoicePricingScope::InvoicePricingScope() : saved_(calc::calc_state().line_pricing) {
  calc::calc_state().line_pricing = price_edited_invoice_line;
}
InvoicePricingScope::~InvoicePricingScope() { calc::calc_state().line_pricing = saved_; }

}  // namespace invoice_entry
