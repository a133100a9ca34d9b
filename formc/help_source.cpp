/*
 * Reads help text sources and writes them out as one CP437 file. Each source is cut into texts at
 * its header lines, and each text line is converted and measured; a text joins the shared list
 * when it closes without a fault. Problems go to the caller's Diagnostics and reading carries on,
 * so one run can report several. Numbers are compared across files once all sources are parsed,
 * and the list is sorted last. The writer checks nothing and relies on the limits kept during
 * parsing.
 */
#include "help_source.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/cp437.h"

namespace formc {

namespace {

// UTF-8 to CP437; false when the line is not UTF-8 or has a character
// without a CP437 code (`bad` then names it).
bool to_cp437(std::string_view s, std::string& out, std::string& bad) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // The loop guarantees a non-empty string, so size() - 1 cannot wrap.
    if (extra < 0 || i + size_t(extra) > s.size() - 1) {  // a sequence cut off at the end
      bad = "invalid UTF-8";
      return false;
    }
    // The mask strips the length bits of the lead byte: ü is C3 BC, C3 & 1F gives 3, and 3 << 6 |
    // 3C gives FC.
    char32_t u = extra == 0 ? c : char32_t(c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) {
        bad = "invalid UTF-8";
        return false;
      }
      u = u << 6 | (cc & 0x3F);
    }
    if (u == U'\t') {
      bad = "a tab (use blanks)";
      return false;
    }
    // Codes below 0x20 are glyphs (↑ is 0x18) except the two that end lines
    // in the delivered file.
    int code = platform::unicode_to_cp437(u);
    // Zero is refused too, which keeps NUL bytes out. A glyph with code 10 or 13 would read as a
    // line end and upset the line count.
    if (code <= 0 || code == '\n' || code == '\r') {
      bad = "a character without a code page 437 code: " + std::string(s.substr(i, size_t(extra) + 1));
      return false;
    }
    out += char(code);
    i += size_t(extra) + 1;
  }
  return true;
}

// "[4100]" (blanks around allowed): the number, or -1 when the line is not a header.
int header_number(std::string_view line, bool& malformed) {
  // Tells the two -1 results apart: an ordinary text line leaves this false, a bad header sets it.
  // A line whose first non-blank is '[' counts as a header attempt, so help text cannot start a
  // line that way.
  malformed = false;
  size_t a = line.find_first_not_of(' ');
  if (a == std::string_view::npos || line[a] != '[') return -1;
  size_t b = line.find(']', a);
  std::string_view rest = b == std::string_view::npos ? "" : line.substr(b + 1);
  std::string digits(line.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1));
  // Five digits at most keep stoi from overflowing. "[99999]" passes here and fails the caller's
  // range check; "[ 12 ]" fails because of the inner blanks.
  if (b == std::string_view::npos || digits.empty() || digits.size() > 5 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      rest.find_first_not_of(' ') != std::string_view::npos) {
    malformed = true;
    return -1;
  }
  return std::stoi(digits);
}

// Closes a text. Trailing empty lines go first, so they neither count towards the limit nor save
// an otherwise empty text.
void finish(HelpText& t, bool failed, std::vector<HelpText>& out, Diagnostics& diag) {
  if (failed) return;  // already reported
  while (!t.lines.empty() && t.lines.back().empty()) t.lines.pop_back();
  if (t.lines.empty()) {
    diag.error(t.file, t.line, "help text " + std::to_string(t.number) + " is empty");
    return;
  }
  if (int(t.lines.size()) > MAX_HELP_LINES) {
    diag.error(t.file, t.line, "help text " + std::to_string(t.number) + " has more than " +
                                   std::to_string(MAX_HELP_LINES) + " lines");
    return;
  }
  // Leaves t moved from; the caller assigns a fresh text or returns.
  out.push_back(std::move(t));
}

}  // namespace

void parse_help_source(std::string_view text, const fs::path& file, std::vector<HelpText>& out, Diagnostics& diag) {
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  HelpText current;
  bool open = false, failed = false;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Comments are dropped inside a text as well, but only with '#' in column 0; an indented one
    // is text.
    if (!raw.empty() && raw[0] == '#') continue;
    bool malformed = false;
    int n = header_number(raw, malformed);
    if (malformed) {
      diag.error(file, number, "a help header is \"[number]\" alone on its line");
      continue;
    }
    if (n >= 0) {
      if (open) finish(current, failed, out, diag);
      current = HelpText{};
      current.file = file;
      current.line = number;
      current.number = n;
      open = true;
      failed = false;
      // The text is opened all the same, so its lines are still checked and not reported as text
      // before the first header.
      if (n < 1 || n > 65535) {
        diag.error(file, number, "help number " + std::to_string(n) + " is outside 1..65535");
        failed = true;
      }
      continue;
    }
    while (!raw.empty() && raw.back() == ' ') raw.pop_back();
    if (!open) {
      if (!raw.empty()) diag.error(file, number, "text before the first \"[number]\"");
      continue;
    }
    if (current.lines.empty() && raw.empty()) continue;  // blank lines under the header
    std::string line, bad;
    if (!to_cp437(raw, line, bad)) {
      diag.error(file, number, bad);
      failed = true;
      continue;
    }
    // After conversion one byte is one character, so size() is the width: "Grüße" has 7 bytes in
    // UTF-8 and 5 here.
    if (int(line.size()) > HELP_LINE_WIDTH) {
      diag.error(file, number, "line of " + std::to_string(line.size()) + " characters, at most " +
                                   std::to_string(HELP_LINE_WIDTH) + " fit the help window");
      failed = true;
      continue;
    }
    current.lines.push_back(line);
  }
  // No header follows the last text, so it is closed here.
  if (open) finish(current, failed, out, diag);
}

std::vector<HelpText> parse_help_folder(const fs::path& forms, Diagnostics& diag) {
  std::vector<HelpText> texts;
  fs::path dir = forms / "help";
  if (!fs::is_directory(dir)) return texts;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".hlp") files.push_back(e.path());
  // Directory order is unspecified; sorting fixes the order of the messages and which duplicate
  // counts as the first.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    parse_help_source(ss.str(), f, texts, diag);
  }
  // Holds pointers into texts, so the vector must not grow or be reordered until this check is
  // done.
  std::map<int, const HelpText*> seen;
  for (const auto& t : texts) {
    auto [it, fresh] = seen.emplace(t.number, &t);
    if (!fresh)
      diag.error(t.file, t.line, "help number " + std::to_string(t.number) + " is also given in " +
                                     it->second->file.filename().string() + " line " + std::to_string(it->second->line));
  }
  std::stable_sort(texts.begin(), texts.end(), [](const HelpText& a, const HelpText& b) { return a.number < b.number; });
  return texts;
}

std::string delivered_help_file(const std::vector<HelpText>& texts) {
  std::string out = "AUFTRAG-HILFE 1\n";
  for (const auto& t : texts) {
    // The line count marks where a text ends, even if one of its lines starts with '@'.
    out += '@' + std::to_string(t.number) + ' ' + std::to_string(t.lines.size()) + '\n';
    for (const auto& l : t.lines) out += l + '\n';
  }
  return out;
}

}  // namespace formc
