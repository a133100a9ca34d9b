/*
 * Holds the one display state, created blank on first use, which the setters change after forcing
 * their values into range. Presenting reaches curses only with the terminal backend active and
 * otherwise does nothing.
 */
#include "platform/display.h"

#include <algorithm>

#include "platform/terminal_backend.h"

namespace platform {

namespace {
DisplayState blank_display() {
  DisplayState s;
  for (int i = 0; i < PAGE_BYTES; i += 2) {
    s.vram[i] = ' ';
    s.vram[i + 1] = 0x07;
  }
  return s;
}
}  // namespace

DisplayState& display() {
  static DisplayState s = blank_display();
  return s;
}

// Overwrites the same object, so pointers from cell_ptr stay valid.
void reset_display() { display() = blank_display(); }

void set_hw_cursor(int row, int col) {
  display().cursor_row = std::clamp(row, 0, SCREEN_ROWS - 1);
  display().cursor_col = std::clamp(col, 0, SCREEN_COLS - 1);
}

void set_hw_cursor_size(int n) { display().cursor_size = std::clamp(n, 0, 8); }

// Keeps the low four bits: 17 becomes 1.
void set_hw_border(int colour) { display().border_colour = colour & 15; }

void present() {
  if (active_backend() == Backend::TERMINAL) curses_present();
}

void present_if_due() {
  if (active_backend() == Backend::TERMINAL) curses_present_if_due();
}

}  // namespace platform
