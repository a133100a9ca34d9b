#pragma once
// The company's and the customer's data the electronic invoice and the
// legal lines of a printed invoice need, read from the company parameters
// (their working record) and the customer file, and the check of what a
// format requires before an invoice is produced.
#include <string>
#include <vector>

#include "einvoice/from_document.h"

namespace einvoice {

CompanyData company_data();
// The customer of that number (5 characters as stored); found = false
// when there is none (the order's address is then the buyer's).
CustomerData customer_data(const char* customer5, bool& found);
// The customer data of an order: the customer record, else the order's
// own address lines.
CustomerData customer_of_order(const calc::OrderHeader& order);

// What the format requires but is missing or malformed, one German message each
// ("IBAN der Firma fehlt (Firmen-Parameter Seite 4) !"); empty when
// complete. Paper needs nothing but what any invoice needs here.
// The IBAN's check digits (ISO 13616, modulo 97) and form: two letters,
// two digits, up to 30 letters or digits.
bool iban_valid(const std::string& iban);

std::vector<std::string> missing_data(const CompanyData& company, const CustomerData& customer);

}  // namespace einvoice
