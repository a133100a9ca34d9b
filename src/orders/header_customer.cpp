/*
 * Reads customers from akunden and copies their name and address into the order header. The
 * working record of akunden links the steps: a read fills it, and take_customer_into_header copies
 * from it without checking that a customer is there. The caller must therefore have read one
 * successfully.
 */
#include "orders/header_customer.h"

#include <cstring>
#include <string>

#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/field_keys.h"
#include "store/record_access.h"
#include "tools/customer_lookup.h"
#include "ui/messages.h"

namespace orders {

namespace {

// Takes all `width` bytes, so the field needs no closing NUL but must be at least that wide. Only
// blanks and NULs at the end are dropped; a blank field gives an empty string.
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
  // First name "Eva" and name "Muster" give "Eva Muster"; a blank first name leaves "Muster"
  // without a leading blank.
  if (salutation[0] != 'A' && !first.empty()) owner = first + " " + owner;
  calc::fill_text(site_name, sizeof site_name, owner);  // cut to the field
}

int read_customer(const char* number) {
  store::clear_record(store::F_AKUNDEN);
  store::set_text(store::F_AKUNDEN, slots::akunden::NUMMER, std::string_view(number, 5));
  int rc = tools::find_customer();
  if (rc != 0) {
    // Whatever the search did to the working record, only the number is left in it after a
    // failure.
    store::clear_record(store::F_AKUNDEN);
    store::set_text(store::F_AKUNDEN, slots::akunden::NUMMER, std::string_view(number, 5));
  }
  return rc;
}

void take_customer_into_header(calc::OrderHeader& h, bool derive_site) {
  namespace K = slots::akunden;
  copy_field(h.customer_number, sizeof h.customer_number, K::NUMMER);
  copy_field(h.salutation, sizeof h.salutation, K::ANREDE);
  copy_field(h.first_name, sizeof h.first_name, K::VORNAME);
  // The order fixes the meaning of address_lines: entry 0 is the name, which the site owner below
  // is made from.
  const int address[4] = {K::NAME, K::ZUSATZ, K::STRASSE, K::ORT};
  for (int i = 0; i < 4; ++i) copy_field(h.address_lines[i], sizeof h.address_lines[i], address[i]);
  if (derive_site) {
    // Works on the header fields just copied, so it has to follow them. site_lines[0] is not
    // touched.
    derive_site_owner(h.site_name, h.salutation, h.first_name, h.address_lines[0]);
    // Lines of 41 characters: the last one stays a blank.
    calc::fill_text(h.site_lines[1], sizeof h.site_lines[1], store::get_trimmed(store::F_AKUNDEN, K::STRASSE));
    calc::fill_text(h.site_lines[2], sizeof h.site_lines[2], store::get_trimmed(store::F_AKUNDEN, K::ORT));
  }
  h.changed = true;
}

void take_typed_customer(calc::OrderHeader& h, const char* former5) {
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  // Read into a buffer of its own, so that a number that cannot be read leaves the working record
  // as it was.
  int rc = store::read_by_fields(store::F_AKUNDEN, 1, {{slots::akunden::NUMMER, h.customer_number, 5}}, rec);
  if (rc != 0) {
    std::memcpy(h.customer_number, former5, 5);
    ui::sound_tone(50, 10);
    (void)ui::show_error_text("Kunde nicht vorhanden !");
    return;
  }
  std::memcpy(store::record_of(store::F_AKUNDEN), rec, store::WORK_RECORD_SIZE);
  take_customer_into_header(h, false);
}

}  // namespace orders
