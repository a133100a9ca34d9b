#pragma once
// The process-wide output state behind screen.h: cursor, colours, the
// window stack, the screen pages and the image caches. Internal to ui;
// tests look at it through screen_state().
#include <cstdint>
#include <memory>

#include "platform/display.h"
#include "ui/screen.h"

namespace ui {

constexpr int PAGE_COUNT = 4;
constexpr int ROW_BYTES = platform::SCREEN_COLS * 2;  // 160
constexpr int ROW_STACK_SLOTS = 4;
constexpr int CELL_STACK_SLOTS = 19;
constexpr int WINDOW_DIRECTORY_ENTRIES = 500;

struct WindowRecord {
  int top = 0, left = 0, bottom = platform::SCREEN_ROWS - 1, right = platform::SCREEN_COLS - 1;  // interior
  uint8_t attribute = 7;
  int outer_top = 0, outer_left = 0, outer_bottom = platform::SCREEN_ROWS - 1, outer_right = platform::SCREEN_COLS - 1;
  int style = 0;
  bool shadow = false;
  // Covered area including the shadow part, clipped to the screen.
  std::unique_ptr<uint8_t[]> saved;
  int saved_top = 0, saved_left = 0, saved_rows = 0, saved_cols = 0;
};

struct SavedRow {
  int row = 0;
  uint8_t bytes[ROW_BYTES];
};

struct WindowImage {
  int16_t header[7] = {};  // top, left, bottom, right, last row index, last column index, unused
  uint8_t rows[platform::SCREEN_ROWS][ROW_BYTES] = {};
};

struct ScreenState {
  uint8_t colour_table[256];

  int cursor_row = 0, cursor_col = 0;  // absolute
  int saved_cursor_row = 0, saved_cursor_col = 0;
  uint8_t attribute = 7;  // logical
  uint8_t saved_attribute = 7;

  WindowRecord windows[MAX_WINDOWS + 1];  // [0] the full screen
  int depth = 0;       // window whose limits and attribute are current
  int open_count = 0;  // windows on the stack
  int full_screen = 0;  // nesting of enter_full_screen
  int depth_before_full_screen = 0;
  // Menus and window images whose window was refused: the caller still
  // closes them, and that close must not take a real window with it.
  // Each entry is the open count at the time of the refusal.
  int refused[MAX_WINDOWS * 2] = {};
  int refused_count = 0;

  int output_page = 0, visible_page = 0;
  std::unique_ptr<uint8_t[]> page_buffer;  // PAGE_COUNT pages; the visible one lives in display memory
  std::unique_ptr<uint8_t[]> saved_pages[PAGE_COUNT];

  SavedRow row_stack[ROW_STACK_SLOTS];
  int row_count = 0;
  uint8_t cell_stack[CELL_STACK_SLOTS][2] = {};
  int cell_count = 0;

  std::unique_ptr<uint8_t[]> screen_images;  // PAGE_COUNT images of the last screen shown
  int last_screen = -1, last_screen_pages = 0;
  int mas_reads = 0;  // file reads of AUFTRAG.MAS, so tests can see the cache work

  std::unique_ptr<int32_t[]> window_directory;
  std::unique_ptr<WindowImage> window_image;
  int last_window_image = -1;

  ScreenHooks hooks;

  ScreenState();
};

ScreenState& screen_state();

// Memory of page p: display memory when it is visible, else its slot in
// the page buffer (allocated on first use). nullptr for a page that does
// not exist or cannot be allocated.
uint8_t* page_base(int p);
// Slot p of the page buffer, whether or not p is visible.
uint8_t* page_slot(int p);
inline uint8_t* output_base() { return page_base(screen_state().output_page); }

// Refused windows that the caller will still close (see ScreenState).
void note_refused_window();

// Blanks in `attribute` over a rectangle (absolute, clipped to the screen).
void fill_rect(uint8_t* base, int top, int left, int bottom, int right, uint8_t attribute);

// Makes window `d` current: its limits and attribute.
void make_current(int d);

}  // namespace ui
