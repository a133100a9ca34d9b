#include "orders/header_customer.h"

#include <cstring>
#include <string>

#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace orders {

namespace {

std::string trimmed(const char* text, size_t width) {
  std::string s(text, width);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

void copy_field(char* dst, size_t width, int slot) {
  calc::fill_text(dst, width, store::get_text(store::F_AKUNDEN, slot));
}

}  // namespace

void derive_site_owner(char (&site_name)[40], const char* salutation, const char* first_name, const char* name) {
  std::string owner = trimmed(name, 40);
  const std::string first = trimmed(first_name, 20);
  if (salutation[0] != 'A' && !first.empty()) owner = first + " " + owner;
  calc::fill_text(site_name, sizeof site_name, owner);  // cut to the field
}

void take_customer_into_header(calc::OrderHeader& h, bool derive_site) {
  namespace K = slots::akunden;
  copy_field(h.customer_number, sizeof h.customer_number, K::NUMMER);
  copy_field(h.salutation, sizeof h.salutation, K::ANREDE);
  copy_field(h.first_name, sizeof h.first_name, K::VORNAME);
  const int address[4] = {K::NAME, K::ZUSATZ, K::STRASSE, K::ORT};
  for (int i = 0; i < 4; ++i) copy_field(h.address_lines[i], sizeof h.address_lines[i], address[i]);
  if (derive_site) {
    derive_site_owner(h.site_name, h.salutation, h.first_name, h.address_lines[0]);
    // Lines of 41 characters: the last one stays a blank.
    calc::fill_text(h.site_lines[1], sizeof h.site_lines[1], store::get_trimmed(store::F_AKUNDEN, K::STRASSE));
    calc::fill_text(h.site_lines[2], sizeof h.site_lines[2], store::get_trimmed(store::F_AKUNDEN, K::ORT));
  }
  h.changed = true;
}

}  // namespace orders
