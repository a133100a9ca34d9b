// What a field does when it is left, by its role code: salutations, a
// customer's name, the staff member of a maintenance contract, the labour
// minute rate, the kind of an invoice, and (elsewhere) prices and Jumbo
// components.
#include <cstdio>
#include <cstring>
#include <string>

#include "master/article_prices.h"
#include "master/master_internal.h"
#include "master/record_form.h"
#include "platform/cp437.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

using namespace store;

// The values are the role codes in the field descriptors; a code not handled in run_role does
// nothing.
enum Role {
  R_COMPONENT = 2, R_COMPONENTS_SHOWN = 3, R_SALUTATION = 4, R_CUSTOMER_NAME = 5, R_PRICES = 6, R_LIST_PRICE = 7,
  R_SHORT_SALUTATION = 8, R_PRICE_TABLE = 11, R_STAFF = 13, R_STAFF_2 = 14, R_LINE_SUPPLIER = 15, R_LABOUR_RATE = 16,
  R_INVOICE_KIND = 17,
};

// Salutation and the ending of the letter salutation "Sehr geehrte...".
struct Salutation {
  const char* salutation;
  const char* letter_ending;
};

// Indexed by code minus 1. The ending is joined without a space of its own: "r Herr" gives "Sehr
// geehrter Herr", " Frau" gives "Sehr geehrte Frau".
const Salutation SALUTATIONS[6] = {
    {"Herrn", "r Herr"}, {"Frau", " Frau"},       {"Frl.", "s Frl."},
    {"Firma", " Damen und Herren"}, {"Familie", " Familie"}, {"Eheleute", " Eheleute"},
};

void show_slot(int file, int slot) {
  if (const FieldDescriptor* d = field_descriptor(file, slot))
    if (placed(*d)) show_field(file, *d);
}

// Salutation and letter salutation (slots 2 and 3) from the code in the
// field; other codes leave both as they are.
void fill_salutation(int file, int slot) {
  int code = get_int16(file, slot);
  // The range is checked before the table is indexed. Code 4 gives "Firma" and "Sehr geehrte Damen
  // und Herren".
  if (code < 1 || code > 6) return;
  const Salutation& s = SALUTATIONS[code - 1];
  set_text(file, 2, s.salutation);
  set_text(file, 3, std::string("Sehr geehrte") + s.letter_ending);
  show_slot(file, 2);
  show_slot(file, 3);
}

// A 30-character salutation field in which 1-4 was typed gets the word.
void short_salutation(int file, int slot) {
  static const char* const WORDS[4] = {"Herrn", "Frau", "Frl.", "Firma"};
  std::string t = get_trimmed(file, slot);
  size_t lead = t.find_first_not_of(' ');
  if (lead != std::string::npos) t = t.substr(lead);
  // Only a single digit after leading blanks is replaced, so "  3" becomes "Frl." while "12"
  // stays. The word put in no longer matches, and leaving the field again changes nothing.
  if (t.size() != 1 || t[0] < '1' || t[0] > '4') return;
  set_text(file, slot, WORDS[t[0] - '1']);
  show_slot(file, slot);
}

// Reads a record of `file` by its primary key field `key_slot` set to
// `value`, into `out`.
bool read_by_number(int file, int key_field_slot, const uint8_t* value, int n, uint8_t* out) {
  // The key is built from a blank image holding just the number, so the working record of `file`
  // is not used for it. `out` must hold WORK_RECORD_SIZE bytes; a missing index or field counts as
  // not found.
  int key_no = key_number(file, 1);
  const FieldDescriptor* d = field_descriptor(file, key_field_slot);
  if (!key_no || !d) return false;
  uint8_t image[WORK_RECORD_SIZE];
  std::memset(image, ' ', sizeof image);
  std::memcpy(image + d->offset, value, size_t(n));
  uint8_t key[KEY_BUFFER_SIZE] = {};
  (void)build_key(key_no, image, key);
  return read_equal(key_no, key, out) == 0;
}

// The customer number in slot 2 brings the customer's name into slot 3.
void customer_name(int file) {
  const uint8_t* number = field_ptr(file, 2);
  uint8_t* name = field_ptr(file, 3);
  const FieldDescriptor* n = field_descriptor(F_AKUNDEN, 5);
  // A blank number is accepted silently and leaves the name as it is.
  if (!number || !name || !n || field_blank(file, 2)) return;
  uint8_t customer[WORK_RECORD_SIZE];
  // An unknown number sounds a tone, and the name already in slot 3 stays.
  if (!read_by_number(F_AKUNDEN, 0, number, 5, customer)) {
    ui::sound_tone(30, 30);
    return;
  }
  int width = field_length(file, 3);
  // Blanks first, then at most the shorter of the two widths, so no rest of a longer name remains.
  std::memset(name, ' ', size_t(width));
  std::memcpy(name, customer + n->offset, size_t(width < n->length ? width : n->length));
  show_slot(file, 3);
}

// Shows the number and name on row 23 without changing the record.
void staff_member(int file, int slot) {
  const uint8_t* number = field_ptr(file, slot);
  const FieldDescriptor* name = field_descriptor(F_APERS, 1);
  if (!number) return;
  char shown[4] = {};
  std::memcpy(shown, number, 3);
  uint8_t staff[WORK_RECORD_SIZE];
  // If the dictionary has no name field the read is skipped, `found` is false, and `name` is not
  // used further down.
  bool found = name && read_by_number(F_APERS, 0, number, 3, staff);
  show_info(23, 51, shown, 3);
  if (!found) {
    show_info(23, 55, "unbekannt", 24);
    return;
  }
  char text[25] = {};
  // The text is filled to 24 characters with blanks so that it covers a longer name shown before;
  // control characters also become blanks.
  for (int i = 0; i < 24; ++i) text[i] = char(i < name->length && staff[name->offset + i] >= ' ' ? staff[name->offset + i] : ' ');
  show_info(23, 55, text, 24);
}

// Slots 15 and 16 are percentages added to the rate: 0.80 with 60 and 40 shows 1.60. The result is
// only displayed; article_price_role multiplies the minutes by slot 14 alone.
void labour_rate() {
  double rate = get_double(F_APARAMS, 14);
  double all = round_cents(rate + (get_double(F_APARAMS, 15) + get_double(F_APARAMS, 16)) * rate * 0.01);
  char text[16];
  format_number(text, sizeof text, all, 6, 2);
  show_info(11, 65, text, 6);
}

// The first character of slot 20 decides the text beside the field.
void invoice_kind(int file) {
  const uint8_t* kind = field_ptr(file, 20);
  if (!kind) return;
  const char* text = "";
  switch (kind[0]) {
    case 'A': text = "Rechnung aus Auftrag"; break;
    case 'R': text = "Reparaturrechnung"; break;
    case 'S': text = "Storno"; break;
    case 'L': text = "Lieferrechnung"; break;
    case 'W': text = "Wartungsrechnung"; break;
    case 'K': text = "A-Konto-Rechnung"; break;
    default: break;
  }
  show_info(16, 55, text, 20);
}

}  // namespace

// `changed` matters only to the component and price roles; the others act whenever they are run.
// The component, price and list price roles return their own result, all others ROLE_GO_ON.
RoleResult run_role(Editor& e, int k, bool changed) {
  const FieldDescriptor& d = e.at(k);
  switch (d.role) {
    // Outside editing a component field does nothing when it is left.
    case R_COMPONENT: return e.editing ? component_number_left(e, k, changed) : ROLE_GO_ON;
    case R_COMPONENTS_SHOWN: show_all_components(); break;
    case R_SALUTATION: fill_salutation(e.file, d.slot); break;
    case R_CUSTOMER_NAME: customer_name(e.file); break;
    case R_PRICES: return article_price_role(e, k, changed);
    case R_LIST_PRICE: return list_price_role(e);
    case R_SHORT_SALUTATION: short_salutation(e.file, d.slot); break;
    case R_PRICE_TABLE: if (e.file == F_AARTIKEL) show_stored_price_table(); break;
    case R_STAFF: case R_STAFF_2: staff_member(e.file, d.slot); break;
    case R_LINE_SUPPLIER: follow_line_supplier(e); break;
    case R_LABOUR_RATE: labour_rate(); break;
    case R_INVOICE_KIND: invoice_kind(e.file); break;
    default: break;
  }
  return ROLE_GO_ON;
}

// Runs only the roles that show something beside the fields. Those that fill in salutations, names
// or prices are left out, so displaying a record does not recalculate its values.
void run_display_roles(Editor& e) {
  // Several fields may carry the price table role, but the table is drawn once.
  bool prices_shown = false;
  for (int k = 0; k <= e.last(); ++k) {
    const FieldDescriptor& d = e.at(k);
    switch (d.role) {
      case R_COMPONENTS_SHOWN: show_all_components(); break;
      case R_PRICE_TABLE:
        if (e.file == F_AARTIKEL && !prices_shown) show_stored_price_table();
        prices_shown = true;
        break;
      case R_STAFF: case R_STAFF_2: staff_member(e.file, d.slot); break;
      case R_LABOUR_RATE: labour_rate(); break;
      case R_INVOICE_KIND: invoice_kind(e.file); break;
      default: break;
    }
  }
}

}  // namespace master
