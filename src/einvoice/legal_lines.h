#pragma once
// What the tax law asks a printed invoice to state beyond its figures:
// the company's tax number or VAT ID, the date of supply, under reverse
// charge the customer's VAT ID and the note that the customer owes the
// tax, and for private customers the labour share and the duty to keep
// the invoice. Lines in CP437, at most 69 characters.
#include <string>
#include <vector>

#include "calc/order_document.h"
#include "einvoice/from_document.h"
#include "layouts/document_print.h"

namespace einvoice {

// The labour in the printed net (title sums of labour), before discount.
double labour_share(const calc::OrderHeader& order);

// `show_labour`: the company's switch for the labour share.
std::vector<std::string> legal_lines_of(const calc::OrderHeader& order, int kind, const CompanyData& company,
                                        const CustomerData& customer, bool show_labour, const char* supply_date);

}  // namespace einvoice
