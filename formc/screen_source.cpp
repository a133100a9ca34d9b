/*
 * Compiles screen and window sources into pages of character and attribute cells plus a list of
 * named fields. Lines pass one by one through a state machine that collects the legend, the raw
 * page blocks and the field names; the cells are built after the last line, because names follow
 * the text they belong to. Faults are recorded and parsing goes on, and a source counts as good if
 * it added no error. The folder readers drop faulty sources and those whose numbers are already
 * taken.
 */
#include "screen_source.h"
#include "source_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/cp437.h"

namespace formc {

namespace {

constexpr uint8_t NO_LEGEND_ATTRIBUTE = 0x70;  // black on grey, the normal colours

// Keeps the source line number with the text, so that checks made after reading can still point to
// it.
struct Line {
  int number;
  std::string text;
};

// Raw lines of one page, decoded later by build_page. The flags are separate from the vectors
// because a block without lines still counts as given.
struct PageDraft {
  int line = 0;
  std::vector<Line> text, colours;
  bool has_text = false, has_colours = false;
  std::vector<Line> names;  // one per field name
};

struct LegendEntry {
  uint8_t attribute;
  int line;
};

// These words win over field names in a 'fields' list. No valid name is lost by that, since a name
// must contain a dot.
bool is_keyword(std::string_view w) {
  for (const char* k : {"screen", "window", "at", "legend", "page", "text", "colours", "fields", "end"})
    if (w == k) return true;
  return false;
}

// Whitespace-separated words up to a '#'.
std::vector<std::string> words(std::string_view line) {
  // Without a '#', find returns npos and substr takes the whole line. Because of the cut, '#'
  // cannot serve as a legend letter.
  return split_words(line.substr(0, line.find('#')));
}


// Code points of a UTF-8 line; false on a malformed sequence.
bool decode_utf8(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) return false;
    // Drops the length bits of the lead byte. For € (E2 82 AC) this gives 2, and the two rounds
    // below make it 82 and then 20AC, in hex.
    char32_t u = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      u = u << 6 | (cc & 0x3F);
    }
    out.push_back(u);
    i += extra + 1;
  }
  return true;
}

// A block line ends the text or colours block when it starts in column 0
// with one of the keywords that may follow, alone or with a comment
// ("fields" also with the first names).
bool ends_block(std::string_view line, bool in_text) {
  for (std::string_view k : {"page", "end", "fields", "colours"}) {
    if (k == "colours" && !in_text) continue;
    if (line.substr(0, k.size()) != k) continue;
    // If the word simply goes on, as in "pages", more is 0 and the line stays in the block. "end
    // of list" stays too, while "page # two" and "fields a.b" end it.
    std::string_view rest = line.substr(k.size());
    size_t more = rest.find_first_not_of(" \t");
    if (more == std::string_view::npos) return true;
    if (more > 0 && (rest[more] == '#' || k == "fields")) return true;  // names may follow "fields"
  }
  return false;
}

// State for one source: take() gets each line in order, then finish() runs once. The struct is
// initialised by position in parse_form, so the order of the members matters.
struct Parser {
  const fs::path& file;
  FormSource& out;
  Diagnostics& diag;
  // The list may already hold errors from other sources, so success is measured by growth and not
  // by emptiness.
  int errors_before;

  enum State { START, HEADER, LEGEND, PAGE, TEXT, COLOURS, FIELDS, DONE } state = START;
  std::map<char32_t, LegendEntry> legend;
  char32_t default_letter = 0;
  bool have_default = false, have_at = false;
  std::vector<PageDraft> pages;

  void new_page(int line) {
    pages.emplace_back();
    pages.back().line = line;
  }

  void error(int line, const std::string& message) { diag.error(file, line, message); }
  bool is_window() const { return out.kind == FormSource::WINDOW; }

  // Handles a line that starts with a keyword. Most faults return before the state changes, so the
  // lines that follow are read as if the faulty one were absent.
  void directive(const Line& l, const std::vector<std::string>& w) {
    const std::string& k = w[0];
    if (state == DONE) return error(l.number, "text after 'end'");
    if (state == START) {
      if (k != "screen" && k != "window") return error(l.number, "a source starts with 'screen N' or 'window N'");
      out.kind = k == "screen" ? FormSource::SCREEN : FormSource::WINDOW;
      int limit = is_window() ? MAX_WINDOW_NUMBER : MAX_SCREEN_NUMBER;
      if (w.size() != 2 || !parse_decimal(w[1], out.number) || out.number > limit)
        error(l.number, k + " needs a number from 0 to " + std::to_string(limit));
      // Reached even with a bad number, so that the rest of the source is still checked.
      state = HEADER;
      return;
    }
    // True until the first page exists. Once it is false here, pages has at least one entry, which
    // makes the pages.back() calls below valid.
    bool before_pages = state == HEADER || state == LEGEND;
    if (k == "screen" || k == "window") return error(l.number, "one " + k + " per source");
    if (k == "at") {
      if (!is_window()) return error(l.number, "'at' belongs to windows");
      if (!before_pages) return error(l.number, "'at' comes before the text");
      if (w.size() != 3 || !parse_decimal(w[1], out.at_row) || !parse_decimal(w[2], out.at_col))
        return error(l.number, "'at' needs a row and a column");
      have_at = true;
      // This also closes an open legend; more entries then need another 'legend' line.
      state = HEADER;
    } else if (k == "legend") {
      if (!before_pages) return error(l.number, "the legend comes before the first page");
      state = LEGEND;
    } else if (k == "page") {
      if (w.size() != 1) return error(l.number, "'page' takes no arguments");
      new_page(l.number);
      state = PAGE;
    } else if (k == "text") {
      // The first page needs no 'page' line: 'text' straight after the header or legend creates
      // it.
      if (before_pages) new_page(l.number);
      else if (pages.back().has_text) return error(l.number, "a page has one text block; start the next with 'page'");
      pages.back().has_text = true;
      state = TEXT;
    } else if (k == "colours") {
      // The flags are tested and not the state, so 'colours' may also come after 'fields'.
      if (before_pages || !pages.back().has_text) return error(l.number, "'colours' follows the text of its page");
      if (pages.back().has_colours) return error(l.number, "a page has one colours block");
      pages.back().has_colours = true;
      state = COLOURS;
    } else if (k == "fields") {
      if (before_pages || !pages.back().has_text) return error(l.number, "'fields' follows the text of its page");
      // Names on this line and on the lines below go into one list, in order; a second 'fields'
      // adds to it.
      for (size_t i = 1; i < w.size(); ++i) pages.back().names.push_back({l.number, w[i]});
      state = FIELDS;
    } else if (k == "end") {
      state = DONE;
    }
  }

  void legend_entry(const Line& l, const std::vector<std::string>& w) {
    std::vector<char32_t> letter;
    if (!decode_utf8(w[0], letter) || letter.size() != 1)
      return error(l.number, "a legend entry is one letter, an attribute in hex and optionally 'default'");
    bool is_default = w.size() == 3 && w[2] == "default";
    unsigned attribute = 0;
    // Exactly two hex digits are required, so stoul below cannot throw and the value fits a byte:
    // "1F" gives 31.
    bool hex_ok = w.size() >= 2 && w[1].size() == 2 && std::isxdigit(static_cast<unsigned char>(w[1][0])) &&
                  std::isxdigit(static_cast<unsigned char>(w[1][1]));
    if (!hex_ok || (w.size() == 3 && !is_default) || w.size() > 3)
      return error(l.number, "a legend entry is one letter, an attribute in hex and optionally 'default'");
    attribute = unsigned(std::stoul(w[1], nullptr, 16));
    if (legend.count(letter[0])) return error(l.number, "letter '" + w[0] + "' is defined twice");
    // Stored before the check for a second default, so colour lines using this letter do not cause
    // further errors.
    legend[letter[0]] = {uint8_t(attribute), l.number};
    if (is_default) {
      if (have_default) return error(l.number, "only one letter can be the default");
      have_default = true;
      default_letter = letter[0];
    }
  }

  void take(const Line& l) {
    // Block lines are kept raw, before any splitting, so blanks and '#' in them survive. An empty
    // line is a row as well: one left before 'end' makes a window one row taller.
    if (state == TEXT || state == COLOURS) {
      if (!ends_block(l.text, state == TEXT)) {
        (state == TEXT ? pages.back().text : pages.back().colours).push_back(l);
        return;
      }
    }
    auto w = words(l.text);
    if (w.empty()) return;
    if (is_keyword(w[0])) return directive(l, w);
    if (state == LEGEND) return legend_entry(l, w);
    if (state == FIELDS) {
      for (const auto& name : w) pages.back().names.push_back({l.number, name});
      return;
    }
    error(l.number, "unexpected '" + w[0] + "'");
  }

  uint8_t default_attribute() const {
    if (legend.empty()) return NO_LEGEND_ATTRIBUTE;
    // Without a marked default the map's first entry is used, which is the lowest code point and
    // not the first one written: with b defined before a, the result is a.
    return have_default ? legend.at(default_letter).attribute : legend.begin()->second.attribute;
  }

  static bool valid_field_name(const std::string& n) {
    // Exactly one dot, with something on both sides: "a.b" passes; "a.", ".b" and "a.b.c" do not.
    size_t dot = n.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == n.size() || n.find('.', dot + 1) != std::string::npos)
      return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
      return c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
  }

  // Works in passes over the same grid: decode, fix the size, fill with the default, then lay
  // characters, colours and field markers over it. After an error it carries on to find more;
  // parse_form rejects the source in the end.
  void build_page(int index, const PageDraft& d) {
    std::vector<std::vector<char32_t>> text(d.text.size());
    for (size_t r = 0; r < d.text.size(); ++r)
      if (!decode_utf8(d.text[r].text, text[r])) error(d.text[r].number, "the line is not valid UTF-8");
    FormPage page;
    if (is_window()) {
      // A window takes its size from its text, the longest line giving the columns; shorter lines
      // are filled up with blanks.
      page.rows = int(text.size());
      for (const auto& t : text) page.cols = std::max(page.cols, int(t.size()));
      if (page.rows == 0 || page.cols == 0) error(d.line, "the window has no text");
      if (page.rows > SCREEN_ROWS || page.cols > SCREEN_COLS)
        error(d.line, "the window is larger than the screen");
      else if (out.at_row + page.rows > SCREEN_ROWS || out.at_col + page.cols > SCREEN_COLS)
        error(d.line, "the window at " + std::to_string(out.at_row) + " " + std::to_string(out.at_col) + " (" +
                          std::to_string(page.rows) + " x " + std::to_string(page.cols) + ") does not fit on the screen");
    } else {
      page.rows = SCREEN_ROWS;
      page.cols = SCREEN_COLS;
      if (text.size() > size_t(SCREEN_ROWS))
        error(d.text[SCREEN_ROWS].number, "a screen has 25 rows; this text has " + std::to_string(text.size()));
    }
    // Limits an oversized window after its error, so the grid and the loops below never exceed the
    // screen.
    int rows = std::min(page.rows, SCREEN_ROWS), cols = std::min(page.cols, SCREEN_COLS);
    page.rows = rows;
    page.cols = cols;
    uint8_t fill = default_attribute();
    // Two bytes per cell, the character first and then its attribute.
    page.cells.assign(size_t(rows * cols * 2), 0);
    for (int i = 0; i < rows * cols; ++i) {
      page.cells[2 * i] = ' ';
      page.cells[2 * i + 1] = fill;
    }
    // With 80 columns, row 1 and column 2 start at byte (80 + 2) * 2 = 164. The pointers hold
    // because cells is not resized after this.
    auto cell = [&](int r, int c) { return &page.cells[size_t((r * cols + c) * 2)]; };

    for (int r = 0; r < std::min(int(text.size()), rows); ++r) {
      if (int(text[r].size()) > cols) {
        error(d.text[r].number, "the line is longer than " + std::to_string(cols) + " columns");
        continue;
      }
      for (int c = 0; c < int(text[r].size()); ++c) {
        // A grid has no line ends, so codes 10 and 13 are accepted here, unlike in help texts.
        // Marker characters are stored too and blanked by the last pass.
        int code = platform::unicode_to_cp437(text[r][c]);
        if (code < 0) {
          error(d.text[r].number, "column " + std::to_string(c) + ": the character has no code page 437 code");
          continue;
        }
        cell(r, c)[0] = uint8_t(code);
      }
    }

    // Same shape as the text: a coloured row needs its (maybe empty) text line.
    int text_rows = std::min(int(text.size()), rows);
    if (int(d.colours.size()) > text_rows)
      error(d.colours[text_rows].number,
            "the colours block has more rows than the text (" + std::to_string(text_rows) + ")");
    // Colour rows match text rows by position, and there may be fewer of them; rows without one
    // keep the default attribute.
    for (int r = 0; r < std::min(int(d.colours.size()), text_rows); ++r) {
      std::vector<char32_t> letters;
      if (!decode_utf8(d.colours[r].text, letters)) {
        error(d.colours[r].number, "the line is not valid UTF-8");
        continue;
      }
      if (int(letters.size()) > cols) {
        error(d.colours[r].number, "the colour line is longer than " + std::to_string(cols) + " columns");
        continue;
      }
      for (int c = 0; c < int(letters.size()); ++c) {
        // A blank keeps the default attribute. It can never be a legend letter, since entries are
        // split at whitespace.
        if (letters[c] == U' ') continue;
        auto it = legend.find(letters[c]);
        if (it == legend.end()) {
          error(d.colours[r].number, "column " + std::to_string(c) + ": colour letter not in the legend");
          continue;
        }
        cell(r, c)[1] = it->second.attribute;
      }
    }

    // Field markers in reading order, named by the page's list.
    size_t next_name = 0;
    for (int r = 0; r < std::min(int(text.size()), rows); ++r) {
      // A line that is too long is still scanned up to the last column, so its markers use up
      // their names and later fields stay paired.
      int n = std::min(int(text[r].size()), cols);
      for (int c = 0; c < n;) {
        // An unbroken run of '@' is one field: " @@@ @@ " gives width 3 at column 1 and width 2 at
        // column 5. Two fields side by side need a cell between them.
        if (text[r][c] != U'@') {
          ++c;
          continue;
        }
        int start = c;
        while (c < n && text[r][c] == U'@') cell(r, c++)[0] = ' ';
        if (next_name >= d.names.size()) {
          error(d.text[r].number, "column " + std::to_string(start) + ": field marker without a name in 'fields'");
          continue;
        }
        // The field editor marks a field by a cell on each side.
        if (!is_window() && (start == 0 || c >= SCREEN_COLS))
          error(d.text[r].number, "column " + std::to_string(start) + ": the field leaves no cell for its " +
                                      (start == 0 ? "left" : "right") + " input marker");
        // The name is used up even if the marker has a fault, so the following markers keep their
        // own names.
        const Line& name = d.names[next_name++];
        if (!valid_field_name(name.text))
          error(name.number, "field name '" + name.text + "' is not of the form file.field");
        // The width is the length of the run. The line recorded is that of the name, so later
        // messages point to the 'fields' list.
        out.fields.push_back({name.text, index, r, start, c - start, name.number});
      }
    }
    for (; next_name < d.names.size(); ++next_name)
      error(d.names[next_name].number, "field '" + d.names[next_name].text + "' has no marker in the text");
    out.pages.push_back(std::move(page));
  }

  void finish(int last_line) {
    if (state == START) return error(0, "empty source: it starts with 'screen N' or 'window N'");
    if (state != DONE) error(last_line, "missing 'end'");
    if (is_window() && !have_at) error(0, "a window needs 'at row column'");
    if (pages.empty()) return error(last_line, "no page");
    if (is_window() && pages.size() > 1) error(pages[1].line, "a window has one page");
    if (!is_window() && pages.size() > size_t(MAX_SCREEN_PAGES))
      error(pages[MAX_SCREEN_PAGES].line, "a screen has at most 4 pages");
    // Surplus pages were reported above and are not built.
    for (size_t i = 0; i < pages.size() && i < size_t(is_window() ? 1 : MAX_SCREEN_PAGES); ++i)
      build_page(int(i), pages[i]);
  }
};

}  // namespace

bool parse_form(std::string_view text, const fs::path& file, FormSource& out, Diagnostics& diag) {
  // Clears what the caller passed in. When the result is false, out may be partly filled and
  // should not be used.
  out = FormSource{};
  out.file = file;
  Parser p{file, out, diag, int(diag.errors.size()), Parser::START, {}, 0, false, false, {}};
  int number = 0;
  // A last line without a line feed is still taken, and a final line feed adds no empty line:
  // "end\n" is one line.
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    p.take({++number, line});
    pos = end + 1;
  }
  p.finish(number);
  return int(diag.errors.size()) == p.errors_before;
}

bool parse_form_file(const fs::path& file, FormSource& out, Diagnostics& diag) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    diag.error(file, 0, "cannot be read");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse_form(ss.str(), file, out, diag);
}

namespace {

// A missing folder gives an empty list and no error. The sorting decides which source keeps a
// number when two claim it.
std::vector<fs::path> sources_in(const fs::path& dir, const char* extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == extension) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<FormSource> parse_folder(const fs::path& dir, const char* extension, FormSource::Kind kind,
                                     Diagnostics& diag) {
  std::vector<FormSource> good;
  std::map<int, fs::path> taken;  // slot (screens) or number (windows) -> source
  for (const auto& file : sources_in(dir, extension)) {
    FormSource src;
    // A faulty source claims no numbers, so it cannot cause clashes with good ones.
    if (!parse_form_file(file, src, diag)) continue;
    if (src.kind != kind) {
      diag.error(file, 0, kind == FormSource::SCREEN ? "not a screen source" : "not a window source");
      continue;
    }
    // A screen of p pages fills slots n .. n+p-1.
    int span = kind == FormSource::SCREEN ? int(src.pages.size()) : 1;
    bool clash = false;
    // A screen 10 with 3 pages holds 10, 11 and 12, so a later screen 12 is refused. Each clashing
    // number is reported.
    for (int k = 0; k < span; ++k) {
      auto it = taken.find(src.number + k);
      if (it == taken.end()) continue;
      diag.error(file, 0,
                 (kind == FormSource::SCREEN ? "slot " : "window number ") + std::to_string(src.number + k) +
                     " is already used by " + it->second.filename().string());
      clash = true;
    }
    if (clash) continue;
    // Claimed after the whole span proved free, so a refused source leaves nothing behind in the
    // map.
    for (int k = 0; k < span; ++k) taken[src.number + k] = file;
    good.push_back(std::move(src));
  }
  return good;
}

}  // namespace

std::vector<FormSource> parse_screens(const fs::path& forms, Diagnostics& diag) {
  return parse_folder(forms / "screens", ".scr", FormSource::SCREEN, diag);
}

// Each call has its own map of taken numbers, so a window may carry the same number as a screen.
std::vector<FormSource> parse_windows(const fs::path& forms, Diagnostics& diag) {
  return parse_folder(forms / "windows", ".wnd", FormSource::WINDOW, diag);
}

}  // namespace formc
