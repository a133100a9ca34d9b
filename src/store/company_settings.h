#pragma once
// Settings the whole program takes from the company parameter record
// (aparams). Derived at start-up and again after the parameters or text
// assignments were edited.
#include <string>
#include <string_view>

namespace store {

struct CompanySettings {
  char order_number_text[7] = {};  // next order number as the printouts show it
  int order_search_mode = 0;       // default article search modes 0..7 of the
  int invoice_search_mode = 0;     // order and invoice entry
  int price_decimals = 2;          // 3 when quantities/prices show three decimals
  int invoice_entry_flag = 1;      // 0 when the invoice entry switch is "J"
  bool header_form = false;        // ZABKOPF.FOR present
  bool footer_form = false;        // ZABFUSS.FOR present
};

CompanySettings& company_settings();
void reset_company_settings();

// Reads the parameter slots from the working record of aparams.
void derive_company_settings();

// The currency label that amounts on screens and documents carry, from
// the working record of aparams: what the company entered, "EUR" when it
// is blank (companies from before the parameter existed, and none ever
// keeps amounts in another currency without saying so).
std::string currency_label();
// Whether printed documents show amounts with a decimal comma: only when
// the company switched it on ("J"; a new company starts with it), so a
// company from before the switch existed prints as it always did.
bool decimal_comma();
// A text (or printf format) with the word "DM" shown as the currency
// label; a longer label takes the blank after the word when two follow,
// so the columns after it stay.
std::string currency_in(std::string_view text);

}  // namespace store
