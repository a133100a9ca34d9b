#pragma once
// Settings the whole program takes from the company parameter record
// (aparams). Derived at start-up and again after the parameters or text
// assignments were edited.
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

}  // namespace store
