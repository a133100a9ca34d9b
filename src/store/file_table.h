#pragma once
// The data files by slot number, their names and key numbers, as the
// layouts give them (slots/files.h).
#include "slots/files.h"

namespace store {

using slots::FILE_COUNT;
constexpr int FILE_TABLE_SIZE = 30;

using enum slots::FileNumber;

[[nodiscard]] const char* file_name(int slot);  // "" for the empty entries 23..29
// Store key number of key slot 1..4 (1..5 for aartikel) of a file; 0: none.
[[nodiscard]] int key_number(int slot, int key_slot);

}  // namespace store
