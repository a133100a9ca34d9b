// The window stack: up to eight windows, each saving what it covers
// (shadow included) and giving it back on close.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/terminal.h"
#include "ui/screen.h"
#include "ui/screen_state.h"

namespace ui {

using platform::SCREEN_COLS;
using platform::SCREEN_ROWS;

namespace {

// Packed as open_window packs its colours, background in the high four bits and foreground in the
// low. It is an index into colour_table, not a value for the screen.
constexpr uint8_t SHADOW_ATTRIBUTE = ColourScheme::SHADOW_BG << 4 | ColourScheme::SHADOW_FG;

// top-left, top-right, bottom-left, bottom-right, left, top, right, bottom
constexpr uint8_t FRAMES[6][8] = {
    {},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4, 0xB3, 0xC4},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD, 0xBA, 0xCD},
    {0xC9, 0xB8, 0xD3, 0xD9, 0xBA, 0xCD, 0xB3, 0xC4},
    {0xDC, 0xDC, 0xDF, 0xDF, 0xDD, 0xDC, 0xDE, 0xDF},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
};

// All four edges are inclusive, so a box of one cell has top == bottom and left == right.
struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

// A cell is two bytes, the character at [0] and the attribute at [1].
uint8_t* vram_cell(int r, int c) { return platform::cell_ptr(r, c); }

// One step of drawing: the rectangle cleared in the window colours, then
// its frame; frame characters keep the attribute of the clear.
void draw_box(const Rect& b, uint8_t attribute, int style) {
  fill_rect(platform::display().vram, b.top, b.left, b.bottom, b.right, attribute);
  if (style == 0) return;
  const uint8_t* f = FRAMES[style];
  // In a box one row high both writes hit the same cells and the bottom characters stay, as do the
  // bottom corners below.
  for (int c = b.left + 1; c < b.right; ++c) {
    vram_cell(b.top, c)[0] = f[5];
    vram_cell(b.bottom, c)[0] = f[7];
  }
  for (int r = b.top + 1; r < b.bottom; ++r) {
    vram_cell(r, b.left)[0] = f[4];
    vram_cell(r, b.right)[0] = f[6];
  }
  vram_cell(b.top, b.left)[0] = f[0];
  vram_cell(b.top, b.right)[0] = f[1];
  vram_cell(b.bottom, b.left)[0] = f[2];
  vram_cell(b.bottom, b.right)[0] = f[3];
}

// Grows the window from its middle row and column pair, one cell on every
// side per step. The pause only makes sense on a real terminal.
void explode_box(const Rect& full, uint8_t attribute, int style) {
  int mr = (full.top + full.bottom) / 2, mc = (full.left + full.right) / 2;
  // Rows 5 to 10 start as 7 to 8, then become 6 to 9 and 5 to 10. The min keeps a window of one
  // row or column from starting larger than it is.
  Rect b{mr, mc, std::min(mr + 1, full.bottom), std::min(mc + 1, full.right)};
  bool pause = !platform::terminal_is_headless();
  for (;;) {
    draw_box(b, attribute, style);
    // Tested after drawing, so a window that starts at full size is still drawn once.
    if (b == full) return;
    if (pause) {
      platform::present();
      std::this_thread::sleep_for(std::chrono::milliseconds(6));
    }
    // Each side is clamped on its own: a short side waits at its edge while the long one grows.
    // This also makes b meet full exactly, which ends the loop.
    b = {std::max(full.top, b.top - 1), std::max(full.left, b.left - 1), std::min(full.bottom, b.bottom + 1),
         std::min(full.right, b.right + 1)};
  }
}

// Only attributes change, so the text under the shadow stays readable. A window on rows 5 to 10
// and columns 10 to 20 darkens column 21 on rows 6 to 11 and row 11 on columns 11 to 20.
void draw_shadow(const Rect& w, uint8_t attribute) {
  if (w.right < SCREEN_COLS - 1)
    for (int r = w.top + 1; r <= std::min(w.bottom + 1, SCREEN_ROWS - 1); ++r) vram_cell(r, w.right + 1)[1] = attribute;
  if (w.bottom < SCREEN_ROWS - 1)
    for (int c = w.left + 1; c <= w.right; ++c) vram_cell(w.bottom + 1, c)[1] = attribute;
}

}  // namespace

// Returns 0, or -1 when no window was opened. Every refusal comes before the count, a record or
// the screen is touched.
int open_window(int top, int left, int bottom, int right, int fg, int bg, int style, bool explode, int shadow) {
  ScreenState& s = screen_state();
  if (s.open_count >= MAX_WINDOWS || s.output_page != s.visible_page) return -1;
  if (style < 0 || style > 5) style = 0;
  // A window reaching past the screen is cut at its edges.
  Rect box{std::max(top, 0), std::max(left, 0), std::min(bottom, SCREEN_ROWS - 1), std::min(right, SCREEN_COLS - 1)};
  if (box.bottom < box.top || box.right < box.left) return -1;
  bool with_shadow = shadow == SHADOW_ON;
  int extra = with_shadow ? 1 : 0;
  // The saved area takes in the shadow's row and column unless the screen ends there. Rows 5 to 10
  // and columns 10 to 20 with shadow give 7 rows of 12 cells, 168 bytes.
  int rows = std::min(box.bottom + extra, SCREEN_ROWS - 1) - box.top + 1;
  int cols = std::min(box.right + extra, SCREEN_COLS - 1) - box.left + 1;
  std::unique_ptr<uint8_t[]> saved(new (std::nothrow) uint8_t[rows * cols * 2]);
  if (!saved) return -1;
  // Must run before anything is drawn, as close_window puts back exactly these bytes.
  for (int r = 0; r < rows; ++r) std::memcpy(&saved[r * cols * 2], vram_cell(box.top + r, box.left), cols * 2);

  uint8_t keep = s.attribute;
  // Counted up before indexing: windows start at slot 1, and slot 0 serves the full screen.
  int d = ++s.open_count;
  WindowRecord& w = s.windows[d];
  w.attribute = uint8_t((bg & 15) << 4 | (fg & 15));
  w.outer_top = box.top;
  w.outer_left = box.left;
  w.outer_bottom = box.bottom;
  w.outer_right = box.right;
  w.style = style;
  w.shadow = with_shadow;
  w.saved = std::move(saved);
  w.saved_top = box.top;
  w.saved_left = box.left;
  w.saved_rows = rows;
  w.saved_cols = cols;

  uint8_t a = s.colour_table[w.attribute];
  if (explode) explode_box(box, a, style);
  else draw_box(box, a, style);
  if (with_shadow) draw_shadow(box, s.colour_table[SHADOW_ATTRIBUTE]);

  // The writing area lies inside the frame, while the outer_ edges keep the whole box for the
  // title.
  int inset = style != 0 ? 1 : 0;
  w.top = box.top + inset;
  w.left = box.left + inset;
  w.bottom = box.bottom - inset;
  w.right = box.right - inset;
  // Opening a window ends a temporary switch to the full screen.
  s.full_screen = 0;
  s.depth = d;
  s.attribute = keep;
  w.attribute = keep;
  return 0;
}

int close_window() {
  ScreenState& s = screen_state();
  // A matching entry on top of refused uses up this close: the entry goes and no window is
  // touched.
  if (s.refused_count > 0 && s.refused[s.refused_count - 1] == s.open_count) {
    --s.refused_count;
    return 0;
  }
  if (s.open_count == 0) return -1;
  // The newest window goes first; its saved cells may show the windows below it, so another order
  // would restore the wrong picture.
  WindowRecord& w = s.windows[s.open_count];
  if (w.saved)
    for (int r = 0; r < w.saved_rows; ++r)
      std::memcpy(vram_cell(w.saved_top + r, w.saved_left), &w.saved[r * w.saved_cols * 2], w.saved_cols * 2);
  w.saved.reset();
  --s.open_count;
  if (s.full_screen) {
    // The full screen stays current. Only the depth to return to is lowered, so that
    // leave_full_screen cannot select the window just closed.
    s.depth_before_full_screen = std::min(s.depth_before_full_screen, s.open_count);
  } else {
    make_current(s.open_count);
  }
  return 0;
}

int window_depth() { return screen_state().open_count; }

void enter_full_screen() {
  ScreenState& s = screen_state();
  // Calls nest: only the outermost one notes the depth, since an inner one would note the full
  // screen itself.
  if (s.full_screen++ == 0) s.depth_before_full_screen = s.depth;
  make_current(0);
}

void leave_full_screen() {
  ScreenState& s = screen_state();
  // A call without a matching enter does nothing.
  if (s.full_screen == 0) return;
  if (--s.full_screen == 0) make_current(s.depth_before_full_screen);
}

void write_window_title(const char* text, int fg, int bg) {
  ScreenState& s = screen_state();
  uint8_t* base = output_base();
  if (!base) return;
  const WindowRecord& w = s.windows[s.depth];
  bool framed = s.depth != 0 && w.style != 0;
  int from = framed ? w.outer_left + 1 : w.outer_left;
  int width = (framed ? w.outer_right - 1 : w.outer_right) - from + 1;
  if (width <= 0) return;
  int len = std::min(int(std::strlen(text)), width);
  // Text too long is cut to the width. An odd remainder goes to the right: 5 characters in 20
  // columns leave 7 before and 8 after.
  int col = from + (width - len) / 2;
  uint8_t a = s.colour_table[(bg & 15) << 4 | (fg & 15)];
  for (int i = 0; i < len; ++i) {
    uint8_t* cell = base + (w.outer_top * SCREEN_COLS + col + i) * 2;
    cell[0] = uint8_t(text[i]);
    cell[1] = a;
  }
}

// These four give the writing area of the window selected by depth, which need not be the last one
// opened.
int last_row() { return screen_state().windows[screen_state().depth].bottom; }
int last_col() { return screen_state().windows[screen_state().depth].right; }
int window_top() { return screen_state().windows[screen_state().depth].top; }
int window_left() { return screen_state().windows[screen_state().depth].left; }

}  // namespace ui
