/*
 * Builds the legal text lines for the totals block of a printed invoice. The seller's tax identity
 * comes first and decides whether there are any lines at all; the date of supply follows, then
 * either the reverse charge note or the lines for private customers.
 */
#include "einvoice/legal_lines.h"

#include <cstdio>

#include "calc/money.h"
#include "platform/cp437.h"

namespace einvoice {

namespace {

std::string amount(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", calc::round_cents(v));
  std::string s = buf;
  return s;
}

// The same kinds as is_credit in from_document.cpp, which is local to that file; a new credit kind
// has to be entered in both.
bool is_credit(int kind) { return kind == 5 || kind == 15 || kind == 16; }

}  // namespace

double labour_share(const calc::OrderHeader& order) {
  double sum = 0;
  for (const calc::TitleSums& t : order.title_sums) sum += t.labour_sales;
  return calc::round_cents(sum);
}

std::vector<std::string> legal_lines_of(const calc::OrderHeader& order, int kind, const CompanyData& company,
                                        const CustomerData& customer, bool show_labour, const char* supply_date) {
  std::vector<std::string> out;
  // Texts are put together in UTF-8 and converted to CP437 here, so each new line should go
  // through `add`.
  auto add = [&](const std::string& utf8) { out.push_back(platform::utf8_to_cp437(utf8)); };
  if (!company.seller.vat_id.empty())
    add("USt-IdNr.: " + company.seller.vat_id);
  else if (!company.seller.tax_number.empty())
    add("Steuernummer: " + company.seller.tax_number);
  if (out.empty()) return out;  // a company without tax data prints as it always did
  // Exactly eight characters are copied, so the date needs no terminator but must have that
  // length.
  if (supply_date && static_cast<unsigned char>(supply_date[0]) > ' ' && !is_credit(kind))
    add("Leistungsdatum: " + std::string(supply_date, 8));
  if (customer.reverse_charge) {
    add("Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG).");
    if (!customer.buyer.vat_id.empty()) add("USt-IdNr. des Leistungsempfängers: " + customer.buyer.vat_id);
    // Reverse charge ends the list: the lines for private customers below do not apply.
    return out;
  }
  // A customer without a VAT ID counts as private.
  bool private_customer = customer.buyer.vat_id.empty();
  if (show_labour && private_customer && !is_credit(kind)) {
    double labour = labour_share(order);
    if (calc::amount_present(labour)) {
      // Labour of 200.00 at 19 percent gives 38.00 tax and 238.00 gross.
      double vat = calc::round_cents(labour * 0.01 * order.vat_percent);
      add("Enthaltene Lohnkosten (§ 35a EStG): netto " + amount(labour) + ", MwSt " + amount(vat) + ", brutto " +
          amount(labour + vat));
    }
    add("Bitte bewahren Sie diese Rechnung zwei Jahre auf (§ 14b UStG).");
  }
  return out;
}

}  // namespace einvoice
