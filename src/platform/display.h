#pragma once
// Display memory: the visible 80x25 text screen as the program writes it,
// two bytes per cell (character in code page 437, then attribute
// background << 4 | foreground). The renderer copies it to the terminal.
#include <cstdint>

namespace platform {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int PAGE_BYTES = SCREEN_ROWS * SCREEN_COLS * 2;  // 4000

struct DisplayState {
  uint8_t vram[PAGE_BYTES];  // visible display memory
  int cursor_row = 0;        // hardware cursor, absolute
  int cursor_col = 0;
  int cursor_size = 7;       // 0 hides the cursor, 1..8 scan lines
  int border_colour = 0;
  int video_mode = 3;        // 3 colour text; 7 would be monochrome
};

DisplayState& display();
void reset_display();  // blanks (0x20, attribute 0x07), cursor home, size 7

inline uint8_t* cell_ptr(int row, int col) {
  return display().vram + (row * SCREEN_COLS + col) * 2;
}

void set_hw_cursor(int row, int col);
void set_hw_cursor_size(int n);
void set_hw_border(int colour);

// Sends the changed cells and the cursor to the terminal. Called by the key
// wait before it blocks, so a burst of output costs one update.
void present();
// For long work that waits for no key (imports, rebuilds, print runs): sends
// the screen when the last update is more than a tenth of a second old, so
// progress shows without costing an update per change.
void present_if_due();

}  // namespace platform
