#pragma once
// A walk over the records whose key begins with a prefix, in key order,
// passing over records a filter rejects. It keeps its own position (the
// primary key of the record shown last), reads that record again before
// each step and steps from it with read_next / read_previous, so a tool
// opened meanwhile that reads the same file, or scans of its own, do not
// disturb it.
#include <cstdint>

namespace tools {

constexpr int MAX_PREFIX = 64;

struct PrefixScan {
  int file = 0;
  int key_no = 0;
  uint8_t prefix[MAX_PREFIX] = {};
  int prefix_len = 0;
  bool (*accept)(const uint8_t* record) = nullptr;  // nullptr: every record
  uint8_t primary[MAX_PREFIX + 4] = {};  // primary key of the current entry
  int primary_len = 0;                   // 0: no current entry
};

// Sets up the scan of `key_no` over `file` with the first `len` bytes of
// `prefix` (cut to MAX_PREFIX).
void scan_init(PrefixScan& s, int file, int key_no, const void* prefix, int len,
               bool (*accept)(const uint8_t*) = nullptr);

// A scan of key slot `key_slot` of `file` whose prefix is `len` bytes of
// text for field `field_slot`, encoded as that key holds it (folded where
// the key folds). False when the file has no such key.
bool scan_init_field(PrefixScan& s, int file, int key_slot, int field_slot, const uint8_t* text, int len,
                     bool (*accept)(const uint8_t*) = nullptr);

// The first matching record into `record`. 0 or the store's error (101:
// none).
int scan_first(PrefixScan& s, uint8_t* record);

// The next (dir > 0) or previous matching record. At either end, or on a
// read error, the current entry is read again into `record`, stays the
// current one, and the error is returned.
int scan_step(PrefixScan& s, uint8_t* record, int dir);

// Reads the current entry again into `record`; 0 or the store's error.
int scan_reread(PrefixScan& s, uint8_t* record);

}  // namespace tools
