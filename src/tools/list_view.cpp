/*
 * Keeps three things in step: the current entry of the scan, the record buffer and the highlighted
 * row. list_fill draws the first rows and sets all three to the first match; after that list_move
 * changes them, and list_page and list_run repeat it. A move steps the scan before it touches the
 * screen, so an error leaves the list as it was shown.
 */
#include "tools/list_view.h"

#include <vector>

#include "platform/display.h"
#include "store/dictionary.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace tools {

namespace {

constexpr int KEY_ESC = 27;

// Blanks in the row's colours: clearing the characters alone would leave
// the highlight's colour on the cells between the columns drawn after.
void blank_row(const ListView& v, int row) {
  ui::set_colours(v.fg, v.bg);
  ui::set_cursor(row, 0);
  ui::repeat_char(' ', platform::SCREEN_COLS);
}

void draw_at(const ListView& v, int index, const uint8_t* record) {
  blank_row(v, v.first_row + index);
  ui::set_colours(v.fg, v.bg);
  if (v.draw) v.draw(v.first_row + index, record);
}

}  // namespace

void list_paint_highlight(const ListView& v, bool on) {
  ui::set_cursor(v.first_row + v.highlight, v.column);
  if (on) ui::paint_attributes(v.highlight_fg, v.highlight_bg, v.width);
  else ui::paint_attributes(v.fg, v.bg, v.width);
  ui::set_colours(v.fg, v.bg);
}

int list_fill(ListView& v, PrefixScan& s, uint8_t* record) {
  for (int r = 0; r < v.rows; ++r) blank_row(v, v.first_row + r);
  v.shown = 0;
  v.highlight = 0;
  // Read into a scratch copy first: a failed start leaves `record` alone.
  std::vector<uint8_t> scratch(record, record + store::WORK_RECORD_SIZE);
  int e = scan_first(s, scratch.data());
  if (e != 0) return e;
  PrefixScan at_first = s;
  std::copy(scratch.begin(), scratch.end(), record);
  draw_at(v, 0, record);
  v.shown = 1;
  while (v.shown < v.rows && scan_step(s, record, 1) == 0) draw_at(v, v.shown++, record);
  // Filling moved the scan on to the last row drawn. The saved copy takes it back to the first
  // entry, and the reread brings that entry into record again.
  s = at_first;
  scan_reread(s, record);
  list_paint_highlight(v, true);
  return 0;
}

int list_move(ListView& v, PrefixScan& s, uint8_t* record, int dir) {
  int e = scan_step(s, record, dir);
  if (e != 0) return e;
  list_paint_highlight(v, false);
  int last = v.first_row + v.rows - 1;
  if (dir > 0) {
    if (v.highlight < v.shown - 1) {
      ++v.highlight;
    } else if (v.shown < v.rows) {
      v.highlight = v.shown++;
      draw_at(v, v.highlight, record);
    } else {
      ui::set_colours(v.fg, v.bg);
      ui::scroll_window_up(v.first_row, last, 1);
      draw_at(v, v.highlight, record);
    }
  } else {
    if (v.highlight > 0) {
      --v.highlight;
    } else {
      ui::set_colours(v.fg, v.bg);
      ui::scroll_window_down(v.first_row, last, 1);
      // Scrolling down pushes the bottom row out of a full list, so shown grows only while it is
      // below rows.
      if (v.shown < v.rows) ++v.shown;
      draw_at(v, 0, record);
    }
  }
  list_paint_highlight(v, true);
  return 0;
}

int list_page(ListView& v, PrefixScan& s, uint8_t* record, int dir, int n) {
  for (int i = 0; i < n; ++i)
    if (int e = list_move(v, s, record, dir)) return e;
  return 0;
}

int list_run(ListView& v, PrefixScan& s, uint8_t* record, int dir) {
  for (;;) {
    if (int e = list_move(v, s, record, dir)) return e;
    if (ui::key_available()) {
      int k = ui::read_key();
      // The scan code after a 0 is read off as well, or it would pass for a key of its own on the
      // next round.
      if (k == 0) ui::read_key();
      else if (k == KEY_ESC) return 0;
    }
  }
}

}  // namespace tools
