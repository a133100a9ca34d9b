#pragma once
// Small screen helpers the tools share.
#include <cstdint>

namespace tools {

// Loads window image `n` and opens it (frame style 1). False when
// the image is missing or no window slot is free: then nothing is open
// and the caller must not close anything.
bool open_window_image(int n, bool explode = false, bool shadow = true);

// Writes `n` bytes at (row, col) of the current window; zero bytes as
// blanks.
void write_bytes_at(int row, int col, const uint8_t* bytes, int n);

// A message on `row` of the current window over `width` cells, the rest
// of them blank.
void show_row_message(int row, int width, const char* text, int fg, int bg);

}  // namespace tools
