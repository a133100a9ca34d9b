// Pull-down menus and the menu bar of the main screen.
#include "ui/menu.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "ui/screen_state.h"

namespace ui {

namespace {

constexpr int MAIN_SCREEN = 51;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr uint16_t SPECIAL_HELP_BASE = 40000;
constexpr int MARKER = 0xB1;
constexpr int POINTER = 0x10;
constexpr int POINTER_BG = 11;

using S = ColourScheme;

// Cell writes relative to the menu window; rows and columns that fell off
// the screen are skipped instead of piling up on the last row.
struct MenuBox {
  int width;  // w: the right frame column
  bool fits(int r, int c) const { return window_top() + r <= last_row() && window_left() + c <= last_col(); }
  void put(int r, int c, uint8_t ch) const {
    if (!fits(r, c)) return;
    set_cursor(r, c);
    write_char(ch);
  }
  void run(int r, int c0, int c1, uint8_t ch) const {
    for (int c = c0; c <= c1; ++c) put(r, c, ch);
  }
  void text(int r, int c, const char* t) const {
    if (!fits(r, c)) return;
    set_cursor(r, c);
    write_text(t);
  }
  void paint(int r, int c0, int c1, int fg, int bg) const {
    if (!fits(r, c0) || c1 < c0) return;
    set_cursor(r, c0);
    paint_attributes(fg, bg, c1 - c0 + 1);
  }
};

int text_length(const char* t) { return t ? int(std::strlen(t)) : 0; }
const char* item_text(MenuTable table, int i) { return table[i] ? table[i] : ""; }

void draw_menu(const MenuBox& m, MenuTable table, int n) {
  int w = m.width;
  m.put(0, 0, 0xC9);
  m.run(0, 1, w - 1, 0xCD);
  m.put(0, w, 0xBB);
  m.put(1, 0, 0xBA);
  m.text(1, (w - text_length(table[0])) / 2, item_text(table, 0));
  m.put(1, w, 0xBA);
  m.paint(1, 1, w - 1, S::SELECT_FG, S::SELECT_BG);
  m.put(2, 0, 0xCC);
  m.put(2, 1, 0xCD);
  m.put(2, 2, 0xD1);
  m.run(2, 3, w - 1, 0xCD);
  m.put(2, w, 0xB9);
  for (int k = 1; k <= n; ++k) {
    m.put(k + 2, 0, 0xBA);
    m.put(k + 2, 1, MARKER);
    m.put(k + 2, 2, 0xB3);
    m.text(k + 2, 3, item_text(table, k));
    m.put(k + 2, w, 0xBA);
  }
  m.put(n + 3, 0, 0xC8);
  m.put(n + 3, 1, 0xCD);
  m.put(n + 3, 2, 0xCF);
  m.run(n + 3, 3, w - 1, 0xCD);
  m.put(n + 3, w, 0xBC);
}

void highlight(const MenuBox& m, int k, bool on) {
  if (on) {
    m.paint(k + 2, 3, m.width - 1, S::SELECT_FG, S::SELECT_BG);
    m.put(k + 2, 1, POINTER);
    m.paint(k + 2, 1, 1, S::SELECT_FG, POINTER_BG);
  } else {
    m.paint(k + 2, 3, m.width - 1, S::NORMAL_FG, S::NORMAL_BG);
    m.put(k + 2, 1, MARKER);
  }
}

// The item the hot key leads to: the next one after `current` starting
// with that letter, wrapping round; `current` when there is none.
int hot_key_item(MenuTable table, int n, int current, int key) {
  uint8_t want = platform::to_upper_437(uint8_t(key));
  for (int step = 1; step < n; ++step) {
    int k = (current - 1 + step) % n + 1;
    if (platform::to_upper_437(uint8_t(item_text(table, k)[0])) == want) return k;
  }
  return current;
}

// The keys that work in every menu. The functions behind them come from
// the modules that register them; without one the key does nothing.
void global_key(int scan, int mode, int item, unsigned help_base) {
  GlobalFunctions& g = global_functions();
  switch (scan) {
    case platform::SCAN_F10: {
      bool special = mode == MENU_SPECIAL && item < 6;
      show_help(uint16_t(special ? SPECIAL_HELP_BASE + 100 * item : help_base + 100u * unsigned(item)));
      break;
    }
    case platform::SCAN_F9:
      if (mode != MENU_SPECIAL && g.special_functions) g.special_functions();
      break;
    case platform::SCAN_ALT_K:
      if (g.appointment_calendar) g.appointment_calendar("     ");
      break;
    case platform::SCAN_SHIFT_F1 + 7:  // Shift+F8
      if (g.customer_open_items) g.customer_open_items();
      break;
    case platform::SCAN_SHIFT_F1 + 6:  // Shift+F7
      if (g.change_current_supplier) g.change_current_supplier();
      break;
    case platform::SCAN_SHIFT_F1:
      dump_screen_to_file();
      break;
    default:
      return;
  }
  // Whatever the function did with colours and cursor, the menu goes on
  // as it was.
  set_colours(S::NORMAL_FG, S::NORMAL_BG);
  set_cursor_size(0);
}

}  // namespace

int pull_down_menu(MenuTable table, int n, int current, int top, int left, int mode, unsigned help_base) {
  set_colours(S::NORMAL_FG, S::NORMAL_BG);
  if (top > 20 || top < 0) top = 5;
  if (left >= platform::SCREEN_COLS || left < 0) left = 0;
  int longest = 0;
  for (int i = 0; i <= std::max(n, 0); ++i) longest = std::max(longest, text_length(table[i]));
  int w = 4 + longest;
  if (left + w >= platform::SCREEN_COLS - 1) left = std::max(0, platform::SCREEN_COLS - 2 - w);
  current = std::clamp(current, 1, std::max(n, 1));
  set_cursor_size(0);
  // Without a window there is no menu; the caller's close_window must then
  // not take another window with it.
  if (n < 1 || open_window(top, left, top + n + 3, left + w, S::NORMAL_FG, S::NORMAL_BG, 0, false, SHADOW_ON) != 0) {
    note_refused_window();
    set_cursor_size(7);
    return mode == MENU_DRAW_ONLY ? 0 : MENU_CANCEL;
  }
  MenuBox m{w};
  draw_menu(m, table, n);
  if (mode == MENU_DRAW_ONLY) {
    highlight(m, current, true);
    return 0;
  }
  int result = 0;
  while (result == 0) {
    highlight(m, current, true);
    int key = read_key();
    if (key == KEY_ENTER) {
      result = current;
    } else if (key == KEY_ESC) {
      result = MENU_CANCEL;
    } else if (key != 0) {
      highlight(m, current, false);
      current = hot_key_item(table, n, current, key);
    } else {
      int scan = read_key();
      if (scan == platform::SCAN_UP) {
        highlight(m, current, false);
        current = current == 1 ? n : current - 1;
      } else if (scan == platform::SCAN_DOWN) {
        highlight(m, current, false);
        current = current == n ? 1 : current + 1;
      } else if (scan == platform::SCAN_LEFT) {
        result = MENU_PREVIOUS;
      } else if (scan == platform::SCAN_RIGHT) {
        result = MENU_NEXT;
      } else {
        global_key(scan, mode, current, help_base);
      }
    }
  }
  set_cursor_size(7);
  return result;
}

void show_menu_bar(int entries, int current) {
  show_screen(MAIN_SCREEN, 1);
  if (current < 1 || current > entries) return;
  highlight_bar_entry(current);
}

void highlight_bar_entry(int current) {
  int col = current == 1 ? 1 : 10 * (current - 1);
  int width = current == 1 ? 8 : 9;
  ScreenState& s = screen_state();
  int row = s.cursor_row, column = s.cursor_col;
  enter_full_screen();
  set_cursor(1, col);
  paint_attributes(15, 9, width);
  leave_full_screen();
  // The bar does not move the cursor of whoever called it.
  s.cursor_row = row;
  s.cursor_col = column;
  platform::set_hw_cursor(std::min(row, platform::SCREEN_ROWS - 1), std::min(column, platform::SCREEN_COLS - 1));
}

}  // namespace ui
