#include "master/record_lookup.h"

#include <algorithm>
#include <cstring>

#include "master/save_conflicts.h"
#include "platform/cp437.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"
#include "ui/selection_list.h"

namespace master {

namespace {

using namespace store;

// Lookups in a supplier file work within the current supplier.
void scope_to_current_supplier(int file) {
  int slot = supplier_slot(file);
  if (slot >= 0) set_text(file, slot, current_supplier());
}

// A record found is in the working record and its before-image.
int found(int file) {
  take_before_image(file);
  if (file == F_AKUNDEN) set_current_customer(field_ptr(F_AKUNDEN, slots::akunden::NUMMER));
  return 0;
}

int list_result(int file, int rc) {
  if (rc == 0) return found(file);
  return rc;
}

// The list from the key built from the working record: the prefix is its
// first `prefix` bytes; `from_key` starts it at the whole key.
int open_list(int file, int key_slot, int prefix, bool browse, bool from_key, int fallback) {
  int n = build_search_key(file, key_slot);
  if (n == 0) return ERR_BAD_FILE;
  uint8_t key[KEY_BUFFER_SIZE];
  std::memcpy(key, record_access().key_buffer, sizeof key);
  ui::ListRequest r = list_columns(file, key_slot, browse);
  r.prefix = key;
  r.prefix_length = std::clamp(prefix, 0, n);
  if (from_key) {
    r.start = key;
    r.start_length = n;
  }
  r.fallback_prefix_length = fallback;
  // "Suche" shows what was typed, without the supplier in front.
  int skip = std::min(r.key_offset, r.prefix_length);
  r.title = key + skip;
  r.title_length = r.prefix_length - skip;
  return list_result(file, ui::run_selection_list(r));
}

}  // namespace

namespace {
SupplierStatus& supplier_status() {
  static SupplierStatus s;
  return s;
}
}  // namespace

void set_supplier_status(const SupplierStatus& status) { supplier_status() = status; }

const char* current_supplier() {
  return supplier_status().current ? supplier_status().current() : "     ";
}

void make_current_supplier(const uint8_t* number) {
  char n[6] = {};
  std::memcpy(n, number, 5);
  if (supplier_status().make_current) supplier_status().make_current(n);
}

const char* current_customer() { return record_access().current_customer; }

int lookup_record(int file, int key_slot, int prefix_length) {
  scope_to_current_supplier(file);
  int prefix = std::max(prefix_length, 0) + scoped_prefix_growth(file, key_slot);
  if (key_slot == 1) {
    int n = build_search_key(file, 1);
    if (n == 0) return ERR_BAD_FILE;
    int rc = read_equal(key_number(file, 1), record_access().key_buffer, before_image(file));
    if (rc == 0) {
      std::memcpy(record_of(file), before_image(file), WORK_RECORD_SIZE);
      return found(file);
    }
    if (rc != ERR_NOT_FOUND || file != F_AARTIKEL) return rc;
    // An article number the supplier does not have: the supplier's list,
    // at the place where the number would stand.
    return open_list(file, key_slot, prefix, false, true, scoped_prefix_growth(file, key_slot));
  }
  return select_record(file, key_slot, prefix_length);
}

int select_record(int file, int key_slot, int prefix_length) {
  scope_to_current_supplier(file);
  int prefix = std::max(prefix_length, 0) + scoped_prefix_growth(file, key_slot);
  return open_list(file, key_slot, prefix, false, false, 0);
}

int browse_records(int file, int key_slot, int prefix_length) {
  scope_to_current_supplier(file);
  int prefix = std::max(prefix_length, 0) + scoped_prefix_growth(file, key_slot);
  return open_list(file, key_slot, prefix, true, true, 0);
}

int keyword_search(int file, int key_slot, int length) {
  const FileDictionary& d = working_records().dict[file];
  int key_no = key_number(file, key_slot);
  if (!key_no || key_slot < 1 || key_slot > 5 || d.key_fields[key_slot].empty()) return ERR_BAD_FILE;
  const KeyField& field = d.key_fields[key_slot][0];
  uint8_t word[64];
  int n = std::clamp(length, 0, std::min(field.length, int(sizeof word)));
  for (int i = 0; i < n; ++i) word[i] = platform::to_upper_437(field.data[i]);
  while (n > 0 && word[n - 1] == ' ') --n;
  if (n == 0) return ERR_NOT_FOUND;
  // The list itself walks the index from its first key, so the search
  // reads the index once and shows its progress in the list's counter;
  // when no key holds the word, or ESC stops the walk before the first
  // one, it ends without waiting for a key.
  ui::ListRequest r = list_columns(file, key_slot, false);
  r.title = word;
  r.title_length = n;
  r.nothing_found_ends = true;
  return list_result(file, ui::run_keyword_list(r));
}

int store_record(int file, bool entered_as_new) {
  int slot = supplier_slot(file);
  if (slot >= 0 && text_empty(file, slot)) set_text(file, slot, current_supplier());
  int rc = save_working_record(file, interactive_save(entered_as_new));
  if (rc == SAVE_ON_FILE_ALREADY) report_on_file_already();
  if (rc != 0) return rc;
  if (slot >= 0) {
    const uint8_t* supplier = field_ptr(file, slot);
    if (supplier && std::memcmp(supplier, current_supplier(), 5) != 0) make_current_supplier(supplier);
  }
  return 0;
}

int choose_supplier(char* number) {
  int rc = browse_records(F_ALIEFER, 2, 0);
  if (rc != 0) return rc;
  std::memcpy(number, field_ptr(F_ALIEFER, slots::aliefer::NUMMER), 5);
  return 0;
}

void init_record_lookup(int (*customer_search_dialog)()) {
  ui::selection_list_state().customer_search_dialog = customer_search_dialog;
}

}  // namespace master
