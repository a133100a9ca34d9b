// The record editor's loop: one field at a time from the dictionary, the
// search state over the key fields and the edit state over the record.
#include "master/master_editor.h"

#include <cstring>
#include <vector>

#include "master/master_internal.h"
#include "master/record_form.h"
#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

using namespace store;

// The descriptors the editor visits: those placed on the form.
void collect_fields(Editor& e) {
  const FileDictionary& d = working_records().dict[e.file];
  for (size_t i = 0; i < d.fields.size(); ++i)
    if (placed(d.fields[i])) e.order.push_back(int(i));
  int start = e.index_of_slot(d.header.start_slot);
  if (start < 0) start = 0;
  // The edit state never goes back onto the primary key.
  while (start < e.last() && e.at(start).key_slot == 1) ++start;
  e.start = start;
}

// What the user changed in a field: the value typed, or any byte.
struct FieldBefore {
  uint8_t bytes[WORK_RECORD_SIZE];
  int size = 0;
  void take(int file, const FieldDescriptor& d) {
    size = field_storage_size(d.type, d.length);
    if (const uint8_t* p = field_ptr(file, d.slot)) std::memcpy(bytes, p, size_t(size));
  }
  bool differs(int file, const FieldDescriptor& d) const {
    const uint8_t* p = field_ptr(file, d.slot);
    return p && std::memcmp(bytes, p, size_t(size)) != 0;
  }
};

// What a tool behind F9, Shift+F7 or Shift+F8 may read into this file's
// working record is undone: the editor's record stays as it was.
struct RecordGuard {
  int file;
  std::vector<uint8_t> record, before;
  explicit RecordGuard(int f)
      : file(f), record(record_of(f), record_of(f) + WORK_RECORD_SIZE),
        before(before_image(f), before_image(f) + WORK_RECORD_SIZE) {}
  void restore(const FieldDescriptor* keep_field) {
    std::vector<uint8_t> typed;
    uint8_t* p = keep_field ? field_ptr(file, keep_field->slot) : nullptr;
    int n = keep_field ? field_storage_size(keep_field->type, keep_field->length) : 0;
    if (p) typed.assign(p, p + n);
    std::memcpy(record_of(file), record.data(), WORK_RECORD_SIZE);
    std::memcpy(before_image(file), before.data(), WORK_RECORD_SIZE);
    if (p) std::memcpy(p, typed.data(), size_t(n));
  }
};

void special_functions(Editor& e) {
  RecordGuard guard(e.file);
  if (ui::global_functions().special_functions) ui::global_functions().special_functions();
  guard.restore(nullptr);
}

void go_to(Editor& e, int k) {
  e.current = k;
  follow_line_supplier(e);
}

// The supplier scope of a key slot (articles, product groups, discount
// groups): stepping to the next record stays within it.
bool same_scope(int file, int key_slot, const uint8_t* a, const uint8_t* b) {
  int n = scoped_prefix_growth(file, key_slot);
  return file == F_WARTUNG || n == 0 || std::memcmp(a, b, size_t(n)) == 0;
}

// Ctrl+PgDn / Ctrl+PgUp: the next or previous record in the order of the
// last search. False at the end.
bool step_record(Editor& e, bool down) {
  int key_no = key_number(e.file, e.search_key_slot);
  if (!key_no) return false;
  // From the record's own entry: on a key with duplicates the records of
  // one value follow each other, and a key built from the record alone
  // would stand for all of them.
  uint8_t record[WORK_RECORD_SIZE];
  if (read_by_primary_key(e.file, record_of(e.file), record) != 0) return false;
  if ((down ? read_next(key_no, record) : read_previous(key_no, record)) != 0) return false;
  uint8_t key[KEY_BUFFER_SIZE] = {}, found[KEY_BUFFER_SIZE] = {};
  (void)build_key(key_no, record_of(e.file), key);
  (void)build_key(key_no, record, found);
  if (!same_scope(e.file, e.search_key_slot, key, found)) return false;
  if (read_by_primary_key(e.file, record, before_image(e.file)) != 0) return false;
  std::memcpy(record_of(e.file), before_image(e.file), WORK_RECORD_SIZE);
  return true;
}

}  // namespace

void restart_search(Editor& e) {
  clear_record(e.file);
  take_before_image(e.file);
  e.editing = false;
  e.new_record = false;
  show_form(e);
  show_form_record(e.file);
  e.current = e.mode == MODE_NEW ? primary_key_field(e) : first_key_field(e);
}

void record_found(Editor& e) {
  show_form_record(e.file);
  run_display_roles(e);
  if (e.file == F_AARTIKEL && !text_empty(F_AARTIKEL, slots::aartikel::LIEFERANT))
    make_current_supplier(field_ptr(F_AARTIKEL, slots::aartikel::LIEFERANT));
  e.editing = true;
  e.new_record = false;
  show_state_legend(e);
  go_to(e, e.start);
  if (e.mode != MODE_DELETE) return;
  run_role(e, e.current, false);
  int rc = delete_master_record(e.file, e.text_file);
  if (rc == 0 || rc == 1) {
    restart_search(e);
    return;
  }
  // Nothing was deleted: the record stays on screen, and Enter on its key
  // tries again.
  e.editing = false;
  show_form(e);
  show_form_record(e.file);
  e.current = first_key_field(e);
}

namespace {

// Mode 0 on the primary key: a number on file is shown and refused, a new
// one opens the edit state.
void check_new_number(Editor& e) {
  int slot = supplier_slot(e.file);
  if (slot >= 0) set_text(e.file, slot, current_supplier());
  if (field_blank(e.file, e.slot(e.current))) {
    ui::sound_tone(30, 10);
    return;
  }
  if (build_search_key(e.file, 1) == 0) return;
  uint8_t existing[WORK_RECORD_SIZE];
  int rc = read_equal(key_number(e.file, 1), record_access().key_buffer, existing);
  if (rc == 0) {
    std::memcpy(record_of(e.file), existing, WORK_RECORD_SIZE);
    show_form_record(e.file);
    brief_pause();
    ui::sound_tone(100, 50);
    restart_search(e);
    return;
  }
  if (rc != ERR_NOT_FOUND) {
    ui::report_file_error(e.file);
    restart_search(e);
    return;
  }
  // A new record: what follows the key starts empty.
  take_before_image(e.file);
  int after = e.current + 1 <= e.last() ? e.slot(e.current + 1) : -1;
  if (after >= 0) clear_form_fields(after, e.file);
  if (slot >= 0)
    if (const FieldDescriptor* s = field_descriptor(e.file, slot))
      if (placed(*s)) show_field(e.file, *s);
  if (e.file == F_AJUMBO) set_component_suppliers_to_current();
  e.editing = true;
  e.new_record = true;
  show_state_legend(e);
  go_to(e, e.start);
}

void search_lookup(Editor& e, int typed) {
  const FieldDescriptor& d = e.at(e.current);
  int rc = field_blank(e.file, d.slot) && typed == 0 ? select_record(e.file, d.key_slot, 0)
                                                    : lookup_record(e.file, d.key_slot, typed);
  e.search_key_slot = d.key_slot;
  e.search_length = typed;
  if (rc == 0) {
    record_found(e);
    return;
  }
  if (rc != ERR_NOT_FOUND && rc != -1) ui::report_file_error(e.file);
  else ui::sound_tone(30, 10);
  restart_search(e);
}

void search_key(Editor& e, int r, int typed) {
  const FieldDescriptor& d = e.at(e.current);
  switch (r) {
    case ui::EDIT_ESC: e.done = true; return;
    case ui::EDIT_HELP: ui::show_help(uint16_t(e.file * 100 + d.slot + 1)); return;
    case ui::EDIT_F9: special_functions(e); return;
    case ui::EDIT_F7: run_lookup(e); return;
    case ui::EDIT_F6:
      if (e.mode == MODE_NEW && e.file <= F_AJUMBO) search_window(e);
      else ui::sound_tone(30, 10);
      return;
    case ui::EDIT_F8:
      if (e.mode != MODE_NEW && d.key_slot > 0) {
        int rc = keyword_search(e.file, d.key_slot, typed > 0 ? typed : d.length);
        e.search_key_slot = d.key_slot;
        if (rc == 0) record_found(e);
        else restart_search(e);
      } else {
        ui::sound_tone(30, 10);
      }
      return;
    case ui::EDIT_UP:
      if (e.mode != MODE_NEW) e.current = previous_key_field(e, e.current);
      return;
    case ui::EDIT_DOWN:
    case ui::EDIT_ENTER:
      if (e.mode == MODE_NEW) {
        check_new_number(e);
      } else if (d.key_slot > 0 && (r == ui::EDIT_ENTER || typed > 0)) {
        search_lookup(e, typed);
      } else {
        e.current = next_key_field(e, e.current);
      }
      return;
    default: return;
  }
}

void end_edit_state(Editor& e) {
  if (e.mode == MODE_RECORD) e.done = true;
  else restart_search(e);
}

void save(Editor& e) {
  if (store_record(e.file, e.new_record) != 0) return;  // shown; the record stays for another try
  end_edit_state(e);
}

void edit_key(Editor& e, int r) {
  const FieldDescriptor& d = e.at(e.current);
  bool jumbo = e.file == F_AJUMBO;
  switch (r) {
    case ui::EDIT_DOWN: case ui::EDIT_ENTER: go_to(e, next_field(e, e.current)); return;
    case ui::EDIT_UP: go_to(e, previous_field(e, e.current)); return;
    case ui::EDIT_PGDN: go_to(e, next_page_field(e, e.current)); return;
    case ui::EDIT_PGUP: go_to(e, previous_page_field(e, e.current)); return;
    case ui::EDIT_HOME: go_to(e, jumbo ? first_component_field(e) : page_first_field(e, e.current)); return;
    case ui::EDIT_END: go_to(e, jumbo ? first_empty_component_field(e) : page_last_field(e, e.current)); return;
    case ui::EDIT_F1: save(e); return;
    case ui::EDIT_CTRL_PGDN:
    case ui::EDIT_CTRL_PGUP:
      if (e.mode != MODE_CHANGE) {
        ui::sound_tone(30, 10);
        return;
      }
      if (store_record(e.file) != 0) return;
      if (step_record(e, r == ui::EDIT_CTRL_PGDN)) {
        record_found(e);
      } else {
        ui::sound_tone(100, 10);
        take_before_image(e.file);
      }
      return;
    case ui::EDIT_ESC:
      if (ui::ask_yes_no("Wirklich beenden (J/N) ?", 'N') != 'J') return;
      if (e.new_record && e.file == F_AARTIKEL) delete_additional_text(e.file);
      end_edit_state(e);
      return;
    case ui::EDIT_F5: edit_long_text(e); return;
    case ui::EDIT_F4:
      if (jumbo) insert_component(e);
      else edit_additional_text(e);
      return;
    case ui::EDIT_F3:
      if (jumbo) delete_component(e);
      else ui::sound_tone(30, 10);
      return;
    case ui::EDIT_F6:
      if (e.mode == MODE_NEW && e.file <= F_AJUMBO) search_window(e);
      else ui::sound_tone(30, 10);
      return;
    case ui::EDIT_F7:
      if (d.lookup) run_lookup(e);
      else ui::sound_tone(30, 10);
      return;
    case ui::EDIT_F9: special_functions(e); return;
    case ui::EDIT_HELP: ui::show_help(uint16_t(e.file * 100 + d.slot + 1)); return;
    default: return;
  }
}

}  // namespace

void edit_master_file(int file, int long_text_file, int mode) {
  if (file < 0 || file >= FILE_COUNT || !working_records().dict[file].loaded) return;
  Editor e;
  e.file = file;
  e.long_text_file = long_text_file;
  e.text_file = additional_text_file_of(file);
  e.mode = mode;
  collect_fields(e);
  if (e.order.empty()) {
    ui::sound_tone(30, 10);
    return;
  }
  char entry_supplier[6];
  std::memcpy(entry_supplier, current_supplier(), sizeof entry_supplier);
  ui::save_cursor_position();
  ui::save_attribute();
  ui::save_page(0);
  if (mode == MODE_RECORD) {
    show_form(e);
    e.editing = true;
    record_found(e);
    // The caller's record is new unless it is on file: a new one is never
    // merged into one stored meanwhile under its number.
    uint8_t on_file[WORK_RECORD_SIZE];
    e.new_record = read_by_primary_key(file, record_of(file), on_file) == ERR_NOT_FOUND;
  } else {
    restart_search(e);
  }
  while (!e.done) {
    const FieldDescriptor& d = e.at(e.current);
    show_page_of(e, e.current);
    FieldBefore before;
    before.take(file, d);
    RecordGuard guard(file);
    ui::FieldSpec input = field_spec(file, d);
    field_colours();
    int r = ui::edit_field(input);
    if (r == ui::EDIT_LEFT_BY_GLOBAL) {
      // Shift+F7 or Shift+F8 ran a tool; the typed value stays.
      guard.restore(&d);
      continue;
    }
    bool changed = input.changed || before.differs(file, d);
    if (d.role > 1 && r != ui::EDIT_F1 && run_role(e, e.current, changed) == ROLE_STAY) continue;
    if (e.editing) edit_key(e, r);
    else search_key(e, r, input.entered);
  }
  ui::show_page(0);
  ui::select_output_page(0);
  ui::restore_page(0);
  // The Jumbo editor gives back the supplier it found; the status line
  // shows the one that is current now, also over the restored screen.
  if (file != F_AJUMBO) std::memcpy(entry_supplier, current_supplier(), 5);
  make_current_supplier(reinterpret_cast<const uint8_t*>(entry_supplier));
  ui::restore_attribute();
  ui::restore_cursor_position();
}

}  // namespace master
