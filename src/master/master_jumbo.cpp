// The component lines of a Jumbo article: 18 lines of article number,
// quantity and supplier; each line shows the article's unit and
// description, and the current supplier follows the line being worked on.
#include <cstring>

#include "master/jumbo_components.h"
#include "master/master_internal.h"
#include "master/record_form.h"
#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

using store::F_AJUMBO;
using store::F_AARTIKEL;

// Keeps the component lines of the Jumbo working record, their display and the current supplier in
// step. Lines count from 0, and small helpers turn a line into its number, quantity and supplier
// slots. A typed number gets the current supplier, is looked up among the articles and is blanked
// again if it is not on file. Inserting and deleting shift the lines inside the working record and
// redraw from the changed line on; nothing here writes to the file. Functions that change lines
// first ask has_lines whether the dictionary provides them.
constexpr int LINES = JUMBO_LINES;
constexpr int UNIT_COL = 28, TEXT_COL = 33, TEXT_WIDTH = 46;

// The lines' fields follow each other in slot order.
static_assert(slots::ajumbo::ARTIKEL18 == slots::ajumbo::ARTIKEL01 + 2 * (LINES - 1) &&
              slots::ajumbo::MENGE18 == slots::ajumbo::MENGE01 + 2 * (LINES - 1) &&
              slots::ajumbo::LIEFERANT18 == slots::ajumbo::LIEFERANT01 + LINES - 1);
int number_slot(int line) { return component_number_slot(line); }
int quantity_slot(int line) { return component_quantity_slot(line); }
// Suppliers form a run of their own, one slot per line, while numbers and quantities advance by
// two.
int supplier_slot_of(int line) { return slots::ajumbo::LIEFERANT01 + line; }

uint8_t* number_of(int line) { return store::field_ptr(F_AJUMBO, number_slot(line)); }
uint8_t* supplier_of(int line) { return store::field_ptr(F_AJUMBO, supplier_slot_of(line)); }

// 0 stands for no row, and write_info then writes nothing.
int row_of(int line) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AJUMBO, number_slot(line));
  return d ? d->row : 0;
}

// The article number alone decides: a quantity or supplier left on the line does not make it
// filled.
bool line_blank(int line) { return store::text_empty(F_AJUMBO, number_slot(line)); }

void write_info(int line, int col, const char* text, int width) {
  int row = row_of(line);
  if (row > 0) show_info(row, col, text, width);
}

void clear_info(int line) {
  write_info(line, UNIT_COL, "", 4);
  write_info(line, TEXT_COL, "", TEXT_WIDTH);
}

// The line's article (its supplier and number) into `article`.
bool read_component(int line, uint8_t* article) {
  if (!number_of(line) || !supplier_of(line)) return false;
  return store::read_by_fields(F_AARTIKEL, 1, {{slots::aartikel::ARTIKELNR, number_of(line)}, {slots::aartikel::LIEFERANT, supplier_of(line)}},
                               article) == 0;
}

// `out` needs width + 1 bytes. Short fields are padded with blanks and control bytes become
// blanks, while codes above 127 pass unchanged because the record bytes are unsigned.
const char* field_text(const uint8_t* record, int slot, char* out, int width) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AARTIKEL, slot);
  std::memset(out, ' ', size_t(width));
  out[width] = 0;
  if (!d) return out;
  for (int i = 0; i < width && i < d->length; ++i) out[i] = char(record[d->offset + i] < ' ' ? ' ' : record[d->offset + i]);
  return out;
}

// Unit and description of the line, or why there are none. False when
// the article is not on file.
bool show_line(int line, bool fill_description) {
  if (line_blank(line)) {
    clear_info(line);
    return true;
  }
  // A number starting with J names another Jumbo, so it is accepted without a lookup among the
  // articles.
  if (number_of(line)[0] == 'J') {
    write_info(line, UNIT_COL, "", 4);
    write_info(line, TEXT_COL, "---> J u m b o !", TEXT_WIDTH);
    return true;
  }
  uint8_t article[store::WORK_RECORD_SIZE];
  if (!read_component(line, article)) {
    write_info(line, UNIT_COL, "", 4);
    write_info(line, TEXT_COL, "Artikel nicht angelegt !", TEXT_WIDTH);
    return false;
  }
  char text[64];
  write_info(line, UNIT_COL, field_text(article, slots::aartikel::EINHEIT, text, 4), 4);
  write_info(line, TEXT_COL, field_text(article, slots::aartikel::TEXT1, text, TEXT_WIDTH), TEXT_WIDTH);
  // Only an empty description is filled, so one already entered is kept. Plain redraws pass false
  // and never touch it.
  if (fill_description && store::text_empty(F_AJUMBO, slots::ajumbo::TEXT)) {
    // A new Jumbo takes the description of its first article.
    const store::FieldDescriptor* d = store::field_descriptor(F_AARTIKEL, slots::aartikel::TEXT1);
    uint8_t* own = store::field_ptr(F_AJUMBO, slots::ajumbo::TEXT);
    int n = store::field_length(F_AJUMBO, slots::ajumbo::TEXT);
    if (d && own) {
      // Blanks first, then the shorter of the two lengths: 30 characters copied into a field of 40
      // leave 10 blanks behind them.
      std::memset(own, ' ', size_t(n));
      std::memcpy(own, article + d->offset, size_t(n < d->length ? n : d->length));
      if (const store::FieldDescriptor* j = store::field_descriptor(F_AJUMBO, slots::ajumbo::TEXT))
        if (placed(*j)) show_field(F_AJUMBO, *j);
    }
  }
  return true;
}

void show_line_fields(int line) {
  for (int slot : {number_slot(line), quantity_slot(line), supplier_slot_of(line)})
    if (const store::FieldDescriptor* d = store::field_descriptor(F_AJUMBO, slot))
      if (placed(*d)) show_field(F_AJUMBO, *d);
}

// The source line keeps its content, so after a shift the caller must empty the line left over.
void move_line(int to, int from) {
  std::memcpy(number_of(to), number_of(from), 15);
  store::set_double(F_AJUMBO, quantity_slot(to), store::get_double(F_AJUMBO, quantity_slot(from)));
  std::memcpy(supplier_of(to), supplier_of(from), 5);
}

// The quantity becomes a stored zero, not blanks. Without a supplier that field is left blank.
void empty_line(int line, const char* supplier) {
  std::memset(number_of(line), ' ', 15);
  store::set_double(F_AJUMBO, quantity_slot(line), 0);
  std::memset(supplier_of(line), ' ', 5);
  if (supplier) std::memcpy(supplier_of(line), supplier, 5);
}

void show_lines_from(int first) {
  for (int line = first; line < LINES; ++line) {
    show_line_fields(line);
    show_line(line, false);
  }
}

// The first number and the last supplier and quantity stand for the whole block; after this test
// the pointers are used without further checks.
bool has_lines() { return number_of(0) && supplier_of(LINES - 1) && store::field_ptr(F_AJUMBO, quantity_slot(LINES - 1)); }

}  // namespace

int component_number_slot(int line) { return slots::ajumbo::ARTIKEL01 + 2 * line; }
int component_quantity_slot(int line) { return slots::ajumbo::MENGE01 + 2 * line; }

// Redraws the fields as well as unit and description; show_all_components redraws only the latter
// two.
void show_component_lines() {
  if (has_lines()) show_lines_from(0);
}

// The counterpart of component_number_left for callers without an Editor: it has no test for a
// change and leaves the Jumbo's description alone. False means the number was refused or the line
// does not exist.
bool take_typed_component(int line) {
  if (line < 0 || line >= LINES || !has_lines()) return false;
  if (line_blank(line)) {
    clear_info(line);
    return true;
  }
  // Number and supplier together form the article's key, so the supplier must be set before
  // show_line reads the article. A Jumbo number leaves the line's supplier as it is.
  if (number_of(line)[0] != 'J') std::memcpy(supplier_of(line), current_supplier(), 5);
  show_line_fields(line);
  if (show_line(line, false)) return true;
  std::memset(number_of(line), ' ', 15);
  show_line_fields(line);
  ui::sound_tone(30, 30);
  brief_pause();
  return false;
}

bool open_component_line(int line) {
  if (line < 0 || line >= LINES || !has_lines() || !line_blank(LINES - 1)) {
    ui::sound_tone(30, 10);
    return false;
  }
  for (int to = LINES - 1; to > line; --to) move_line(to, to - 1);
  empty_line(line, current_supplier());
  show_lines_from(line);
  return true;
}

void remove_component_line(int line) {
  if (line < 0 || line >= LINES || !has_lines()) return;
  for (int to = line; to < LINES - 1; ++to) move_line(to, to + 1);
  empty_line(LINES - 1, nullptr);
  show_lines_from(line);
}

bool is_component_field(int slot) {
  return (slot >= slots::ajumbo::ARTIKEL01 && slot <= slots::ajumbo::MENGE18) ||
         (slot >= slots::ajumbo::LIEFERANT01 && slot <= slots::ajumbo::LIEFERANT18);
}

int component_line(int slot) {
  if (slot >= slots::ajumbo::ARTIKEL01 && slot <= slots::ajumbo::MENGE18)
    return (slot - slots::ajumbo::ARTIKEL01) / 2;
  if (slot >= slots::ajumbo::LIEFERANT01 && slot <= slots::ajumbo::LIEFERANT18)
    return slot - slots::ajumbo::LIEFERANT01;
  return -1;
}

RoleResult component_number_left(Editor& e, int k, bool changed) {
  int line = component_line(e.slot(k));
  if (line < 0 || !has_lines()) return ROLE_GO_ON;
  // Merely passing through a line must not give it the current supplier in place of its own.
  if (!changed) return ROLE_GO_ON;
  if (line_blank(line)) {
    clear_info(line);
    return ROLE_GO_ON;
  }
  if (number_of(line)[0] == 'J') {
    show_line(line, false);
    return ROLE_GO_ON;
  }
  // A number typed now belongs to the supplier that is current.
  std::memcpy(supplier_of(line), current_supplier(), 5);
  show_line_fields(line);
  if (show_line(line, true)) return ROLE_GO_ON;
  // The number is blanked in the record and on screen, but the message beside it stays readable
  // during the pause. ROLE_STAY then asks for the field again.
  std::memset(number_of(line), ' ', 15);
  show_line_fields(line);
  ui::sound_tone(30, 30);
  brief_pause();
  return ROLE_STAY;
}

void show_all_components() {
  if (!has_lines()) return;
  for (int line = 0; line < LINES; ++line) show_line(line, false);
}

// On a filled line its own supplier becomes current, so a number typed over the old one is looked
// up under the same supplier. A blank line changes nothing: coming from a line of supplier A, the
// next number typed is also A's.
void follow_line_supplier(const Editor& e) {
  if (e.file != F_AJUMBO || !has_lines() || e.order.empty()) return;
  int line = component_line(e.slot(e.current));
  if (line < 0 || line_blank(line) || store::text_empty(F_AJUMBO, supplier_slot_of(line))) return;
  if (std::memcmp(supplier_of(line), current_supplier(), 5) != 0) make_current_supplier(supplier_of(line));
}

// Overwrites the supplier of filled lines too, so it suits only a record without components, as
// when check_new_number opens a new one.
void set_component_suppliers_to_current() {
  if (!has_lines()) return;
  for (int line = 0; line < LINES; ++line) std::memcpy(supplier_of(line), current_supplier(), 5);
}

// Lines from the current one move down; refused when the last line holds
// a component, which would be lost.
bool insert_component(Editor& e) {
  // Outside the component fields the line is -1, which open_component_line refuses with a tone.
  int line = component_line(e.slot(e.current));
  if (!open_component_line(line)) return false;
  int k = e.index_of_slot(number_slot(line));
  if (k >= 0) e.current = k;
  return true;
}

bool delete_component(Editor& e) {
  int line = component_line(e.slot(e.current));
  if (line < 0 || !has_lines()) {
    ui::sound_tone(30, 10);
    return false;
  }
  remove_component_line(line);
  // The cursor stays on the same line, which now holds the component that followed the deleted
  // one.
  int k = e.index_of_slot(number_slot(line));
  if (k >= 0) e.current = k;
  return true;
}

int first_component_field(const Editor& e) {
  int k = e.index_of_slot(number_slot(0));
  return k < 0 ? e.current : k;
}

int first_empty_component_field(const Editor& e) {
  for (int line = 0; line < LINES; ++line)
    if (line_blank(line)) {
      int k = e.index_of_slot(number_slot(line));
      return k < 0 ? e.current : k;
    }
  return e.index_of_slot(number_slot(LINES - 1));
}

}  // namespace master
