#include "store/company_settings.h"

#include <cstring>

#include "store/dictionary.h"
#include "store/file_table.h"

namespace store {

namespace {
// aparams field slots read here
constexpr int P_NEXT_ORDER_NO = 8;
constexpr int P_INVOICE_SEARCH_MODE = 35;
constexpr int P_ORDER_SEARCH_MODE = 36;
constexpr int P_QUANTITY_3_DECIMALS = 39;
constexpr int P_INVOICE_ENTRY_SWITCH = 40;

// Stored 1..8; 0 stays 0, everything else becomes 0-based and at most 7.
int search_mode_from(int16_t stored) {
  if (stored == 0) return 0;
  int v = stored - 1;
  if (v > 7) v = 7;
  if (v < 0) v = 0;
  return v;
}

bool switch_on(int slot) {
  const uint8_t* p = field_ptr(F_APARAMS, slot);
  return p && *p == 'J';
}
}  // namespace

CompanySettings& company_settings() {
  static CompanySettings s;
  return s;
}

void reset_company_settings() { company_settings() = CompanySettings{}; }

void derive_company_settings() {
  CompanySettings& s = company_settings();
  std::memset(s.order_number_text, 0, sizeof s.order_number_text);
  if (const uint8_t* p = field_ptr(F_APARAMS, P_NEXT_ORDER_NO)) std::memcpy(s.order_number_text, p, 6);
  s.order_search_mode = search_mode_from(get_int16(F_APARAMS, P_ORDER_SEARCH_MODE));
  s.invoice_search_mode = search_mode_from(get_int16(F_APARAMS, P_INVOICE_SEARCH_MODE));
  s.price_decimals = switch_on(P_QUANTITY_3_DECIMALS) ? 3 : 2;
  s.invoice_entry_flag = switch_on(P_INVOICE_ENTRY_SWITCH) ? 0 : 1;
}

}  // namespace store
