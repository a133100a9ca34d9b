// Index-only operations: key values and record positions without reading
// the records; each key keeps its own position for next_key. They neither
// lock nor change the current record.
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {

namespace {

// Returns the record position, or 0 on failure with the store's error set; positions start at 1,
// so 0 is unambiguous.
long index_op(int key_no, ks::Query q, const uint8_t* target, int target_len, bool equal, void* key_out) {
  if (!ks::state().db) return ks::fail(ERR_NOT_OPEN, key_no), 0;
  ks::KeyRt* k = ks::key_rt(key_no);
  if (!k) return ks::fail(ERR_BAD_FILE, key_no), 0;
  ks::Span match;
  // A duplicates search key ends in position 0, which no entry has, so an equal search would miss.
  // With 10 segment bytes the target has 14: take the first entry at or above it, provided its
  // first 10 bytes match.
  if (equal && k->duplicates) {
    match = {target, k->segment_bytes};
    q = ks::Q_GE;
  }
  uint8_t widened[ks::MAX_BUILT_KEY];
  if (target && target_len == ks::built_length(*k)) target = ks::value_target(*k, q, target, widened);
  std::vector<uint8_t> found;
  long pos = 0;
  if (ks::index_read(*k, q, target, target_len, match, found, pos)) return 0;
  // Reached only after a successful read, so a failed search leaves the earlier position for
  // next_key.
  k->index_positioned = true;
  k->index_key = found;
  // Includes the 4-byte position suffix of a duplicates key; key_out must have room for
  // built_length bytes.
  std::memcpy(key_out, found.data(), found.size());
  return pos;
}

int full_length(int key_no) {
  const ks::KeyRt* k = ks::key_rt(key_no);
  return k ? ks::built_length(*k) : 0;
}

}  // namespace

long find_key(int key_no, const void* key, void* key_out) {
  return index_op(key_no, ks::Q_EQ, static_cast<const uint8_t*>(key), full_length(key_no), true, key_out);
}

long first_key(int key_no, void* key_out) {
  if (ks::state().db) ks::reset_cursors();
  return index_op(key_no, ks::Q_NEXT, nullptr, 0, false, key_out);
}

long next_key(int key_no, void* key_out) {
  ks::KeyRt* k = ks::state().db ? ks::key_rt(key_no) : nullptr;
  if (k && !k->index_positioned) return ks::fail(ERR_NO_CURRENT, key_no), 0;
  // With no database or an unknown key this stays empty, and index_op reports which it was.
  std::vector<uint8_t> from = k ? k->index_key : std::vector<uint8_t>{};
  return index_op(key_no, ks::Q_NEXT, from.data(), int(from.size()), false, key_out);
}

long greater_key(int key_no, const void* key, void* key_out) {
  return index_op(key_no, ks::Q_GT, static_cast<const uint8_t*>(key), full_length(key_no), false, key_out);
}

// Position 0 sorts before every duplicate of the value, so all of them are passed over.
long less_key(int key_no, const void* key, void* key_out) {
  return index_op(key_no, ks::Q_LT, static_cast<const uint8_t*>(key), full_length(key_no), false, key_out);
}

}  // namespace store
