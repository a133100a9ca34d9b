/*
 * Opens stored window images and writes bytes and one-row messages into the current window for the
 * tools.
 */
#include "tools/tool_windows.h"

#include "ui/screen.h"

namespace tools {

bool open_window_image(int n, bool explode, bool shadow) {
  if (ui::load_window_image(n) != 0) return false;
  int depth = ui::window_depth();
  ui::show_window_image(explode, shadow ? ui::SHADOW_ON : 0);
  // An unchanged depth shows that no window was opened, so the caller gets false and has nothing
  // to close.
  if (ui::window_depth() == depth) {
    ui::close_window();  // takes back the refusal noted by the toolkit
    return false;
  }
  return true;
}

void write_bytes_at(int row, int col, const uint8_t* bytes, int n) {
  ui::set_cursor(row, col);
  for (int i = 0; i < n; ++i) ui::write_char(bytes[i] ? bytes[i] : ' ');
}

void show_row_message(int row, int width, const char* text, int fg, int bg) {
  ui::set_colours(fg, bg);
  ui::set_cursor(row, 0);
  ui::repeat_char(' ', width);
  ui::set_cursor(row, 0);
  ui::write_text(text);
}

}  // namespace tools
