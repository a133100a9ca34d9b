// Printer bytes laid out into pages as an Epson-compatible dot-matrix
// printer would: the control sequences a firm configures for such a
// printer (ESC E bold, SO wide, SI condensed, ESC - underline …) are what
// the PDF and the viewer draw, so every output shows the same emphasis.
// Unknown escape sequences are skipped with their parameter byte; other
// control bytes move nothing.
#include <cstddef>

#include "print/print_internal.h"

namespace print {

namespace {

constexpr uint8_t ESC = 0x1B;

struct Printer {
  std::vector<PrintedPage> pages;
  PrintedPage page;
  bool page_started = false;
  int line = 0;
  size_t col = 0;
  uint8_t style = 0;
  bool wide_for_line = false;  // SO: until the line end
  bool moved_on = false;       // the paper moved on by itself; a form feed now adds no sheet
  int lines_per_page;

  explicit Printer(int lpp) : lines_per_page(lpp) {}

  void start_page() {
    moved_on = false;
    if (page_started) return;
    page_started = true;
    page.assign(1, PrintedLine{});
    line = 0;
  }
  void eject() {
    start_page();
    pages.push_back(std::move(page));
    page.clear();
    page_started = false;
    col = 0;
  }
  void line_feed() {
    start_page();
    wide_for_line = false;
    if (line + 1 >= lines_per_page) {
      eject();
      moved_on = true;
      return;
    }
    ++line;
    page.emplace_back();
  }
  void put(uint8_t ch) {
    start_page();
    PrintedLine& l = page[size_t(line)];
    if (l.size() <= col) l.resize(col + 1);
    l[col] = Cell{ch, uint8_t(style | (wide_for_line ? STYLE_WIDE : 0))};
    ++col;
  }
  void set(uint8_t flag, bool on) { style = on ? uint8_t(style | flag) : uint8_t(style & ~flag); }

  void master_select(uint8_t n) {
    set(STYLE_ELITE, n & 1);
    set(STYLE_CONDENSED, n & 4);
    set(STYLE_BOLD, n & 8);
    set(STYLE_WIDE, n & 32);
    set(STYLE_UNDERLINE, n & 128);
  }

  // An escape sequence at bytes[i] (the ESC); returns the bytes it takes.
  size_t escape(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) return 1;
    uint8_t c = uint8_t(b[i + 1]);
    auto arg = [&](size_t k) -> int { return i + k < b.size() ? uint8_t(b[i + k]) : -1; };
    auto flag_arg = [&](int v) { return v == 1 || v == '1'; };
    switch (c) {
      case 'E': case 'G': set(STYLE_BOLD, true); return 2;
      case 'F': case 'H': set(STYLE_BOLD, false); return 2;
      case 'M': set(STYLE_ELITE, true); return 2;
      case 'P': set(STYLE_ELITE, false); set(STYLE_CONDENSED, false); return 2;
      case 0x0F: set(STYLE_CONDENSED, true); return 2;
      case 0x0E: wide_for_line = true; return 2;
      case '@': style = 0; wide_for_line = false; return 2;
      case 'W': set(STYLE_WIDE, flag_arg(arg(2))); return 3;
      case '-': set(STYLE_UNDERLINE, flag_arg(arg(2))); return 3;
      case '!': if (arg(2) >= 0) master_select(uint8_t(arg(2))); return 3;
      case '4': case '5': case '8': case '9': case '<': case '=': case '#': return 2;
      case 'C': return arg(2) == 0 ? 4 : 3;
      default: return 3;  // most ESC/P commands have one parameter byte
    }
  }
};

}  // namespace

std::vector<PrintedPage> lay_out_pages(std::string_view b, int lines_per_page) {
  Printer p(lines_per_page < 1 ? LINES_PER_PAGE : lines_per_page);
  for (size_t i = 0; i < b.size();) {
    uint8_t c = uint8_t(b[i]);
    switch (c) {
      case '\r': p.col = 0; ++i; continue;
      case '\n': p.line_feed(); p.col = 0; ++i; continue;
      case '\f':
        if (!p.moved_on) p.eject();
        p.moved_on = false;
        ++i;
        continue;
      case 0x0E: p.wide_for_line = true; ++i; continue;
      case 0x14: p.wide_for_line = false; ++i; continue;
      case 0x0F: p.set(STYLE_CONDENSED, true); ++i; continue;
      case 0x12: p.set(STYLE_CONDENSED, false); ++i; continue;
      case ESC: i += p.escape(b, i); continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) { ++i; continue; }
    p.put(c);
    ++i;
  }
  // Text after the last form feed is a page of its own, as the printer
  // would show it once the paper is moved on.
  if (p.page_started) {
    bool blank = true;
    for (const PrintedLine& l : p.page)
      if (!line_text(l).empty()) blank = false;
    if (!blank || p.page.size() > 1) p.pages.push_back(std::move(p.page));
  }
  return p.pages;
}

std::string line_text(const PrintedLine& line) {
  std::string t;
  for (const Cell& c : line) t += char(c.ch);
  size_t end = t.find_last_not_of(' ');
  t.resize(end == std::string::npos ? 0 : end + 1);
  return t;
}

}  // namespace print
