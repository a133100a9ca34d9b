/*
 * Turns a printed document into the Invoice structure, taking the amounts from the layout's result
 * and not calculating prices or tax again. invoice_of_document works in a fixed order: number,
 * type and dates, then parties and references, then the lines with their charges, then discount,
 * totals and payment terms. The kind steers it throughout: a cancellation has its signs turned,
 * and neither it nor a credit note gets a cash discount. Descriptive texts go through the local
 * helpers, from CP437 to trimmed UTF-8. No state is kept between calls.
 */
#include "einvoice/from_document.h"

#include <cmath>
#include <cstdio>

#include "calc/money.h"
#include "platform/cp437.h"
#include "platform/dates.h"

namespace einvoice {

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string utf8(const std::string& cp437) { return trim(platform::cp437_to_utf8(cp437)); }
std::string field_utf8(const char* src, size_t width) { return utf8(calc::field_text(src, width)); }

// Decides the sign of the amounts and the "-ST" suffix. Kind 15 is left out on purpose: it is a
// credit note too, but its figures are positive already and it has a number of its own.
bool is_cancellation(int kind) { return kind == 5 || kind == 16; }
bool is_credit(int kind) { return is_cancellation(kind) || kind == 15; }

std::string percent_text(double p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", p);
  return buf;
}

}  // namespace

bool issues_einvoice(int kind) {
  switch (kind) {
    case 3: case 4: case 5: case 13: case 15: case 16: case 19: case 20: return true;
    default: return false;
  }
}

// The date check comes first because the code then reads fixed positions: day at 0, month at 3,
// year at 6. "05.03.24" gives the year from 24, followed by "03" and "05"; platform::full_year
// settles the century.
std::string iso_date(const char* d) {
  if (!d || !platform::is_calendar_date(d)) return {};
  char buf[16];
  int year = platform::full_year((d[6] - '0') * 10 + (d[7] - '0'));
  std::snprintf(buf, sizeof buf, "%04d%c%c%c%c", year, d[3], d[4], d[0], d[1]);
  return buf;
}

// Takes the invoice number, or the order number while no invoice number is stored. With exactly
// six characters and a valid date the month goes in after the second: "123456" with "05.03.24"
// becomes "12/03/3456", and kind 5 or 16 makes that "12/03/3456-ST". Other lengths stay as stored.
std::string document_number_of(const calc::OrderHeader& order, int kind, const char* issue_date) {
  std::string n = trim(calc::field_text(order.invoice_number, sizeof order.invoice_number));
  if (n.empty()) n = trim(calc::field_text(order.order_number, sizeof order.order_number));
  // As the invoice's title prints it: "12/05/3456", the month of the
  // invoice date (the cancellation's is its invoice's).
  const char* date = static_cast<unsigned char>(order.reference_date2[0]) > ' ' ? order.reference_date2 : issue_date;
  if (n.size() == 6 && date && platform::is_calendar_date(date))
    n = n.substr(0, 2) + "/" + std::string(date + 3, 2) + "/" + n.substr(2);
  return is_cancellation(kind) ? n + "-ST" : n;
}

// Expects `result` to be the outcome of printing this same order and kind, since lines and totals
// come from there while texts, percentages and dates come from `order`.
Invoice invoice_of_document(const calc::OrderHeader& order, int kind, const layouts::DocumentResult& result,
                            const CompanyData& company, const CustomerData& customer, const char* issue_date) {
  const layouts::DocumentTotals& t = result.totals;
  // Credit notes carry positive amounts; a cancellation's printed figures
  // are negative.
  const double sign = is_cancellation(kind) ? -1.0 : 1.0;
  Invoice inv;
  inv.number = document_number_of(order, kind, issue_date);
  // The order of the tests matters only in that credit kinds are settled first; kind 20 is the one
  // partial invoice, and the rest are plain invoices.
  inv.type_code = is_credit(kind) ? TYPE_CREDIT_NOTE : kind == 20 ? TYPE_PARTIAL : TYPE_INVOICE;
  inv.issue_date = iso_date(issue_date);
  std::string invoice_date = iso_date(order.reference_date2);
  // Without a usable reference date the date of supply falls back to the issue date, so it is
  // empty only if that one is no calendar date either.
  inv.delivery_date = invoice_date.empty() ? inv.issue_date : invoice_date;
  if (is_cancellation(kind)) {
    // Kind 3 is passed to get the number without the "-ST" suffix: the cancellation
    // "12/03/3456-ST" then names "12/03/3456".
    inv.preceding_number = document_number_of(order, 3, issue_date);  // the invoice it cancels
    inv.preceding_date = invoice_date;
  } else if (kind == 15) {
    // A credit note has its own number; the invoice it corrects is what
    // reference 1 of the order names, if anything.
    inv.preceding_number = trim(calc::field_text(order.reference1, sizeof order.reference1));
  }
  inv.order_reference = trim(calc::field_text(order.order_number, sizeof order.order_number));
  inv.seller = company.seller;
  inv.buyer = customer.buyer;
  inv.buyer_reference = customer.buyer_reference;
  // The first reference that is not empty wins: the customer file's, then reference 1 of the
  // order, then the customer number.
  if (inv.buyer_reference.empty()) inv.buyer_reference = field_utf8(order.reference1, sizeof order.reference1);
  if (inv.buyer_reference.empty()) inv.buyer_reference = customer.buyer.id;
  inv.iban = company.iban;
  inv.bic = company.bic;
  inv.bank_name = company.bank_name;
  inv.reverse_charge = customer.reverse_charge;
  // Under reverse charge the rate must be 0 whatever the order says, as the customer owes the tax.
  inv.vat_percent = customer.reverse_charge ? 0 : order.vat_percent;
  std::string site = field_utf8(order.site_name, sizeof order.site_name);
  if (!site.empty()) inv.notes.push_back("Bauvorhaben: " + site);
  if (customer.reverse_charge)
    inv.notes.push_back("Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)");

  // A fixed price replaces the positions' sum: one line of that price; so
  // does the net of a document whose amounts stand on no position (the
  // formats want at least one line).
  if (calc::amount_present(order.lump_sum) || result.positions.empty()) {
    Line l;
    l.id = "1";
    l.name = calc::amount_present(order.lump_sum) ? "Pauschalpreis" : "Leistungen";
    if (!site.empty()) l.name += " " + site;
    l.unit_code = "LS";
    l.quantity = 1;
    // The single line takes the whole net before discount, so the charges are not listed in this
    // branch; they would come on top of a sum that is already complete.
    l.unit_price = calc::round_cents(sign * t.net_before_discount);
    l.net_amount = l.unit_price;
    inv.lines.push_back(l);
  } else {
    int n = 0;
    for (const layouts::PrintedPosition& p : result.positions) {
      Line l;
      ++n;
      // The counter runs on for each position, also for those with a printed number, so a third
      // position without one gets "3".
      l.id = trim(p.position_text).empty() ? std::to_string(n) : trim(p.position_text);
      l.name = utf8(p.text);
      l.description = utf8(p.long_text);
      l.title = utf8(p.title);
      l.unit_code = unit_code_of(p.unit, company.units);
      // Only quantity and total change sign for a cancellation, not the price: a printed -2 at
      // 10.00 with a total of -20.00 becomes 2 at 10.00 and 20.00.
      l.quantity = sign * p.quantity;
      l.unit_price = p.unit_price;
      l.net_amount = calc::round_cents(sign * p.total);
      // Price and quantity are turned together, so their product keeps its sign and net_amount
      // needs no change: 1 at -50.00 becomes -1 at 50.00, net still -50.00.
      if (l.unit_price < 0) {  // a negative price is a negative quantity in the formats
        l.unit_price = -l.unit_price;
        l.quantity = -l.quantity;
      }
      inv.lines.push_back(l);
    }
    for (const layouts::PrintedCharge& c : result.charges) {
      AllowanceCharge ac;
      double a = calc::round_cents(sign * c.amount);
      // The sign moves into the indicator: -25.00 becomes an allowance of 25.00, and zero counts
      // as a charge.
      ac.charge = a >= 0;
      ac.amount = ac.charge ? a : -a;
      // Amount, base and percentage as magnitudes: the indicator tells
      // charge from allowance.
      ac.percent = std::fabs(c.percent);
      ac.base = calc::round_cents(std::fabs(c.base));
      // Base and percentage are given together or not at all; 0 in both means none given.
      if (ac.base <= 0 || ac.percent <= 0) ac.percent = ac.base = 0;
      ac.reason = utf8(c.text).empty() ? "Zuschlag" : utf8(c.text);
      inv.allowances_charges.push_back(ac);
    }
  }
  // Summed from the rounded net amounts, then rounded once more to remove the binary remainder of
  // the additions.
  for (const Line& l : inv.lines) inv.line_total += l.net_amount;
  inv.line_total = calc::round_cents(inv.line_total);
  for (const AllowanceCharge& ac : inv.allowances_charges)
    (ac.charge ? inv.charge_total : inv.allowance_total) += ac.amount;
  // The discount comes after the loop above, so it must be added to allowance_total here. With a
  // net of 1000.00 and 3 percent the entry is 30.00 on a base of 1000.00 with the reason "Nachlass
  // 3.00 %"; `charge` keeps its default, false.
  if (calc::amount_present(t.discount_amount)) {
    AllowanceCharge d;
    d.amount = calc::round_cents(sign * t.discount_amount);
    d.percent = order.discount_percent;
    d.base = calc::round_cents(sign * t.net_before_discount);
    d.reason = "Nachlass " + percent_text(order.discount_percent) + " %";
    inv.allowances_charges.push_back(d);
    inv.allowance_total += d.amount;
  }
  inv.charge_total = calc::round_cents(inv.charge_total);
  inv.allowance_total = calc::round_cents(inv.allowance_total);

  // These totals are the printed ones, with only the sign turned and the cents rounded, so the
  // e-invoice and the paper show the same sums.
  inv.tax_basis = calc::round_cents(sign * t.net_after_discount);
  inv.vat_amount = calc::round_cents(sign * t.vat_amount);
  inv.grand_total = calc::round_cents(sign * t.gross_before_deposits);
  inv.prepaid = calc::round_cents(sign * t.deposit_paid);
  inv.due = calc::round_cents(sign * t.payable);

  if (!is_credit(kind)) {
    // The percentage is passed on only if the printout shows a cash discount amount; otherwise it
    // stays 0, even when the order holds a rate.
    inv.cash_discount_percent = t.cash_discount_amount > 0 ? order.cash_discount_percent : 0;
    inv.cash_discount_days = order.cash_discount_days;
  }
  std::string terms = field_utf8(order.payment_text, sizeof order.payment_text);
  // A text that begins with '#' is not taken over as payment terms; an invoice then gets the
  // default sentence below, a credit note or cancellation none.
  if (!terms.empty() && terms[0] != '#') inv.payment_terms = terms;
  if (inv.payment_terms.empty() && !is_credit(kind)) inv.payment_terms = "Zahlbar ohne Abzug.";
  return inv;
}

}  // namespace einvoice
