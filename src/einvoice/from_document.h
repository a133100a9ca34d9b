#pragma once
// The electronic invoice of a printed document: the figures exactly as
// the layout printed them (positions, surcharges, the totals block), the
// parties from the company parameters and the customer file.
#include <string>
#include <vector>

#include "calc/order_document.h"
#include "einvoice/invoice_data.h"
#include "einvoice/unit_codes.h"
#include "layouts/document_print.h"

namespace einvoice {

// What the company parameters give (UTF-8).
struct CompanyData {
  Party seller;
  std::string iban, bic, bank_name;
  std::vector<UnitCode> units;  // the company's own unit codes
};

// What the customer file gives (UTF-8).
struct CustomerData {
  Party buyer;                   // e-mail for invoices in buyer.email
  std::string buyer_reference;   // Leitweg-ID of an authority
  Format format = Format::PAPER;
  bool reverse_charge = false;
};

// Kinds of the common layout that are invoices, cancellations or credit
// notes (3, 4, 5, 13, 15, 16, 19, 20).
bool issues_einvoice(int kind);

// "tt.mm.jj" as YYYYMMDD; empty for anything but a calendar date.
std::string iso_date(const char* tt_mm_jj);

// The invoice of `kind` printed with `result` for `order`. `issue_date`
// is the print date ("tt.mm.jj"). A cancellation and a credit note are
// credit notes (type 381) with positive amounts that name the invoice
// they correct; the deposit invoice is a partial invoice (326).
Invoice invoice_of_document(const calc::OrderHeader& order, int kind, const layouts::DocumentResult& result,
                            const CompanyData& company, const CustomerData& customer, const char* issue_date);

// The document number of an invoice of `kind` as its title prints it (a
// cancellation gets its own beside the invoice it cancels).
std::string document_number_of(const calc::OrderHeader& order, int kind, const char* issue_date);

}  // namespace einvoice
