#pragma once
// Sources of screens (forms/screens/*.scr) and window images
// (forms/windows/*.wnd): text and colours as they appear, input fields
// marked in place. The format is described in forms/FORMAT.md.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formc.h"

namespace formc {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int MAX_SCREEN_PAGES = 4;
constexpr int MAX_SCREEN_NUMBER = 999;
constexpr int MAX_WINDOW_NUMBER = 499;

// A run of '@' in the text, named by the page's `fields` list. Row and
// column are those of the page (for windows: inside the window image).
struct FieldMarker {
  std::string name;
  int page = 0, row = 0, col = 0, width = 0;
  int line = 0;  // source line, for messages
};

// Cells of one page, character then attribute (CP437), row-major.
struct FormPage {
  int rows = 0, cols = 0;
  std::vector<uint8_t> cells;  // rows * cols * 2
};

struct FormSource {
  enum Kind { SCREEN, WINDOW } kind = SCREEN;
  fs::path file;
  int number = -1;
  int at_row = 0, at_col = 0;  // windows: top-left corner on the screen
  std::vector<FormPage> pages;  // screens: 25 x 80 each; windows: one page of its own size
  std::vector<FieldMarker> fields;
};

// Parses one source given as text; every problem goes to `diag` with its
// line. Returns true when there was none.
bool parse_form(std::string_view text, const fs::path& file, FormSource& out, Diagnostics& diag);
bool parse_form_file(const fs::path& file, FormSource& out, Diagnostics& diag);

// All sources of a folder of forms/ ("screens" or "windows") in file-name
// order, each checked on its own and against the others (numbers, and for
// screens the slots their pages occupy). Only sources without errors are
// returned.
std::vector<FormSource> parse_screens(const fs::path& forms, Diagnostics& diag);
std::vector<FormSource> parse_windows(const fs::path& forms, Diagnostics& diag);

}  // namespace formc
