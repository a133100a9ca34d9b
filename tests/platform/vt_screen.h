#pragma once
// A small xterm-like terminal for tests: it plays back what the renderer
// sent and shows what a user would see. Anything it does not understand
// (and every raw control byte that a terminal would act on) is listed in
// `problems`, so that a test fails on it instead of passing by luck.
#include <string>
#include <string_view>
#include <vector>

namespace vttest {

struct VtCell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;  // ANSI colour numbers 0..255; the default is 7 on 0
  bool bold = false, reverse = false;
};

struct VtScreen {
  int rows = 0, cols = 0;
  std::vector<VtCell> cells;
  int row = 0, col = 0;
  bool wrap_pending = false;
  int top = 0, bottom = 0;  // scrolling region
  VtCell pen;
  char32_t last_printed = U' ';
  bool cursor_visible = true;
  bool alternate_screen = false;
  bool application_cursor_keys = false;  // ESC [ ? 1 h: cursor keys send ESC O A
  bool application_keypad = false;       // ESC =: the keypad sends ESC O p ...
  int bells = 0;
  std::string partial;  // an incomplete sequence or character at the end of the input
  std::vector<std::string> problems;
};

VtScreen vt_make(int rows, int cols);
void vt_resize(VtScreen& vt, int rows, int cols);
void vt_feed(VtScreen& vt, std::string_view bytes);
const VtCell& vt_cell(const VtScreen& vt, int row, int col);
std::string vt_row_text(const VtScreen& vt, int row);  // UTF-8
std::string vt_text(const VtScreen& vt);               // rows joined by '\n'

}  // namespace vttest
