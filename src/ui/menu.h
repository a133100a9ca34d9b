#pragma once
// Pull-down menus and the menu bar.
namespace ui {

constexpr int MENU_DRAW_ONLY = 99;
constexpr int MENU_SPECIAL = 55;
constexpr int MENU_PREVIOUS = 101;
constexpr int MENU_NEXT = 102;
constexpr int MENU_CANCEL = 103;

// table[0] is the title, table[1..n] the items (CP437, zero-terminated).
using MenuTable = const char* const*;

int pull_down_menu(MenuTable table, int n, int current, int top, int left, int mode, unsigned help_base);
void show_menu_bar(int entries, int current);
// Marks bar entry `current` (1..8) on row 1 without redrawing the screen;
// the cursor stays where it was.
void highlight_bar_entry(int current);

}  // namespace ui
