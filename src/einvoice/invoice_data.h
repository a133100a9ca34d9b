#pragma once
// An electronic invoice as the structured formats carry it: the parties,
// the lines, document allowances and charges, the VAT breakdown, the
// totals and the payment terms. Filled from a printed document (see
// from_document.h); texts are UTF-8 here, amounts in the currency's cents.
#include <string>
#include <vector>

namespace einvoice {

// The customer's invoice format (the customer file's code letter).
enum class Format { PAPER, XRECHNUNG, ZUGFERD };
Format format_of_code(char code);  // 'X' XRechnung, 'Z' ZUGFeRD, anything else paper/PDF

// Document type codes (UNTDID 1001) the program issues.
inline constexpr const char* TYPE_INVOICE = "380";
inline constexpr const char* TYPE_PARTIAL = "326";     // a deposit (partial) invoice
inline constexpr const char* TYPE_CREDIT_NOTE = "381";  // credit notes and cancellations

struct Party {
  std::string name, name_addition, street, postcode, city, country = "DE";
  std::string vat_id, tax_number;        // seller: at least one; buyer: VAT ID for reverse charge
  std::string contact, phone, email;     // seller contact; buyer e-mail for invoices
  std::string id;                        // the customer number at the seller
};

struct Line {
  std::string id;           // the position number as printed
  std::string name;         // the description (first text block)
  std::string description;  // the long text
  std::string title;        // the title the position stands under (a note on the line)
  std::string unit_code;    // UN/ECE Rec. 20
  double quantity = 0;
  double unit_price = 0;  // net
  double net_amount = 0;  // as printed (rounded)
};

// A document-level charge (surcharge lines) or allowance (the discount).
struct AllowanceCharge {
  bool charge = false;
  double amount = 0;
  double base = 0;     // 0: none given
  double percent = 0;  // 0: none given
  std::string reason;
};

struct Invoice {
  std::string number;
  std::string type_code = TYPE_INVOICE;
  std::string issue_date;     // YYYYMMDD
  std::string delivery_date;  // YYYYMMDD, the date of supply
  std::string preceding_number, preceding_date;  // the invoice a credit note or cancellation corrects
  std::string order_reference;                   // the order number
  std::string buyer_reference;                   // Leitweg-ID or the customer's reference
  std::string currency = "EUR";
  std::vector<std::string> notes;
  Party seller, buyer;

  std::string iban, bic, bank_name;
  std::string payment_terms;  // free text, the cash discount in its prescribed form appended
  std::string due_date;       // YYYYMMDD, optional
  double cash_discount_percent = 0;
  int cash_discount_days = 0;

  bool reverse_charge = false;
  double vat_percent = 0;
  std::vector<Line> lines;
  std::vector<AllowanceCharge> allowances_charges;

  // Totals as the printed document has them.
  double line_total = 0, charge_total = 0, allowance_total = 0;
  double tax_basis = 0, vat_amount = 0, grand_total = 0, prepaid = 0, due = 0;
};

}  // namespace einvoice
