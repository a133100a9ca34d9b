#pragma once
// Conventions on top of the keyed store: working records, before-images,
// saving by merging only the changed bytes, the two single-record files
// (company parameters, text assignments) whose record lies at position
// 1024, and running numbers taken under the record lock.
#include <cstdint>

#include "store/dictionary.h"
#include "store/file_table.h"

namespace store {

constexpr long SINGLE_RECORD_POSITION = 1024;
constexpr int KEY_BUFFER_SIZE = 256;
constexpr int LOCK_RETRY_LIMIT = 30000;    // "Lock %05d" counts up to here
constexpr int UNLOCK_RETRY_LIMIT = 32000;  // "UnLo %05d"

struct RecordAccess {
  // One before-image per file slot: a lookup in another file between
  // reading and saving a record must not change what counts as edited.
  uint8_t before[FILE_TABLE_SIZE][WORK_RECORD_SIZE] = {};
  uint8_t fresh_copy[WORK_RECORD_SIZE] = {};
  uint8_t key_buffer[KEY_BUFFER_SIZE] = {};
  char current_customer[6] = "     ";  // customer found last, 5 characters
  // Set only while a running number is taken: the single-record read and
  // write then hold the record lock on position 1024.
  bool number_allocation = false;
  // Called between two refused lock attempts; tests replace the pause.
  void (*retry_pause)() = nullptr;
};
RecordAccess& record_access();
void reset_record_access();

[[nodiscard]] uint8_t* before_image(int file);
// The before-image takes the working record as it is now.
void take_before_image(int file);

// Text, date and time fields blank, numbers 0, first byte blank.
void clear_record(int file);
// The whole working record blank.
void blank_record(int file);

// Files whose records belong to a supplier, and the slot of the supplier
// number (-1 for other files): the field lieferant of aartikel, wgruppe,
// rabatt.
[[nodiscard]] int supplier_slot(int file);
// How many characters a search prefix grows by because the key starts
// with a supplier (or, for wartung, customer) number: 5 or 0.
[[nodiscard]] int scoped_prefix_growth(int file, int key_slot);

// The key of key slot `key_slot` built from the working record into the
// key buffer; its length, 0 when the file has no such key.
[[nodiscard]] int build_search_key(int file, int key_slot);
// The primary key of a record image into `key` (at least 68 bytes); its
// length or 0.
[[nodiscard]] int primary_key_of(int file, const uint8_t* image, uint8_t* key);
// Reads the record whose primary key matches `image` into `out`.
[[nodiscard]] int read_by_primary_key(int file, const uint8_t* image, uint8_t* out);

// Saves the working record: the primary key is read afresh under lock
// mode 2; a new record is added, an existing one gets the bytes that
// differ between working record and before-image merged into the fresh
// copy, so that what others stored in the other bytes survives. Lock mode
// 0 afterwards. 0 or the store's error; on failure the working record is
// as it was and `on_failure` (may be null) runs while the store's last
// error still tells what failed; on success working record and
// before-image hold what was stored.
[[nodiscard]] int save_working_record(int file, void (*on_failure)(int file) = nullptr);

// Into the before-image and the working record; a missing record is
// created cleared. Returns 0 or the store's error.
[[nodiscard]] int read_single_record(int file);
// Merges the changed bytes into a fresh copy, writes it back and commits.
[[nodiscard]] int write_single_record(int file);

// Takes the running number (decimal text of 6) of aparams slot `slot`:
// read, incremented and written back under the record lock, so that two
// instances never take the same number. `out` gets the number taken (6
// characters and a zero). 0, or the store's error (ERR_LOCKED when the
// lock could not be had within LOCK_RETRY_LIMIT attempts: nothing taken).
[[nodiscard]] int take_running_number(int slot, char* out);
// The decimal text of `n` characters plus one, zero padded; 999999 → 000001.
void increment_number_text(char* text, int n);

// Copies into `base` every byte where `work` differs from `before`.
void merge_changed_bytes(uint8_t* base, const uint8_t* work, const uint8_t* before, int n);

// current_customer as it is kept: 5 characters.
void set_current_customer(const uint8_t* number);

}  // namespace store
