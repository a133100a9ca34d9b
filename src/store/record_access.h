#pragma once
// Conventions on top of the keyed store: working records, before-image,
// and the two single-record files (company parameters, text assignments)
// whose record lies at position 1024.
#include <cstdint>

#include "store/dictionary.h"

namespace store {

constexpr long SINGLE_RECORD_POSITION = 1024;

struct RecordAccess {
  uint8_t before_image[WORK_RECORD_SIZE] = {};
  uint8_t fresh_copy[WORK_RECORD_SIZE] = {};
};
RecordAccess& record_access();
void reset_record_access();

// Text, date and time fields blank, numbers 0, first byte blank.
void clear_record(int file);
// The whole working record blank.
void blank_record(int file);

// Into the before-image and the working record; a missing record is
// created cleared. Returns 0 or the store's error.
int read_single_record(int file);
// Merges the changed bytes into a fresh copy, writes it back and commits.
int write_single_record(int file);

// Copies into `base` every byte where `work` differs from `before`.
void merge_changed_bytes(uint8_t* base, const uint8_t* work, const uint8_t* before, int n);

}  // namespace store
