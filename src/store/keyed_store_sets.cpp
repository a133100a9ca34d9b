// Prefix scans ("sets"): the records whose key begins with a prefix, each
// set with its own position so that several scans can go on side by side.
#include <algorithm>

#include "store/keyed_store_internal.h"

namespace store {

namespace {

// Walks the records whose key begins with a prefix, keeping key number, prefix and last key in the
// selected set. set_first, set_last or set_from_current must position a set before set_next and
// set_previous can move it. Steps start from the set's own last key and not from the file's
// current record, so switching sets with select_set does not lose a place.
constexpr int MAX_SETS = 256;

int start(int key_no, ks::KeyRt*& k) {
  if (!ks::state().db) return ks::fail(ERR_NOT_OPEN, key_no);
  k = ks::key_rt(key_no);
  return k ? 0 : ks::fail(ERR_BAD_FILE, key_no);
}

ks::Span prefix_of(const ks::ScanSet& set) { return {set.prefix.data(), int(set.prefix.size())}; }

// The index is not checked here: select_set admits only existing slots, and allocate_sets and
// free_sets go back to slot 0 when they replace the sets.
ks::ScanSet& current_set() { return ks::state().sets[size_t(ks::state().selected_set)]; }

int set_end(int key_no, const void* key, void* record, int prefix_len, bool last) {
  ks::KeyRt* k = nullptr;
  if (int e = start(key_no, k)) return e;
  int len = ks::built_length(*k);
  if (prefix_len < 0 || prefix_len > len) return ks::fail(ERR_BAD_LENGTH, key_no);
  ks::ScanSet& set = current_set();
  const uint8_t* p = static_cast<const uint8_t*>(key);
  prefix_len = ks::value_prefix_length(*k, p, prefix_len);
  set.key_no = key_no;
  set.prefix.assign(p, p + prefix_len);
  // If the read below fails, the set stays unpositioned, and a step gets ERR_NO_CURRENT instead of
  // pairing the new prefix with an old key.
  set.positioned = false;
  std::vector<uint8_t> target(set.prefix);
  // With a built length of 6 and the prefix AB, the first record is sought from AB and four 0x00
  // bytes upwards, the last from AB and five 0xFF bytes downwards.
  target.resize(size_t(len), last ? 0xFF : 0x00);
  if (last) target.push_back(0xFF);  // above a duplicates key's position too
  int e = ks::keyed_read(*k, last ? ks::Q_LE : ks::Q_GE, target.data(), int(target.size()), prefix_of(set), record,
                         &set.last_key);
  set.positioned = e == 0;
  return e;
}

int set_step(int key_no, void* record, bool previous) {
  ks::KeyRt* k = nullptr;
  if (int e = start(key_no, k)) return e;
  ks::ScanSet& set = current_set();
  if (!set.positioned || set.key_no != key_no) return ks::fail(ERR_NO_CURRENT, key_no);
  std::vector<uint8_t> from = set.last_key;
  // last_key changes only when a record is delivered. After running off the end, set_previous
  // therefore returns the record before the last one delivered.
  return ks::keyed_read(*k, previous ? ks::Q_PREV : ks::Q_NEXT, from.data(), int(from.size()), prefix_of(set), record,
                        &set.last_key);
}

}  // namespace

int set_first(int key_no, const void* key, void* record, int prefix_len) {
  return set_end(key_no, key, record, prefix_len, false);
}
int set_last(int key_no, const void* key, void* record, int prefix_len) {
  return set_end(key_no, key, record, prefix_len, true);
}
int set_next(int key_no, void* record) { return set_step(key_no, record, false); }
int set_previous(int key_no, void* record) { return set_step(key_no, record, true); }

int set_from_current(int key_no, void* record, int prefix_len) {
  ks::KeyRt* k = nullptr;
  if (int e = start(key_no, k)) return e;
  if (prefix_len < 0 || prefix_len > ks::built_length(*k)) return ks::fail(ERR_BAD_LENGTH, key_no);
  ks::FileRt& f = *ks::file_rt(k->file);
  if (!f.has_current || f.current_deleted) return ks::fail(ERR_NO_CURRENT, key_no);
  std::vector<uint8_t> cur;
  if (!ks::current_key(*k, cur)) return ks::fail(ERR_NOT_FOUND, key_no);
  // On a duplicates key the record's own position is no part of the
  // prefix: the scan goes over the records of its value.
  if (k->duplicates) prefix_len = std::min(prefix_len, k->segment_bytes);
  ks::ScanSet& set = current_set();
  set.key_no = key_no;
  set.prefix.assign(cur.begin(), cur.begin() + prefix_len);
  // The whole key is kept, position included, so on a duplicates key the next step goes to the
  // neighbouring duplicate.
  set.last_key = cur;
  set.positioned = true;
  ks::copy_out(f, f.current.data(), int(f.current.size()), record);
  return ks::ok();
}

int allocate_sets(int n) {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  if (n < 1 || n > MAX_SETS) return ks::fail(ERR_BAD_SET, -1);
  // Replaces all sets, so earlier prefixes and positions are gone. Valid slots are 0 to n - 1.
  S.sets.assign(size_t(n), ks::ScanSet{});
  S.selected_set = 0;
  return ks::ok();
}

int select_set(int slot) {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  if (slot < 0 || size_t(slot) >= S.sets.size()) return ks::fail(ERR_BAD_SET, -1);
  S.selected_set = slot;
  return ks::ok();
}

int free_sets() {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  ks::reset_cursors();
  // One unpositioned set remains, so slot 0 still exists for current_set.
  S.sets.assign(1, ks::ScanSet{});
  S.selected_set = 0;
  return ks::ok();
}

}  // namespace store
