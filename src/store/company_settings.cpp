/*
 * Turns fields of the aparams working record into settings for the rest of the program.
 * derive_company_settings fills one shared struct, so it must run again when the record changes,
 * while the currency and decimal comma functions read the record on each call. Without a bound
 * dictionary for aparams the slots are undefined and the defaults result: search mode 0, two
 * decimals, "EUR".
 */
#include "store/company_settings.h"

#include <cstring>
#include <string_view>

#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace store {

namespace {
// Stored 1..8; 0 stays 0, everything else becomes 0-based and at most 7.
int search_mode_from(int16_t stored) {
  if (stored == 0) return 0;
  // Stored 3 gives mode 2, 12 gives 11 and is cut to 7, and -4 gives -5 and is raised to 0.
  int v = stored - 1;
  if (v > 7) v = 7;
  if (v < 0) v = 0;
  return v;
}

bool switch_on(int slot) {
  // Only a capital J in the first byte counts as on; an undefined slot is off.
  const uint8_t* p = field_ptr(F_APARAMS, slot);
  return p && *p == 'J';
}
}  // namespace

CompanySettings& company_settings() {
  static CompanySettings s;
  return s;
}

// This also clears header_form and footer_form, which derive_company_settings leaves alone.
void reset_company_settings() { company_settings() = CompanySettings{}; }

void derive_company_settings() {
  CompanySettings& s = company_settings();
  // Seven bytes are cleared and at most six copied, so the text stays zero-terminated, and is
  // empty when the slot is undefined.
  std::memset(s.order_number_text, 0, sizeof s.order_number_text);
  if (const uint8_t* p = field_ptr(F_APARAMS, slots::aparams::AUFTRAGSNR)) std::memcpy(s.order_number_text, p, 6);
  s.order_search_mode = search_mode_from(get_int16(F_APARAMS, slots::aparams::AUSWAHL2));
  s.invoice_search_mode = search_mode_from(get_int16(F_APARAMS, slots::aparams::AUSWAHL1));
  s.price_decimals = switch_on(slots::aparams::MENGE_3_STELLEN) ? 3 : 2;
  s.invoice_entry_flag = switch_on(slots::aparams::RECHNUNG_SCHALTER) ? 0 : 1;
}

std::string currency_label() {
  // Printable characters only, and no "%": the label goes into formats.
  std::string label;
  // Blanks inside the label are dropped too, and the cast keeps bytes from 0x80 up, which a signed
  // char would make negative.
  for (char c : get_trimmed(F_APARAMS, slots::aparams::WAEHRUNG))
    if (static_cast<unsigned char>(c) > ' ' && c != '%') label += c;
  return label.empty() ? std::string("EUR") : label;
}

bool decimal_comma() { return switch_on(slots::aparams::DEZIMALKOMMA); }

namespace {
// Digits are not word characters, so "5DM" is replaced; the point is one, so "DM." stays.
bool word_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x80 && u <= 0xA5) || u == '.';
}
}  // namespace

std::string currency_in(std::string_view text) {
  std::string label = currency_label();
  std::string out;
  out.reserve(text.size() + 4);
  for (size_t i = 0; i < text.size(); ++i) {
    // A point before the word is let through although word_char counts it: "Std.DM" changes, "ADM"
    // does not.
    bool word = text.substr(i, 2) == "DM" && (i == 0 || !word_char(text[i - 1]) || text[i - 1] == '.') &&
                (i + 2 >= text.size() || !word_char(text[i + 2]));
    if (!word) {
      out += text[i];
      continue;
    }
    out += label;
    // With the label "CHF" one blank may go: "DM  x" becomes "CHF x" at the same width, while "DM
    // x" keeps its only blank and grows by one.
    i += 1;
    // Blanks after the word make room for a longer label.
    for (size_t extra = label.size() > 2 ? label.size() - 2 : 0; extra > 0 && i + 1 < text.size() && text[i + 1] == ' ' &&
                                                                 i + 2 < text.size() && text[i + 2] == ' ';
         --extra)
      ++i;
  }
  return out;
}


}  // namespace store
