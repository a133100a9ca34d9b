/*
 * Plays terminal output into a grid of cells, as a user would see it. vt_feed splits the bytes
 * into escape sequences, control bytes and UTF-8 characters; csi carries out cursor moves, erasing
 * and scrolling and hands colours to sgr, while print writes characters with the current pen. All
 * state lives in VtScreen, including an unfinished tail that waits in partial for the next call,
 * so output may be cut at any byte. Malformed bytes and unknown final letters are noted in
 * problems and reading goes on. The grid must be sized by vt_make or vt_resize before feeding, as
 * cells are indexed unchecked.
 */
#include "vt_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace vttest {

namespace {

// Takes only the colours from the pen; bold and reverse keep their defaults.
VtCell blank(const VtScreen& vt) {
  VtCell c;
  c.fg = vt.pen.fg;
  c.bg = vt.pen.bg;  // erasing fills with the current background
  return c;
}

// Rows lie one after the other, counted from 0: with 80 columns, row 1 column 2 is cell 82.
VtCell& at(VtScreen& vt, int r, int c) { return vt.cells[size_t(r * vt.cols + c)]; }

// Moves only the rows top to bottom, both included. Copying from the top down reads each row
// before it is overwritten.
void scroll_up(VtScreen& vt, int n) {
  for (int k = 0; k < n; ++k) {
    for (int r = vt.top; r < vt.bottom; ++r)
      for (int c = 0; c < vt.cols; ++c) at(vt, r, c) = at(vt, r + 1, c);
    for (int c = 0; c < vt.cols; ++c) at(vt, vt.bottom, c) = blank(vt);
  }
}

// Scrolls only on the last row of the region. On the last screen row below a region nothing moves.
// The column stays, since a carriage return is a separate byte.
void line_feed(VtScreen& vt) {
  if (vt.row == vt.bottom) scroll_up(vt, 1);
  else if (vt.row < vt.rows - 1) ++vt.row;
}

// Wrapping is put off: with 80 columns the 80th character lands in column 79 and only sets
// wrap_pending, and the 81st moves to the next line first. Wrapping at once would scroll the
// screen whenever its bottom right cell is drawn.
void print(VtScreen& vt, char32_t u) {
  if (vt.wrap_pending) {
    vt.col = 0;
    line_feed(vt);
    vt.wrap_pending = false;
  }
  VtCell& cell = at(vt, vt.row, vt.col);
  cell = vt.pen;
  cell.ch = u;
  vt.last_printed = u;
  if (vt.col == vt.cols - 1) vt.wrap_pending = true;
  else ++vt.col;
}

// Both ends are included and cut to the row, so a count reaching past the edge is harmless.
void erase(VtScreen& vt, int r, int c0, int c1) {
  for (int c = std::max(c0, 0); c <= std::min(c1, vt.cols - 1); ++c) at(vt, r, c) = blank(vt);
}

// An omitted number becomes -1, which keeps it apart from a written 0: "5;;7" gives 5, -1, 7. The
// result has at least one entry, even for an empty string.
std::vector<int> params_of(std::string_view p) {
  std::vector<int> v;
  int value = -1;
  for (char c : p) {
    if (c >= '0' && c <= '9') value = (value < 0 ? 0 : value) * 10 + (c - '0');
    else if (c == ';') { v.push_back(value); value = -1; }
  }
  v.push_back(value);
  return v;
}

int param(const std::vector<int>& v, size_t i, int dflt) {
  return i < v.size() && v[i] >= 0 ? v[i] : dflt;
}

// Changes the pen only, from left to right; cells already printed keep their look. An empty list
// counts as 0 and resets the pen.
void sgr(VtScreen& vt, const std::vector<int>& v) {
  for (size_t i = 0; i < v.size(); ++i) {
    int p = v[i] < 0 ? 0 : v[i];
    if (p == 0) { vt.pen = VtCell{}; }
    else if (p == 1) vt.pen.bold = true;
    else if (p == 22) vt.pen.bold = false;
    else if (p == 7) vt.pen.reverse = true;
    else if (p == 27) vt.pen.reverse = false;
    else if (p >= 30 && p <= 37) vt.pen.fg = p - 30;
    else if (p == 39) vt.pen.fg = 7;
    else if (p >= 40 && p <= 47) vt.pen.bg = p - 40;
    else if (p == 49) vt.pen.bg = 0;
    else if (p >= 90 && p <= 97) vt.pen.fg = p - 90 + 8;
    else if (p >= 100 && p <= 107) vt.pen.bg = p - 100 + 8;
    else if ((p == 38 || p == 48) && param(v, i + 1, 0) == 5) {
      (p == 38 ? vt.pen.fg : vt.pen.bg) = param(v, i + 2, 0);
      // Steps over the 5 and the colour number. Otherwise the 1 in 38;5;1 would be read again as
      // bold.
      i += 2;
    } else if (p == 2 || p == 3 || p == 4 || p == 5 || p == 10 || p == 11 || p == 23 || p == 24 || p == 25) {
      // dim, italic, underline, blink, character sets: no effect here
    } else {
      vt.problems.push_back("SGR " + std::to_string(p));
    }
  }
}

void csi(VtScreen& vt, std::string_view body) {
  char final = body.back();
  std::string_view p = body.substr(0, body.size() - 1);
  bool priv = !p.empty() && (p[0] == '?' || p[0] == '>');
  std::vector<int> v = params_of(priv ? p.substr(1) : p);
  int n = param(v, 0, 1);
  // Any sequence but a colour change cancels the pending wrap. Colours must keep it, because they
  // may change between the last column and the next character.
  if (final != 'm') vt.wrap_pending = false;
  if (priv) {
    if (final == 'h' || final == 'l') {
      bool on = final == 'h';
      for (int mode : v) {
        if (mode == 25) vt.cursor_visible = on;
        else if (mode == 1) vt.application_cursor_keys = on;
        else if (mode == 1049 || mode == 47 || mode == 1047) {
          vt.alternate_screen = on;
          // Both screens share one grid, so switching either way empties it and leaving does not
          // bring the old contents back.
          for (auto& c : vt.cells) c = VtCell{};
        }
      }
      return;
    }
    vt.problems.push_back("CSI " + std::string(body));
    return;
  }
  switch (final) {
    case 'H': case 'f':
      // Positions are sent counted from 1 and kept from 0: "6;11H" goes to row 5, column 10.
      vt.row = std::clamp(param(v, 0, 1) - 1, 0, vt.rows - 1);
      vt.col = std::clamp(param(v, 1, 1) - 1, 0, vt.cols - 1);
      break;
    case 'A': vt.row = std::max(vt.row - n, 0); break;
    case 'B': vt.row = std::min(vt.row + n, vt.rows - 1); break;
    case 'C': vt.col = std::min(vt.col + n, vt.cols - 1); break;
    case 'D': vt.col = std::max(vt.col - n, 0); break;
    case 'E': vt.row = std::min(vt.row + n, vt.rows - 1); vt.col = 0; break;
    case 'F': vt.row = std::max(vt.row - n, 0); vt.col = 0; break;
    case 'G': case '`': vt.col = std::clamp(n - 1, 0, vt.cols - 1); break;
    case 'd': vt.row = std::clamp(n - 1, 0, vt.rows - 1); break;
    case 'J': {
      int mode = param(v, 0, 0);
      if (mode == 0) {
        erase(vt, vt.row, vt.col, vt.cols - 1);
        for (int r = vt.row + 1; r < vt.rows; ++r) erase(vt, r, 0, vt.cols - 1);
      } else if (mode == 1) {
        for (int r = 0; r < vt.row; ++r) erase(vt, r, 0, vt.cols - 1);
        erase(vt, vt.row, 0, vt.col);
      } else {
        for (int r = 0; r < vt.rows; ++r) erase(vt, r, 0, vt.cols - 1);
      }
      break;
    }
    case 'K': {
      int mode = param(v, 0, 0);
      if (mode == 0) erase(vt, vt.row, vt.col, vt.cols - 1);
      else if (mode == 1) erase(vt, vt.row, 0, vt.col);
      else erase(vt, vt.row, 0, vt.cols - 1);
      break;
    }
    case 'X': erase(vt, vt.row, vt.col, vt.col + n - 1); break;
    case '@':
      // Runs from the right, so each cell is read before it is overwritten. With n = 2 at column
      // 10, column 12 takes the old column 10, and 10 and 11 become blank.
      for (int c = vt.cols - 1; c >= vt.col; --c) at(vt, vt.row, c) = c - n >= vt.col ? at(vt, vt.row, c - n) : blank(vt);
      break;
    case 'P':
      // The opposite direction for the same reason: cells move left, so the left ones are written
      // first.
      for (int c = vt.col; c < vt.cols; ++c) at(vt, vt.row, c) = c + n < vt.cols ? at(vt, vt.row, c + n) : blank(vt);
      break;
    case 'b':
      // Going through print, the repeats use the current pen and wrap like typed text.
      for (int k = 0; k < n; ++k) print(vt, vt.last_printed);
      break;
    case 'r':
      vt.top = std::clamp(param(v, 0, 1) - 1, 0, vt.rows - 1);
      // The bottom is never above the top, so scroll_up always has at least one row to work on.
      vt.bottom = std::clamp(param(v, 1, vt.rows) - 1, vt.top, vt.rows - 1);
      vt.row = vt.col = 0;
      break;
    // Borrows line_feed by standing on the bottom row, where each call scrolls the region once,
    // then puts the cursor row back.
    case 'S': { int saved = vt.row; vt.row = vt.bottom; for (int k = 0; k < n; ++k) line_feed(vt); vt.row = saved; break; }
    case 'm': sgr(vt, v); break;
    case 't': break;             // window title stack
    case 'h': case 'l': break;  // ANSI modes (insert mode is never used by ncurses here)
    default: vt.problems.push_back("CSI " + std::string(body));
  }
}

}  // namespace

VtScreen vt_make(int rows, int cols) {
  VtScreen vt;
  vt_resize(vt, rows, cols);
  return vt;
}

void vt_resize(VtScreen& vt, int rows, int cols) {
  std::vector<VtCell> cells(size_t(rows * cols));
  // Keeps the top left part common to both sizes. It must run before rows and cols change, since
  // at computes its index from the old width.
  for (int r = 0; r < std::min(rows, vt.rows); ++r)
    for (int c = 0; c < std::min(cols, vt.cols); ++c) cells[size_t(r * cols + c)] = at(vt, r, c);
  vt.cells = std::move(cells);
  vt.rows = rows;
  vt.cols = cols;
  vt.top = 0;
  vt.bottom = rows - 1;
  vt.row = std::min(vt.row, rows - 1);
  vt.col = std::min(vt.col, cols - 1);
}

void vt_feed(VtScreen& vt, std::string_view input) {
  std::string bytes = vt.partial + std::string(input);
  vt.partial.clear();
  size_t i = 0;
  // Keeps everything from the start of the unfinished item, so the next call reads it again as a
  // whole.
  auto need_more = [&](size_t from) {
    vt.partial = bytes.substr(from);
    i = bytes.size();
  };
  while (i < bytes.size()) {
    unsigned char b = (unsigned char)bytes[i];
    if (b == 0x1B) {
      size_t start = i;
      if (i + 1 >= bytes.size()) { need_more(start); break; }
      char k = bytes[i + 1];
      if (k == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && (unsigned char)bytes[j] >= 0x20 && (unsigned char)bytes[j] <= 0x3F) ++j;
        if (j >= bytes.size()) { need_more(start); break; }
        // The body passed on runs up to and including this final byte: for ESC [ 5 C, i is 0 and j
        // is 3, so two bytes, "5C".
        unsigned char f = (unsigned char)bytes[j];
        if (f < 0x40 || f > 0x7E) vt.problems.push_back("broken CSI");
        else csi(vt, std::string_view(bytes).substr(i + 2, j - i - 1));
        i = j + 1;
      } else if (k == ']') {
        // Title strings are skipped with their closing BEL, which therefore does not count as a
        // bell.
        size_t j = bytes.find('\a', i);
        if (j == std::string::npos) { need_more(start); break; }
        i = j + 1;
      } else if (k == '(' || k == ')' || k == '*' || k == '+') {
        if (i + 2 >= bytes.size()) { need_more(start); break; }
        i += 3;
      } else if (k == '7' || k == '8' || k == '=' || k == '>' || k == 'M' || k == 'c') {
        if (k == 'M') { if (vt.row > vt.top) --vt.row; }
        if (k == '=' || k == '>') vt.application_keypad = k == '=';
        i += 2;
      } else {
        vt.problems.push_back("raw ESC before byte " + std::to_string((unsigned char)k));
        // Drops the ESC alone; the byte after it is then read as ordinary input.
        i += 1;
      }
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      switch (b) {
        case '\r': vt.col = 0; vt.wrap_pending = false; break;
        case '\n': line_feed(vt); vt.wrap_pending = false; break;
        case '\b': if (vt.col > 0) --vt.col; vt.wrap_pending = false; break;
        case '\t': vt.col = std::min((vt.col / 8 + 1) * 8, vt.cols - 1); break;
        case '\a': ++vt.bells; break;
        case 0x0E: case 0x0F: vt.problems.push_back("charset shift"); break;
        default: vt.problems.push_back("raw control byte " + std::to_string(b));
      }
      ++i;
      continue;
    }
    char32_t u;
    size_t len = platform::decode_utf8(bytes, i, u);
    if (u == platform::INVALID_UTF8) {
      // A character cut off at the end of this read: wait for the rest.
      if (i + len >= bytes.size() && bytes.size() - i < 4 && b >= 0xC0) { need_more(i); break; }
      vt.problems.push_back("malformed UTF-8");
    } else if (u >= 0x80 && u <= 0x9F) {
      // These decode correctly, but a terminal may act on them as controls, so they are reported
      // instead of printed.
      vt.problems.push_back("C1 control " + std::to_string(unsigned(u)));
    } else {
      print(vt, u);
    }
    i += len;
  }
}

const VtCell& vt_cell(const VtScreen& vt, int row, int col) { return vt.cells[size_t(row * vt.cols + col)]; }

std::string vt_row_text(const VtScreen& vt, int row) {
  std::string s;
  for (int c = 0; c < vt.cols; ++c) {
    char32_t u = vt_cell(vt, row, c).ch;
    // Zeroed, so the bytes written are always terminated. U+00E4 becomes C3 A4; three bytes reach
    // up to U+FFFF.
    char buf[5] = {};
    if (u < 0x80) buf[0] = char(u);
    else if (u < 0x800) { buf[0] = char(0xC0 | (u >> 6)); buf[1] = char(0x80 | (u & 0x3F)); }
    else { buf[0] = char(0xE0 | (u >> 12)); buf[1] = char(0x80 | ((u >> 6) & 0x3F)); buf[2] = char(0x80 | (u & 0x3F)); }
    s += buf;
  }
  return s;
}

std::string vt_text(const VtScreen& vt) {
  std::string s;
  for (int r = 0; r < vt.rows; ++r) {
    if (r) s += '\n';
    s += vt_row_text(vt, r);
  }
  return s;
}

}  // namespace vttest
