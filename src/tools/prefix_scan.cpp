/*
 * Walks a keyed file over the records whose key starts with given bytes, building and comparing
 * that key after each read. scan_init or scan_init_field comes first, then scan_first, which finds
 * the start and notes the record's primary key. scan_step needs that noted key: it reads the
 * record again and walks on from there. The position is noted only after a successful read, so a
 * failed start or step leaves the former one standing.
 */
#include "tools/prefix_scan.h"

#include <algorithm>
#include <cstring>

#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace tools {

namespace {

bool has_prefix(const PrefixScan& s, const uint8_t* record) {
  uint8_t key[128];
  int n = store::build_key(s.key_no, record, key);
  // A prefix length of 0 matches every record.
  return n >= s.prefix_len && std::memcmp(key, s.prefix, size_t(s.prefix_len)) == 0;
}

bool accepted(const PrefixScan& s, const uint8_t* record) { return !s.accept || s.accept(record); }

void note_current(PrefixScan& s, const uint8_t* record) {
  uint8_t key[128];
  int n = store::primary_key_of(s.file, record, key);
  s.primary_len = std::min(n, int(sizeof s.primary));
  std::memcpy(s.primary, key, size_t(s.primary_len));
}

// Steps from the record the store holds as current until one matches.
int walk(PrefixScan& s, uint8_t* record, int dir) {
  for (;;) {
    int e = dir > 0 ? store::read_next(s.key_no, record) : store::read_previous(s.key_no, record);
    if (e != 0) return e;
    // Records come in key order, so the first one without the prefix ends the walk in either
    // direction.
    if (!has_prefix(s, record)) return store::ERR_NOT_FOUND;
    if (accepted(s, record)) return 0;
  }
}

}  // namespace

void scan_init(PrefixScan& s, int file, int key_no, const void* prefix, int len, bool (*accept)(const uint8_t*)) {
  s = PrefixScan{};
  s.file = file;
  s.key_no = key_no;
  s.prefix_len = std::clamp(len, 0, MAX_PREFIX);
  if (s.prefix_len > 0) std::memcpy(s.prefix, prefix, size_t(s.prefix_len));
  s.accept = accept;
}

bool scan_init_field(PrefixScan& s, int file, int key_slot, int field_slot, const uint8_t* text, int len,
                     bool (*accept)(const uint8_t*)) {
  int key_no = store::key_number(file, key_slot);
  const store::FieldDescriptor* d = store::field_descriptor(file, field_slot);
  if (key_no == 0 || !d) return false;
  len = std::clamp(len, 0, int(d->length));
  // A record holding only the text: the key built from it begins with the
  // prefix in the key's own encoding.
  uint8_t probe[store::WORK_RECORD_SIZE];
  std::memset(probe, ' ', sizeof probe);
  if (len > 0) std::memcpy(probe + d->offset, text, size_t(len));
  uint8_t key[128];
  (void)store::build_key(key_no, probe, key);
  // Only the first len bytes of the built key are passed on, so the blanks after the text do not
  // count: three characters typed match longer names that begin with them.
  scan_init(s, file, key_no, key, len, accept);
  return true;
}

int scan_first(PrefixScan& s, uint8_t* record) {
  int len = store::key_length(s.key_no);
  if (len <= 0) return store::ERR_BAD_FILE;
  // The lowest key with the prefix: the prefix filled up with zero bytes.
  uint8_t target[128] = {};
  std::memcpy(target, s.prefix, size_t(std::min(s.prefix_len, len)));
  int e = store::read_greater_or_equal(s.key_no, target, record);
  if (e == 0 && !has_prefix(s, record)) e = store::ERR_NOT_FOUND;
  if (e == 0 && !accepted(s, record)) e = walk(s, record, 1);
  if (e != 0) return e;
  note_current(s, record);
  return 0;
}

int scan_reread(PrefixScan& s, uint8_t* record) {
  // scan_step comes through here too, so it returns this error until a scan_first has found a
  // record.
  if (s.primary_len == 0) return store::ERR_NO_CURRENT;
  uint8_t key[128] = {};
  std::memcpy(key, s.primary, size_t(s.primary_len));
  return store::read_equal(store::key_number(s.file, 1), key, record);
}

int scan_step(PrefixScan& s, uint8_t* record, int dir) {
  // From the entry shown, whatever was read from the file in between.
  int e = scan_reread(s, record);
  if (e != 0) return e;
  e = walk(s, record, dir);
  if (e != 0) {
    // walk may have overwritten record with an entry outside the scan; this gives the caller the
    // current one back.
    scan_reread(s, record);
    return e;
  }
  note_current(s, record);
  return 0;
}

}  // namespace tools
