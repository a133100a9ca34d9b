/*
 * Looks up names and key numbers in the layouts' tables, answering an empty name or 0 for an index
 * out of range.
 */
#include "store/file_table.h"

namespace store {

static_assert(FILE_COUNT <= FILE_TABLE_SIZE, "every data file has a working record");

const char* file_name(int slot) { return slot >= 0 && slot < FILE_COUNT ? slots::FILE_NAMES[slot] : ""; }

int key_number(int slot, int key_slot) {
  if (slot < 0 || slot >= FILE_COUNT || key_slot < 1 || key_slot > 5) return 0;
  return slots::KEY_NUMBERS[slot][key_slot];
}

}  // namespace store
