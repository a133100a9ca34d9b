// Help windows: F10 in a field or menu. Until texts can be edited in place
// they are shown read-only in the help window's layout.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "ui/box_scope.h"
#include "ui/help_text.h"
#include "ui/input.h"
#include "ui/message_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace ui {

namespace {

// Counts nested show_help calls: one text and one more opened from it. A third request returns 0
// at once and draws nothing.
constexpr int MAX_HELP_DEPTH = 2;
// Rows count from the top of the window. The text fills rows 2 to 15, so the legend in row 16
// follows directly; changing one of the three means changing the others.
constexpr int FIRST_TEXT_ROW = 2, TEXT_ROWS = 14, LEGEND_ROW = 16;
constexpr int TEXT_COLUMN = 1;

// The help window drawn without its image (window file missing).
bool open_plain_help_window() {
  if (open_window(3, 7, 21, 72, 0, 7, 1, false, SHADOW_ON) != 0) return false;
  write_window_title(" Hilfe ", 0, 7);
  set_cursor(1, 0);
  repeat_char(0xC4, last_col() - window_left() + 1);
  set_cursor(LEGEND_ROW, 1);
  write_text("↑↓ Bild↑↓ Pos1 Ende: blättern   ESC: zurück   F10: Hilfe"_cp);
  return true;
}

bool open_help_window() {
  // The plain window stands in only when the image cannot be loaded, so help still opens without
  // the window file.
  if (load_window_image(HELP_WINDOW) == 0) {
    show_window_image(false, SHADOW_ON);
    return true;
  }
  return open_plain_help_window();
}

// Repaints the heading and all text rows on each call. Every row is blanked before it is written,
// so a shorter line leaves nothing of the longer one before it.
void draw_text(uint16_t help_no, const std::vector<std::string>& lines, int top) {
  int width = last_col() - window_left() + 1;
  set_cursor(0, 1);
  repeat_char(' ', width - 2);
  print_at_cursor("Hilfetext Nr. %u", unsigned(help_no));
  int n = int(lines.size());
  if (n > TEXT_ROWS) {
    char where[40];
    // With 30 lines and top 14 this gives 28, shown as "Zeile 15-28 von 30". On the last page the
    // line count is the limit.
    int last = top + TEXT_ROWS < n ? top + TEXT_ROWS : n;
    int len = std::snprintf(where, sizeof where, "Zeile %d-%d von %d", top + 1, last, n);
    set_cursor(0, width - 1 - len);
    write_text(where);
  }
  for (int r = 0; r < TEXT_ROWS; ++r) {
    set_cursor(FIRST_TEXT_ROW + r, TEXT_COLUMN);
    repeat_char(' ', width - TEXT_COLUMN - 1);
    if (top + r < n) write_text(lines[size_t(top + r)].c_str());
  }
}

}  // namespace

int view_help_text(uint16_t help_no) {
  std::vector<std::string> lines;
  // A failed read and an empty text both become a one-line notice, so the viewer has at least one
  // line to show and store errors do not reach the caller.
  if (read_help_text(help_no, lines) != 0 || lines.empty()) {
    lines = {"Zu dieser Stelle ist noch kein Hilfetext vorhanden."};
  }
  BoxScope box;
  if (!open_help_window()) return -1;
  box.adopt_window();
  set_colours(0, 7);
  set_cursor_size(0);
  int n = int(lines.size());
  // The highest top line that still fills the page: 30 lines give 16. Page down from 0 then goes
  // to 14, and from there to 16 instead of 28.
  int max_top = n > TEXT_ROWS ? n - TEXT_ROWS : 0;
  int top = 0;
  for (bool done = false; !done;) {
    draw_text(help_no, lines, top);
    uint16_t key = read_key_word();
    uint8_t ch = platform::key_char(key);
    if (ch == 27 || ch == 13) break;
    if (ch) continue;
    switch (platform::key_scan(key)) {
      case platform::SCAN_UP: top = top > 0 ? top - 1 : 0; break;
      case platform::SCAN_DOWN: top = top < max_top ? top + 1 : max_top; break;
      case platform::SCAN_PGUP: top = top > TEXT_ROWS ? top - TEXT_ROWS : 0; break;
      case platform::SCAN_PGDN: top = top + TEXT_ROWS < max_top ? top + TEXT_ROWS : max_top; break;
      case platform::SCAN_HOME: top = 0; break;
      case platform::SCAN_END: top = max_top; break;
      case platform::SCAN_F1: done = true; break;
      // The nested viewer turns the cursor back on when it ends, so it must be hidden again here.
      case platform::SCAN_F10: show_help(HELP_ON_HELP); set_cursor_size(0); break;
      case platform::SCAN_SHIFT_F1: dump_screen_to_file(); break;
      default: break;
    }
  }
  set_cursor_size(7);
  return 0;
}

// The depth is raised before the editor or viewer runs and lowered afterwards, so help requested
// from inside either one counts as nested. A registered editor replaces the viewer completely.
int show_help(uint16_t help_no) {
  MessageState& s = message_state();
  if (s.help_depth >= MAX_HELP_DEPTH) return 0;
  ++s.help_depth;
  int result = s.help_editor ? s.help_editor(help_no) : view_help_text(help_no);
  --s.help_depth;
  return result;
}

void set_help_text_editor(int (*editor)(uint16_t help_no)) { message_state().help_editor = editor; }
int help_nesting() { return message_state().help_depth; }

}  // namespace ui
