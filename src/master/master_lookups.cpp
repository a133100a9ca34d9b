// F7 on a field: the lookup its dictionary names (supplier, staff member,
// long text, article, product group, or the file's own records), and the
// F6 window that searches the file by its other keys.
#include <cstring>
#include <vector>

#include "master/master_editor.h"
#include "master/master_internal.h"
#include "master/record_form.h"
#include "master/record_lookup.h"
#include "slots/aartikel.h"
#include "slots/aliefer.h"
#include "slots/apers.h"
#include "slots/langtext.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

using namespace store;

// The values are the lookup codes held in a field's descriptor. Codes 9 to 12 form a range, and
// run_lookup turns them into key slots by arithmetic.
enum Lookup {
  L_COMPONENT = 1, L_SUPPLIER = 2, L_STAFF = 4, L_LONG_TEXT = 5, L_ARTICLE = 6, L_PRODUCT_GROUP = 7, L_OWN_FILE = 8,
  L_KEY_2 = 9, L_KEY_5 = 12,
};

// The chosen record's field `from` of `source` into the edited field.
void take_into_field(const Editor& e, int k, int source, int from) {
  // The value comes from the working record of `source`, so the chosen record must already be
  // loaded there. A field missing on either side leaves the edited one as it was.
  const FieldDescriptor& d = e.at(k);
  uint8_t* to = field_ptr(e.file, d.slot);
  const uint8_t* value = field_ptr(source, from);
  if (!to || !value) return;
  int n = field_storage_size(d.type, d.length);
  int m = field_length(source, from);
  // Blanking the whole field first leaves no tail of an old, longer value; a source wider than the
  // field is cut.
  std::memset(to, ' ', size_t(n));
  std::memcpy(to, value, size_t(n < m ? n : m));
  show_field(e.file, d);
}

void show_slot(int file, int slot) {
  if (const FieldDescriptor* d = field_descriptor(file, slot))
    if (placed(*d)) show_field(file, *d);
}

// The typed value of the field as the start of a list in another file.
void seed(int file, int slot, const uint8_t* value, int n) {
  // Clearing has to come first, since it would wipe the start value as well.
  clear_record(file);
  if (uint8_t* p = field_ptr(file, slot)) std::memcpy(p, value, size_t(n < field_length(file, slot) ? n : field_length(file, slot)));
}

// Expects the staff record to be loaded. A field at column 20 with length 3 gets the name at
// column 24.
void staff_name_beside(const FieldDescriptor& d) {
  const uint8_t* name = field_ptr(F_APERS, slots::apers::NAME);
  if (name) show_info(d.row, d.col + d.length + 1, reinterpret_cast<const char*>(name), 30);
}

void own_file_list(Editor& e, int k) {
  const FieldDescriptor& d = e.at(k);
  // A field that belongs to no key is listed by key 1.
  int key_slot = d.key_slot > 0 ? d.key_slot : 1;
  if (e.mode == MODE_NEW) {
    // Only to look: which numbers are taken.
    uint8_t* p = field_ptr(e.file, d.slot);
    // The list works on the same record as the half-typed new one, so record and before image are
    // copied aside and put back whatever was chosen.
    std::vector<uint8_t> saved(record_of(e.file), record_of(e.file) + WORK_RECORD_SIZE);
    std::vector<uint8_t> before(before_image(e.file), before_image(e.file) + WORK_RECORD_SIZE);
    if (p) std::memset(p, ' ', size_t(d.length));
    show_field(e.file, d);
    browse_records(e.file, key_slot, 0);
    std::memcpy(record_of(e.file), saved.data(), WORK_RECORD_SIZE);
    std::memcpy(before_image(e.file), before.data(), WORK_RECORD_SIZE);
    // The restored record holds the typed value again, so the field is blanked once more for a
    // fresh entry.
    if (p) std::memset(p, ' ', size_t(d.length));
    show_field(e.file, d);
    return;
  }
  if (browse_records(e.file, key_slot, 0) == 0) {
    e.search_key_slot = key_slot;
    record_found(e);
  }
}

}  // namespace

// A list result of 0 means the chosen record stands in that file's working record; only then are
// fields copied from it.
void run_lookup(Editor& e) {
  int k = e.current;
  const FieldDescriptor& d = e.at(k);
  const uint8_t* typed = field_ptr(e.file, d.slot);
  switch (d.lookup) {
    case L_COMPONENT:
      seed(F_AARTIKEL, slots::aartikel::ARTIKELNR, typed, 15);
      if (browse_records(F_AARTIKEL, 1, 0) == 0) {
        take_into_field(e, k, F_AARTIKEL, slots::aartikel::ARTIKELNR);
        // The article's supplier becomes the current one before the role runs, and `true` makes
        // run_role treat the number as changed.
        make_current_supplier(field_ptr(F_AARTIKEL, slots::aartikel::LIEFERANT));
        run_role(e, k, true);
      }
      break;
    case L_SUPPLIER:
      // Unlike the other lists of foreign files, this one runs over key 2 and is not started from
      // the typed value.
      if (browse_records(F_ALIEFER, 2, 0) == 0) take_into_field(e, k, F_ALIEFER, slots::aliefer::NUMMER);
      break;
    case L_STAFF:
      seed(F_APERS, slots::apers::NUMMER, typed, 3);
      if (browse_records(F_APERS, 1, 0) == 0) {
        take_into_field(e, k, F_APERS, slots::apers::NUMMER);
        staff_name_beside(d);
      }
      break;
    case L_LONG_TEXT:
      seed(F_LANGTEXT, slots::langtext::NUMMER, typed, 8);
      if (browse_records(F_LANGTEXT, 1, 0) == 0) take_into_field(e, k, F_LANGTEXT, slots::langtext::NUMMER);
      break;
    case L_ARTICLE:
      seed(F_AARTIKEL, slots::aartikel::ARTIKELNR, typed, 15);
      if (browse_records(F_AARTIKEL, 1, 0) == 0) take_into_field(e, k, F_AARTIKEL, slots::aartikel::ARTIKELNR);
      break;
    case L_PRODUCT_GROUP:
      seed(F_WGRUPPE, slots::wgruppe::WARENGRUPPE, typed, 3);
      if (browse_records(F_WGRUPPE, 1, 0) == 0) {
        // Both values go straight into the article's record, so choosing a group also replaces the
        // article's supplier.
        if (uint8_t* group = field_ptr(F_AARTIKEL, slots::aartikel::WARENGRUPPE))
          std::memcpy(group, field_ptr(F_WGRUPPE, slots::wgruppe::WARENGRUPPE), 3);
        if (uint8_t* supplier = field_ptr(F_AARTIKEL, slots::aartikel::LIEFERANT))
          std::memcpy(supplier, field_ptr(F_WGRUPPE, slots::wgruppe::LIEFERANT), 5);
        show_slot(F_AARTIKEL, slots::aartikel::WARENGRUPPE);
        show_slot(F_AARTIKEL, slots::aartikel::LIEFERANT);
      }
      break;
    case L_OWN_FILE: own_file_list(e, k); break;
    default:
      if (d.lookup >= L_KEY_2 && d.lookup <= L_KEY_5 && e.mode != MODE_NEW && e.mode != MODE_RECORD) {
        // Code 9 gives key slot 2, code 12 gives key slot 5. While a new record is typed or a
        // record is open these codes only sound the tone.
        int key_slot = d.lookup - L_KEY_2 + 2;
        if (lookup_record(e.file, key_slot, d.length) == 0) {
          e.search_key_slot = key_slot;
          record_found(e);
        }
      } else {
        ui::sound_tone(30, 10);
      }
      break;
  }
}

namespace {

// One input line of the search window. The field's data pointer leads into the working record, so
// typing changes that record directly.
struct SearchField {
  int key_slot;
  KeyField field;
};

}  // namespace

bool search_window(Editor& e) {
  const FileDictionary& dict = working_records().dict[e.file];
  std::vector<SearchField> fields;
  // Key 4 is never offered and key 5 only for articles. Each key contributes its first field, and
  // its place in the vector decides its row in the window.
  for (int ks : {1, 2, 3, 5})
    if (ks < 6 && !dict.key_fields[ks].empty() && (ks != 5 || e.file == F_AARTIKEL))
      fields.push_back({ks, dict.key_fields[ks][0]});
  if (fields.empty() || ui::load_window_image(SEARCH_WINDOW_BASE + e.file) != 0) {
    ui::sound_tone(30, 10);
    return false;
  }
  // Typing and browsing overwrite the working record, so both images are saved before it is
  // cleared and restored if the search is given up.
  std::vector<uint8_t> saved(record_of(e.file), record_of(e.file) + WORK_RECORD_SIZE);
  std::vector<uint8_t> before(before_image(e.file), before_image(e.file) + WORK_RECORD_SIZE);
  ui::show_window_image(false, ui::SHADOW_ON);
  clear_record(e.file);
  bool loaded = false;
  size_t i = 0;
  for (;;) {
    const SearchField& f = fields[i];
    field_colours();
    ui::FieldSpec input;
    input.data = f.field.data;
    input.row = int16_t(2 + i);
    input.column = 16;
    input.type = int16_t(f.field.type == FT_UPPER ? FT_UPPER : FT_TEXT);
    input.width = int16_t(f.field.length > 50 ? 50 : f.field.length);
    int r = ui::edit_field(input);
    if (r == ui::EDIT_ESC) break;
    if (r == ui::EDIT_HELP) {
      // The dictionary slot is found by comparing addresses in the working record. File 3 with
      // slot 2 asks for help topic 303.
      int slot = 0;
      for (const FieldDescriptor& d : dict.fields)
        if (field_ptr(e.file, d.slot) == f.field.data) slot = d.slot;
      ui::show_help(uint16_t(e.file * 100 + slot + 1));
    } else if (r == ui::EDIT_F7) {
      int typed = input.entered;
      // With nothing typed in the key 1 field, select_record is used in place of the browse list;
      // otherwise the list starts from the count of characters entered.
      int rc = f.key_slot == 1 && typed == 0 ? select_record(e.file, 1, 0) : browse_records(e.file, f.key_slot, typed);
      if (rc == 0) {
        loaded = true;
        break;
      }
    } else if (r == ui::EDIT_UP) {
      i = i > 0 ? i - 1 : i;
    } else if (r == ui::EDIT_DOWN || r == ui::EDIT_ENTER) {
      // Enter only moves down and stops at the last field; the loop ends with Esc or with a record
      // found through F7.
      i = i + 1 < fields.size() ? i + 1 : i;
    }
  }
  ui::close_window();
  if (!loaded) {
    std::memcpy(record_of(e.file), saved.data(), WORK_RECORD_SIZE);
    std::memcpy(before_image(e.file), before.data(), WORK_RECORD_SIZE);
    return false;
  }
  // `i` still names the field whose list gave the record, so its key becomes the search key.
  e.search_key_slot = fields[i].key_slot;
  record_found(e);
  return true;
}

}  // namespace master
