#include "store/field_keys.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/keyed_store_internal.h"
#include "store/record_access.h"

namespace store {

namespace {

struct GivenBytes {
  int from = 0, to = 0;  // record offsets [from, to)
};

// Segments whose key bytes follow the record bytes one by one, so that the
// first n bytes of the field make the first n bytes of the segment.
bool bytewise(int mode) {
  int base = mode & 15;
  return base == 0 || base == 2 || base == 4 || base == 5;
}

// Key bytes the given record ranges determine, segment by segment.
int determined_prefix(const KeyDecl& k, const std::vector<GivenBytes>& given) {
  int prefix = 0;
  for (const KeySegment& s : k.segments) {
    int covered = 0;
    for (const GivenBytes& g : given)
      if (s.position >= g.from && s.position < g.to)
        covered = std::max(covered, std::min(g.to, s.position + s.length) - s.position);
    if (covered == s.length) {
      prefix += s.length;
      continue;
    }
    if (covered > 0 && bytewise(s.mode)) prefix += covered;
    break;
  }
  return prefix;
}

}  // namespace

int key_of_fields(int file, int key_slot, std::initializer_list<FieldValue> values, uint8_t* key) {
  int key_no = key_number(file, key_slot);
  const ks::KeyRt* k = key_no ? ks::key_rt(key_no) : nullptr;
  std::memset(key, 0, KEY_BUFFER_SIZE);
  if (!k) return 0;
  uint8_t image[WORK_RECORD_SIZE];
  std::memset(image, ' ', sizeof image);
  std::vector<GivenBytes> given;
  for (const FieldValue& v : values) {
    const FieldDescriptor* d = field_descriptor(file, v.slot);
    if (!d || !v.bytes || d->offset < 0 || d->offset + d->length > WORK_RECORD_SIZE) return 0;
    int n = v.length < 0 || v.length > d->length ? d->length : v.length;
    std::memcpy(image + d->offset, v.bytes, size_t(n));
    given.push_back({d->offset, d->offset + n});
  }
  if (build_key(key_no, image, key) <= 0) return 0;
  return determined_prefix(k->decl, given);
}

int read_by_fields(int file, int key_slot, std::initializer_list<FieldValue> values, void* out) {
  uint8_t probe[KEY_BUFFER_SIZE];
  int prefix = key_of_fields(file, key_slot, values, probe);
  int key_no = key_number(file, key_slot);
  if (prefix <= 0) return ks::fail(ERR_BAD_FILE, key_no ? key_no : file);
  int length = key_length(key_no);
  if (length <= 0 || length > KEY_BUFFER_SIZE) return ks::fail(ERR_BAD_FILE, key_no);
  // A whole unique key names its record.
  if (prefix == length) return read_equal(key_no, probe, out);
  // The lowest key with that beginning: every byte after it at its least.
  std::memset(probe + prefix, 0, size_t(length - prefix));
  uint8_t found[KEY_BUFFER_SIZE] = {};
  long pos = find_key(key_no, probe, found);
  if (pos <= 0) pos = greater_key(key_no, probe, found);
  if (pos <= 0 || std::memcmp(found, probe, size_t(prefix)) != 0) return ks::fail(ERR_NOT_FOUND, key_no);
  return read_equal(key_no, found, out);
}

}  // namespace store
