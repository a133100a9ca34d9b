#pragma once
// Conventions on top of the keyed store: working records, before-images,
// saving by merging only the changed fields, the two single-record files
// (company parameters, text assignments) whose record lies at position
// 1024, and running numbers taken under the record lock.
#include <cstdint>
#include <functional>
#include <vector>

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

// Results of a save beside the store's errors.
constexpr int SAVE_ON_FILE_ALREADY = 201;  // entered as new, but the key is taken meanwhile
constexpr int SAVE_CHANGED_ELSEWHERE = 202;  // fields changed here and elsewhere, nobody asked

struct SaveRules {
  // Entered as new: it is added or refused, never merged into a record
  // that another workstation stored under the same key meanwhile.
  bool entered_as_new = false;
  // Runs on a store error while the store's last error still tells what
  // failed.
  void (*on_failure)(int file) = nullptr;
  // Fields (slots) changed here that another workstation changed
  // differently since this one read the record; `stored` is the record as
  // it is on file now. True: ours overwrite them; false: theirs stay.
  // Without it such a save is refused with SAVE_CHANGED_ELSEWHERE.
  bool (*overwrite_fields)(int file, const std::vector<int>& slots, const uint8_t* stored) = nullptr;
};

// Saves the working record: the primary key is read afresh in a lock
// scope of mode 2; a new record is added, an existing one gets the fields
// that differ between working record and before-image merged into the
// fresh copy, whole, so that what others stored in the other fields
// survives (SaveRules tells what happens to a record entered as new and to
// fields both changed). 0, SAVE_ON_FILE_ALREADY, SAVE_CHANGED_ELSEWHERE or
// the store's error; on failure the working record and its before-image
// are as they were; on success they hold what was stored.
[[nodiscard]] int save_working_record(int file, const SaveRules& rules = {});

// Into the before-image and the working record; a missing record is
// created cleared. Returns 0 or the store's error.
[[nodiscard]] int read_single_record(int file);
// Merges the changed fields into a fresh copy as save_working_record
// does, writes it back and commits.
[[nodiscard]] int write_single_record(int file, const SaveRules& rules = {});

// Takes the running number (decimal text of 6) of aparams slot `slot`:
// read, incremented and written back under the record lock, so that two
// instances never take the same number. `out` gets the number taken (6
// characters and a zero). 0, or the store's error (ERR_LOCKED when the
// lock could not be had within LOCK_RETRY_LIMIT attempts: nothing taken).
[[nodiscard]] int take_running_number(int slot, char* out);
// Results of take_free_running_number beside the store's errors.
constexpr int NUMBER_RANGE_EXHAUSTED = 203;  // the counter has reached 999999: no number left
constexpr int NUMBER_COUNTER_DAMAGED = 204;  // the counter holds something that is no number

// Where a running number must not be in use already: the file, the key
// slot whose key is that number alone, and the field slot that holds it
// (orders: aufdat, key slot 1, slot 0).
struct NumberInUse {
  int file = -1;
  int key_slot = 0;
  int field_slot = 0;
};

// take_running_number for numbers that must be unique: the counter is
// read as a decimal number (blanks around the digits allowed; blank or 0
// means never set, the first number is 1), numbers that a record of
// `in_use` holds already are skipped, the number found goes to `out` (6
// characters and a zero) and the counter is set past it, all under the
// counter's record lock, so the number is reserved once this returns 0.
// NUMBER_COUNTER_DAMAGED or NUMBER_RANGE_EXHAUSTED (999999 is never given
// out, nor is anything above it) change nothing; so does a store error.
[[nodiscard]] int take_free_running_number(int slot, const NumberInUse& in_use, char* out);
// The same, and `store_with`, given the number, writes what it is given
// to in the one transaction that also sets the counter past it: both are
// on file or neither (no number lost to a crash in between, none given
// twice). A result other than 0 from it gives nothing out and is
// returned. Not inside a batch of the caller's.
[[nodiscard]] int take_free_running_number(int slot, const NumberInUse& in_use, char* out,
                                           const std::function<int(const char* number)>& store_with);
// The message for NUMBER_RANGE_EXHAUSTED / NUMBER_COUNTER_DAMAGED (in the
// program's code page), "" for other results.
[[nodiscard]] const char* running_number_message(int result);

// The decimal text of `n` characters plus one, zero padded; 999999 → 000001.
void increment_number_text(char* text, int n);

// Copies into `base` every byte where `work` differs from `before`.
void merge_changed_bytes(uint8_t* base, const uint8_t* work, const uint8_t* before, int n);
// Copies into `base` (the record as stored now) every field of the file's
// dictionary that differs between `work` and `before`, whole, and the
// bytes outside any field one by one, all within the first `n` bytes. A
// field that `base` holds changed too, to another value, is left as it is
// and its slot put into `conflicts` (may be null).
void merge_changed_fields(int file, uint8_t* base, const uint8_t* work, const uint8_t* before, int n,
                          std::vector<int>* conflicts);
// The fields of those slots from `work` into `base`.
void take_fields(int file, uint8_t* base, const uint8_t* work, const std::vector<int>& slots);

// current_customer as it is kept: 5 characters.
void set_current_customer(const uint8_t* number);

}  // namespace store
