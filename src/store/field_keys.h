#pragma once
// Records found by the values of their fields. A module names the fields
// it knows (slot and bytes as the record holds them); the key image, the
// segment encoding and the length of the prefix those fields determine
// follow from the file's key declaration, so no module lays out key bytes
// by hand or has to know the order and width of a key's segments.
#include <cstdint>
#include <initializer_list>

namespace store {

struct FieldValue {
  int slot = 0;
  const void* bytes = nullptr;  // as the record holds the field
  int length = -1;              // bytes of it to take; -1: the whole field
};

// The key of key slot `key_slot` of `file`, built from a record image that
// is blank but for `values`, into `key` (KEY_BUFFER_SIZE bytes). Returns
// how many leading key bytes the values determine: the segments from the
// first on, as long as each lies inside the given bytes of a field (a text
// segment may be given in part, as a search prefix is). 0 when the file has
// no such key, a slot is unknown, a value has no bytes, or the first
// segment is not given.
[[nodiscard]] int key_of_fields(int file, int key_slot, std::initializer_list<FieldValue> values, uint8_t* key);

// Reads into `out` (the file's record length) the first record in key
// order whose key begins with what the values determine: the record when
// they make a whole unique key, the one at the lowest position among equal
// values of a key with duplicates, the first of a prefix. 0; ERR_NOT_FOUND
// (`out` unchanged); ERR_BAD_FILE when the values determine no key bytes;
// or the store's error of the read. The read is the store's read_equal of
// the record found, so lock mode 2 locks exactly that record.
[[nodiscard]] int read_by_fields(int file, int key_slot, std::initializer_list<FieldValue> values, void* out);

}  // namespace store
