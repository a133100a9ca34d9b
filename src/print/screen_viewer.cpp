// The printout on screen ("CON", the print preview): the pages one under
// the other, each headed by a rule with its number, bold print brighter.
// Up/Down scroll a line, PgUp/PgDn a screen, Home/End go to the first and
// last screen, Left/Right move sideways (lines are up to 136 characters
// wide), ESC ends. The screen under it is given back unchanged.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/keyboard.h"
#include "print/print_internal.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace print {

namespace {

constexpr int TEXT_ROWS = 24, COLS = 80, SIDE_STEP = 10;
constexpr int TEXT_FG = 0, TEXT_BG = 7, BOLD_FG = 1, RULE_FG = 8;

struct ViewLine {
  const PrintedLine* line = nullptr;  // null: the rule before a page
  int page = 0;
};

void draw(const std::vector<ViewLine>& lines, int top, int left, int pages, const JobTitle& title) {
  for (int r = 0; r < TEXT_ROWS; ++r) {
    ui::set_cursor(r, 0);
    ui::set_colours(TEXT_FG, TEXT_BG);
    ui::repeat_char(' ', COLS);
    size_t i = size_t(top + r);
    if (i >= lines.size()) continue;
    const ViewLine& v = lines[i];
    ui::set_cursor(r, 0);
    if (!v.line) {
      char head[40];
      std::snprintf(head, sizeof head, " Seite %d ", v.page);
      ui::set_colours(RULE_FG, TEXT_BG);
      ui::repeat_char(0xC4, 3);
      ui::write_text(head);
      ui::repeat_char(0xC4, COLS - 3 - int(std::strlen(head)));
      continue;
    }
    for (int c = 0; c < COLS; ++c) {
      size_t k = size_t(left + c);
      if (k >= v.line->size()) break;
      const Cell& cell = (*v.line)[k];
      ui::set_colours((cell.style & STYLE_BOLD) ? BOLD_FG : TEXT_FG, TEXT_BG);
      ui::set_cursor(r, c);
      ui::write_char(cell.ch < 0x20 ? ' ' : cell.ch);
    }
  }
  int page = lines.empty() ? 0 : lines[size_t(std::min<int>(top, int(lines.size()) - 1))].page;
  char status[120];
  std::snprintf(status, sizeof status, " %-.28s %-.10s  Seite %d von %d   \x18\x19 Bild\x18\x19 Pos1 Ende \x1B\x1A  ESC=Ende",
                title.kind.c_str(), title.number.c_str(), page, pages);
  ui::set_cursor(TEXT_ROWS, 0);
  ui::set_colours(15, 1);
  ui::repeat_char(' ', COLS);
  ui::set_cursor(TEXT_ROWS, 0);
  ui::write_text_n(status, COLS);
}

}  // namespace

void show_print_viewer(const std::vector<PrintedPage>& pages, const JobTitle& title) {
  std::vector<ViewLine> lines;
  int widest = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    lines.push_back({nullptr, int(p + 1)});
    // The empty line after the last line end of a page is not shown.
    size_t n = pages[p].size();
    while (n > 0 && line_text(pages[p][n - 1]).empty()) --n;
    for (size_t i = 0; i < n; ++i) {
      const PrintedLine& l = pages[p][i];
      lines.push_back({&l, int(p + 1)});
      widest = std::max(widest, int(l.size()));
    }
  }
  ui::BoxScope box;
  if (!box.open(0, 0, 24, 79, TEXT_FG, TEXT_BG, 0, false, 0)) return;
  int last_top = std::max(0, int(lines.size()) - TEXT_ROWS);
  int last_left = std::max(0, widest - COLS);
  int top = 0, left = 0;
  for (;;) {
    draw(lines, top, left, int(pages.size()), title);
    uint16_t key = ui::read_key_word_without_clock();
    if (platform::key_char(key) == 0x1B) break;
    if (platform::key_char(key) != 0) continue;
    switch (platform::key_scan(key)) {
      case platform::SCAN_DOWN: ++top; break;
      case platform::SCAN_UP: --top; break;
      case platform::SCAN_PGDN: top += TEXT_ROWS; break;
      case platform::SCAN_PGUP: top -= TEXT_ROWS; break;
      case platform::SCAN_HOME: case platform::SCAN_CTRL_HOME: top = 0; left = 0; break;
      case platform::SCAN_END: case platform::SCAN_CTRL_END: top = last_top; break;
      case platform::SCAN_RIGHT: left += SIDE_STEP; break;
      case platform::SCAN_LEFT: left -= SIDE_STEP; break;
      default: break;
    }
    top = std::clamp(top, 0, last_top);
    left = std::clamp(left, 0, last_left);
  }
}

}  // namespace print
