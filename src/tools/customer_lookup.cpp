/*
 * Finds a customer from what was typed into the working record and makes it the current customer.
 * A customer number is read by its exact key; other fields are searched by prefix, with a
 * selection list when several records match. Both ways end in take_customer, and a prefix search
 * that fails or is abandoned puts the working record back as it was.
 */
#include "tools/customer_lookup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/prefix_scan.h"
#include "tools/tools_state.h"
#include "ui/selection_list.h"

namespace tools {

namespace {

using store::F_AKUNDEN;

// Call this only once the working record holds the customer found, because the number is taken
// from there.
void take_customer() {
  store::take_before_image(F_AKUNDEN);
  store::set_current_customer(store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER));
}

}  // namespace

int key_slot_of_field(int file, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(file, slot);
  if (!d) return 0;
  // The key slot whose key starts with the field's bytes: probed with a
  // record that holds only the field, so the layout decides, not a table.
  std::vector<uint8_t> probe(store::WORK_RECORD_SIZE, ' ');
  int n = std::min<int>(d->length, 8);
  // The bytes 1, 2, 3 and so on differ from each other and from the blanks around them, so a key
  // that starts with another field doesn't match.
  for (int i = 0; i < n; ++i) probe[size_t(d->offset + i)] = uint8_t(1 + i);
  for (int k = 1; k <= 5; ++k) {
    int key_no = store::key_number(file, k);
    if (key_no == 0) continue;
    uint8_t key[128];
    int len = store::build_key(key_no, probe.data(), key);
    if (len >= n && std::memcmp(key, &probe[size_t(d->offset)], size_t(n)) == 0) return k;
  }
  return 0;
}

int find_customer() {
  int key_no = store::key_number(F_AKUNDEN, 1);
  if (key_no == 0) return store::ERR_BAD_FILE;
  // The key is built before the read, which overwrites the record it comes from.
  uint8_t key[128];
  (void)store::build_key(key_no, store::record_of(F_AKUNDEN), key);
  int e = store::read_equal(key_no, key, store::record_of(F_AKUNDEN));
  if (e == 0) take_customer();
  return e;
}

int lookup_customer(int key_slot, int field_slot, int length) {
  // An empty number isn't looked up exactly but goes on to the prefix search.
  if (key_slot == 1 && length > 0) return find_customer();
  uint8_t* field = store::field_ptr(F_AKUNDEN, field_slot);
  if (store::key_number(F_AKUNDEN, key_slot) == 0 || !field) return store::ERR_BAD_FILE;
  length = std::clamp(length, 0, store::field_length(F_AKUNDEN, field_slot));
  // Copied because the scan reads records over the field it points to.
  std::vector<uint8_t> typed(field, field + length);
  for (uint8_t& c : typed) c = platform::to_upper_437(c);
  std::vector<uint8_t> saved(store::record_of(F_AKUNDEN), store::record_of(F_AKUNDEN) + store::WORK_RECORD_SIZE);
  PrefixScan scan;
  scan_init_field(scan, F_AKUNDEN, key_slot, field_slot, typed.data(), length);
  uint8_t* rec = store::record_of(F_AKUNDEN);
  int e = scan_first(scan, rec);
  if (e != 0) {
    std::copy(saved.begin(), saved.end(), rec);
    return e;
  }
  // One step ahead tells whether a second match exists; the saved position and the reread then
  // bring back the first match.
  PrefixScan first = scan;
  bool single = scan_step(scan, rec, 1) != 0;
  scan = first;
  scan_reread(scan, rec);
  // Several: the selection list over the same prefix, showing the
  // customer number behind the searched field, name and street.
  if (!single) {
    // In the number's own key the number stands at offset 0; in another key it follows the
    // searched field, so a 30-byte field gives offset 30.
    int key_offset = key_slot == 1 ? 0 : store::field_length(F_AKUNDEN, field_slot);
    if (ui::selection_list(F_AKUNDEN, key_slot, scan.prefix, scan.prefix_len, key_offset, CUSTOMER_NUMBER_LENGTH,
                           store::field_ptr(F_AKUNDEN, slots::akunden::NAME), 30,
                           store::field_ptr(F_AKUNDEN, slots::akunden::STRASSE), 30) != 0) {
      std::copy(saved.begin(), saved.end(), rec);
      return -1;
    }
  }
  take_customer();
  return 0;
}

}  // namespace tools
