#pragma once
// A list of the texts of a text file (key and first line) to pick one
// from, starting at the first text at or after a given key.
#include <cstdint>

namespace master {

// 0 with the chosen key (key_length bytes) in `key`; -1 when left with Esc
// or when the file holds no text.
int choose_text(int file, uint8_t* key, int key_length);

}  // namespace master
