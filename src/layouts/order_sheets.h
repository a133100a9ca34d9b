#pragma once
// The printouts that share the position loop of the common layout but have
// lines of their own: the blank tender form, the cover sheet after a
// quotation or a blank form, the deposit request over the quantities
// measured so far and the summary sheet after an invoice from an order.
// Each writes to the job that is open; the callers select the printer and
// finish the printout.
#include <vector>

#include "calc/order_document.h"
#include "layouts/document_print.h"

namespace layouts {

// The deductions the deposit request and the summary sheet print are kept
// in the fields of the order parameter window: "Abzug DM" the deduction
// amount, "Zahlungstext" its label, "Versicherung %" the construction
// insurance, "Sicherheit Art" the kind of security ('B' bank guarantee,
// 'S' savings account, other: plain retention) and its fourth value the
// security rate (as the deposit request stores it). The partial invoice
// sum and the request count are the header's own fields.
struct Deductions {
  char security_kind = ' ';
  double security_percent = 0;
  double insurance_percent = 0;
  std::string deduction_text;  // 20 characters
  double deduction_amount = 0;
  double partial_invoice_sum = 0;
  double deposit_paid = 0;
  int16_t deposit_count = 0;
};
Deductions deductions_of(const calc::OrderHeader& h);
void set_deductions(calc::OrderHeader& h, const Deductions& d);

// The blank form over the order's positions: no amount computed or
// printed, the price fields left blank; the foot text, the page foot and
// the cover sheet close it. DOCUMENT_PRINTED, or DOCUMENT_NOT_PRINTED
// when cancelled with ESC.
int print_blank_form(calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines);

// The cover sheet for a quotation (kind 0, showing its gross total) or a
// blank form (kind 8, a blank field there); nothing when the company has
// switched cover pages off.
void print_cover_sheet(const calc::OrderHeader& order, int16_t kind, double gross_total);

// The deposit request over the measured quantities. Leaves the request's
// final amount in order.gross_total and its figures in `totals` (net,
// VAT, deposits deducted) for the receivable. DOCUMENT_PRINTED, or
// DOCUMENT_NOT_PRINTED when cancelled with ESC (no foot then).
int print_deposit_request(calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines,
                          DocumentTotals& totals);

// The summary sheet of an invoice, from its printed net and VAT.
void print_invoice_summary(const calc::OrderHeader& order, double net_total, double vat_amount);

}  // namespace layouts
