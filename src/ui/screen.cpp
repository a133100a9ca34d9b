// Cursor, colours and the output operations. Every cell write is a plain
// store into the output page; output stops at the last column of the
// current window and never wraps.
#include <algorithm>
#include <cstdio>

#include "ui/screen.h"
#include "ui/screen_state.h"

namespace ui {

using platform::SCREEN_COLS;
using platform::SCREEN_ROWS;

namespace {

const WindowRecord& current_window() { return screen_state().windows[screen_state().depth]; }

// The cell at the cursor on the output page, or nullptr when the cursor is
// past the last column (or off the screen, which no caller should manage).
uint8_t* cursor_cell() {
  ScreenState& s = screen_state();
  if (s.cursor_col > current_window().right) return nullptr;
  if (s.cursor_row < 0 || s.cursor_row >= SCREEN_ROWS || s.cursor_col < 0 || s.cursor_col >= SCREEN_COLS)
    return nullptr;
  uint8_t* base = output_base();
  return base ? base + (s.cursor_row * SCREEN_COLS + s.cursor_col) * 2 : nullptr;
}

// Cells from the cursor to the last column, at most n.
int cells_to_limit(int n) {
  ScreenState& s = screen_state();
  int room = std::min(current_window().right, SCREEN_COLS - 1) - s.cursor_col + 1;
  return std::max(0, std::min(n, room));
}

void store_attribute(uint8_t a) {
  ScreenState& s = screen_state();
  s.attribute = a;
  s.windows[s.depth].attribute = a;
}

}  // namespace

void load_colour_table(const char* path) {
  ScreenState& s = screen_state();
  for (int i = 0; i < 256; ++i) s.colour_table[i] = uint8_t(i);
  for (int d = 1; d <= MAX_WINDOWS; ++d) s.windows[d].saved.reset();
  if (FILE* f = std::fopen(path, "rb")) {
    // A short file leaves the identity for the entries it does not reach.
    size_t got = std::fread(s.colour_table, 1, sizeof s.colour_table, f);
    (void)got;
    std::fclose(f);
  }
}

uint8_t translate_attribute(uint8_t logical) { return screen_state().colour_table[logical]; }

void set_cursor(int row, int col) {
  ScreenState& s = screen_state();
  const WindowRecord& w = current_window();
  // The limits win over the origin, so a window too small for an interior
  // still keeps the cursor on the screen.
  s.cursor_row = std::clamp(std::min(std::max(row + w.top, w.top), w.bottom), 0, SCREEN_ROWS - 1);
  s.cursor_col = std::clamp(std::min(std::max(col + w.left, w.left), w.right), 0, SCREEN_COLS - 1);
  platform::set_hw_cursor(s.cursor_row, s.cursor_col);
}

int cursor_row() { return screen_state().cursor_row - current_window().top; }
int cursor_col() { return screen_state().cursor_col - current_window().left; }

void save_cursor_position() {
  ScreenState& s = screen_state();
  s.saved_cursor_row = s.cursor_row;
  s.saved_cursor_col = s.cursor_col;
}

void restore_cursor_position() {
  ScreenState& s = screen_state();
  s.cursor_row = s.saved_cursor_row;
  s.cursor_col = s.saved_cursor_col;
  platform::set_hw_cursor(std::min(s.cursor_row, SCREEN_ROWS - 1), std::min(s.cursor_col, SCREEN_COLS - 1));
}

void set_foreground(int f) { store_attribute(uint8_t((screen_state().attribute & 0xF0) | (f & 15))); }
void set_background(int b) { store_attribute(uint8_t((screen_state().attribute & 0x0F) | (b & 15) << 4)); }
void set_colours(int f, int b) { store_attribute(uint8_t((b & 15) << 4 | (f & 15))); }
uint8_t current_attribute() { return screen_state().attribute; }
void save_attribute() { screen_state().saved_attribute = screen_state().attribute; }
void restore_attribute() { store_attribute(screen_state().saved_attribute); }

void set_cursor_size(int n) { platform::set_hw_cursor_size(std::clamp(n, 0, 8)); }

void set_video_mode(int m) {
  // Setting a mode clears the screen, as the BIOS does.
  platform::DisplayState& d = platform::display();
  d.video_mode = m & 7;
  for (int i = 0; i < platform::PAGE_BYTES; i += 2) {
    d.vram[i] = ' ';
    d.vram[i + 1] = 0x07;
  }
}

void set_border_colour(int c) { platform::set_hw_border(c & 15); }

void write_char(uint8_t ch) {
  uint8_t* cell = cursor_cell();
  if (!cell) return;
  ScreenState& s = screen_state();
  cell[0] = ch;
  cell[1] = s.colour_table[s.attribute];
  ++s.cursor_col;
}

void write_text(const char* text) {
  for (; *text; ++text) {
    if (!cursor_cell()) return;
    write_char(uint8_t(*text));
  }
}

void write_text_n(const char* text, int n) {
  for (int i = 0; i < n && text[i]; ++i) {
    if (!cursor_cell()) return;
    write_char(uint8_t(text[i]));
  }
}

void vprint_at_cursor(const char* format, va_list args) {
  // No row is longer than the screen, so a screen width of text is enough;
  // the rest would be clipped anyway.
  char buffer[4 * SCREEN_COLS + 1];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return;
  n = std::min(n, int(sizeof buffer) - 1);
  for (int i = 0; i < n; ++i) write_char(uint8_t(buffer[i]));
}

void print_at_cursor(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprint_at_cursor(format, args);
  va_end(args);
}

void repeat_char(uint8_t ch, int n) {
  uint8_t* cell = cursor_cell();
  if (!cell) return;
  uint8_t a = screen_state().colour_table[screen_state().attribute];
  for (int i = 0, k = cells_to_limit(n); i < k; ++i) {
    cell[2 * i] = ch;
    cell[2 * i + 1] = a;
  }
}

void paint_attributes(int fg, int bg, int n) {
  uint8_t* cell = cursor_cell();
  if (!cell) return;
  uint8_t a = screen_state().colour_table[(bg & 15) << 4 | (fg & 15)];
  for (int i = 0, k = cells_to_limit(n); i < k; ++i) cell[2 * i + 1] = a;
}

void clear_to_end_of_line() {
  uint8_t* cell = cursor_cell();
  if (!cell) return;
  for (int i = 0, k = cells_to_limit(SCREEN_COLS); i < k; ++i) cell[2 * i] = ' ';
}

void fill_rect(uint8_t* base, int top, int left, int bottom, int right, uint8_t attribute) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, SCREEN_ROWS - 1);
  right = std::min(right, SCREEN_COLS - 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      base[(r * SCREEN_COLS + c) * 2] = ' ';
      base[(r * SCREEN_COLS + c) * 2 + 1] = attribute;
    }
}

void clear_window() {
  ScreenState& s = screen_state();
  uint8_t* base = output_base();
  if (!base) return;
  uint8_t a = s.colour_table[s.attribute];
  if (s.output_page == s.visible_page) {
    const WindowRecord& w = current_window();
    fill_rect(base, w.top, w.left, w.bottom, w.right, a);
    set_cursor(0, 0);
  } else {
    fill_rect(base, 0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, a);
  }
}

namespace {

// Scrolls interior rows from..to (relative) by n lines; n = 0 or n at
// least the row count clears them. New lines take the current attribute
// as it is: the colour table does not apply here.
void scroll(int from_row, int to_row, int n, bool up) {
  ScreenState& s = screen_state();
  uint8_t* base = output_base();
  if (!base) return;
  const WindowRecord& w = current_window();
  int top = std::max(w.top + std::max(from_row, 0), 0);
  int bottom = std::min({w.top + to_row, w.bottom, SCREEN_ROWS - 1});
  int left = std::max(w.left, 0), right = std::min(w.right, SCREEN_COLS - 1);
  if (top > bottom || left > right) return;
  int rows = bottom - top + 1;
  if (n <= 0 || n >= rows) n = rows;
  int bytes = (right - left + 1) * 2;
  auto row_at = [&](int r) { return base + (r * SCREEN_COLS + left) * 2; };
  if (up) {
    for (int r = top; r + n <= bottom; ++r) std::copy_n(row_at(r + n), bytes, row_at(r));
    fill_rect(base, bottom - n + 1, left, bottom, right, s.attribute);
  } else {
    for (int r = bottom; r - n >= top; --r) std::copy_n(row_at(r - n), bytes, row_at(r));
    fill_rect(base, top, left, top + n - 1, right, s.attribute);
  }
}

}  // namespace

void scroll_window_up(int from_row, int to_row, int n) { scroll(from_row, to_row, n, true); }
void scroll_window_down(int from_row, int to_row, int n) { scroll(from_row, to_row, n, false); }

}  // namespace ui
