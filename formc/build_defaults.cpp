// VORGABEN.TXT: what a new company directory starts with, from
// forms/defaults/*.def (format in forms/defaults/README.md). Field names
// are resolved against the record layouts, values checked against their
// field's type and width, texts against the text file's key and line width.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "fileset_layout.h"
#include "platform/cp437.h"

namespace formc {

namespace {

// The limit is checked per text while its lines are read; the message there repeats the number as
// plain text.
constexpr int MAX_TEXT_LINES = 200;  // what the text editor holds

// One "record" block. The map keeps the values in slot order whatever order the source lines have,
// and its emplace detects a field given twice.
struct DefaultRecord {
  int file = 0;
  std::map<int, std::string> values;  // by field slot, CP437
};

// One "text" block: the target file's number, the key of the text, and its lines in source order.
struct DefaultText {
  int file = 0;
  std::string key;                 // CP437
  std::vector<std::string> lines;  // CP437
};

// Collected from all sources together, so that texts repeated across two .def files can be found
// before anything is written.
struct Defaults {
  std::vector<DefaultRecord> records;
  std::vector<DefaultText> texts;
};

// UTF-8 to CP437; false when a character has no code or is a control.
bool to_cp437(const std::string& utf8, std::string& out) {
  // The conversion itself is not asked whether it succeeded: converting back and comparing shows
  // whether a character was lost or replaced. The control test then also refuses a tab, which
  // matters for lines indented with one.
  out = platform::utf8_to_cp437(utf8);
  if (platform::cp437_to_utf8(out) != utf8) return false;
  for (unsigned char c : out)
    if (c < ' ') return false;
  return true;
}

// Strips blanks and a CR at the end but blanks alone at the start. A line of nothing but blanks
// gives an empty string.
std::string trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a);
}

// A value that the field can hold, or an error text.
std::string check_value(const LayoutField& f, const std::string& v) {
  // Text-like types are measured in bytes, which equals characters because the value is already in
  // CP437. The remaining types are read as numbers.
  switch (f.type) {
    case LT_TEXT:
    case LT_UPPER:
    case LT_DATE:
    case LT_TIME:
      if (int(v.size()) > f.storage()) return "longer than the field (" + std::to_string(f.storage()) + ")";
      if (f.type == LT_UPPER)
        for (unsigned char c : v)
          if (platform::to_upper_437(c) != c) return "a capitals field takes capitals only";
      return "";
    default: {
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      // An empty value needs its own test, since strtod leaves end on the terminating zero there
      // too. "12x" stops at the x and is refused; "inf" and "nan" parse but are not finite.
      if (v.empty() || *end || !std::isfinite(d)) return "not a number";
      // The test is on the value and not on its spelling: "3.0" passes for an integer field, "3.5"
      // does not.
      if ((f.type == LT_INT16 || f.type == LT_INT32) && d != std::floor(d)) return "not a whole number";
      if (f.type == LT_INT16 && (d < -32768 || d > 32767)) return "beyond a 16-bit number";
      return "";
    }
  }
}

// Reads one .def source line by line and appends its blocks to the shared Defaults. Errors do not
// end the parse, so one run reports as many as it can; build_defaults discards the result if there
// were any.
struct Parser {
  const fs::path& file;
  const std::map<std::string, const FileLayout*>& layouts;
  Defaults& out;
  Diagnostics& diag;

  void error(int line, const std::string& m) { diag.error(file, line, m); }

  void parse(std::istream& in) {
    enum { OUTSIDE, RECORD, TEXT } state = OUTSIDE;
    const FileLayout* layout = nullptr;
    int opened = 0;
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
      std::string line = trim(raw);
      // Inside a text, empty lines and lines starting with '#' are content and must be kept, so
      // they are skipped in the other two states alone.
      if (state != TEXT && (line.empty() || line[0] == '#')) continue;
      // Tested before the text branch, because this is what closes a text. A text therefore cannot
      // contain a line that consists of the word "end", even indented.
      if (line == "end" && state != OUTSIDE) {
        state = OUTSIDE;
        continue;
      }
      if (state == TEXT) {
        std::string text;
        // Text lines are taken from raw and not from the trimmed line, so that their indentation
        // survives. The CR has to go first, or the blanks in front of it would stay.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        while (!raw.empty() && raw.back() == ' ') raw.pop_back();
        if (!to_cp437(raw, text)) error(number, "a character without a code page 437 code");
        else if (int(text.size()) > layout->fields[1].width)
          error(number, "line longer than " + std::to_string(layout->fields[1].width));
        DefaultText& t = out.texts.back();
        // The line is stored even after an error, which keeps the line count for the limit below
        // right.
        t.lines.push_back(text);
        if (int(t.lines.size()) > MAX_TEXT_LINES) error(number, "more than 200 lines");
        continue;
      }
      std::istringstream words(line);
      std::string word, name;
      words >> word >> name;
      if (state == OUTSIDE) {
        auto it = layouts.find(name);
        if ((word != "record" && word != "text") || it == layouts.end()) {
          error(number, "expected 'record <file>' or 'text <file> <key>'");
          continue;
        }
        layout = it->second;
        opened = number;
        if (word == "record") {
          if (layout->kind != FileKind::SINGLE) error(number, name + " is not a single-record file");
          // Pushed even when the kind is wrong, because the field lines that follow store their
          // values in records.back().
          out.records.push_back({layout->file_number, {}});
          state = RECORD;
        } else {
          std::string key, rest;
          words >> key;
          std::getline(words, rest);
          if (layout->kind != FileKind::TEXT || layout->fields.size() < 2) error(number, name + " is not a text file");
          else if (key.empty() || !trim(rest).empty() || int(key.size()) > layout->fields[0].width)
            error(number, "a text needs one key of at most " + std::to_string(layout->fields[0].width) + " characters");
          out.texts.push_back({layout->file_number, key, {}});
          state = TEXT;
        }
        continue;
      }
      // A field line: name, blanks, value (the rest of the line).
      const LayoutField* f = layout->field(word);
      if (!f) {
        error(number, layout->name + " has no field '" + word + "'");
        continue;
      }
      std::string value;
      // Whatever follows the field name is the value, so blanks inside it are kept: "name  A  B"
      // gives "A  B".
      if (!to_cp437(trim(line.substr(word.size())), value)) {
        error(number, "a character without a code page 437 code");
        continue;
      }
      std::string problem = check_value(*f, value);
      // emplace leaves the first value in place when a slot comes a second time.
      if (!problem.empty()) error(number, word + ": " + problem);
      else if (!out.records.back().values.emplace(f->slot, value).second) error(number, word + " given twice");
    }
    // Reported at the line that opened the block, as the end of the file says nothing about where
    // the 'end' belongs.
    if (state != OUTSIDE) error(opened, "block without 'end'");
    if (state == TEXT && out.texts.back().lines.empty()) error(opened, "a text needs at least one line");
  }
};

// Each block starts with its file number and the number of lines that follow, so text lines need
// no escaping. A record of file 3 with the value X in slot 1 becomes "R 3 1" and then "1 X".
std::string delivered(const Defaults& d) {
  std::string s = "AUFTRAG-VORGABEN 1\n";
  for (const auto& r : d.records) {
    s += "R " + std::to_string(r.file) + " " + std::to_string(r.values.size()) + "\n";
    for (const auto& [slot, value] : r.values) s += std::to_string(slot) + " " + value + "\n";
  }
  for (const auto& t : d.texts) {
    s += "T " + std::to_string(t.file) + " " + std::to_string(t.lines.size()) + " " + t.key + "\n";
    for (const auto& l : t.lines) s += l + "\n";
  }
  return s;
}

}  // namespace

void build_defaults(const fs::path& forms, const fs::path& out, Diagnostics& diag) {
  fs::path dir = forms / "defaults";
  // Without a defaults folder nothing is written and no error is raised.
  if (!fs::is_directory(dir)) return;
  // The layouts report their own faults when the file set is built.
  Diagnostics scratch;
  std::vector<FileLayout> layouts = parse_layouts(forms, scratch);
  std::map<std::string, const FileLayout*> by_name;
  // The map points into layouts, which must not grow or be reordered while the parsers run.
  for (const auto& l : layouts) by_name[l.name] = &l;
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".def") sources.push_back(e.path());
  // Directory order is not defined; sorting makes the delivered file the same on every machine.
  std::sort(sources.begin(), sources.end());
  size_t errors = diag.errors.size();
  Defaults d;
  for (const auto& p : sources) {
    std::ifstream in(p, std::ios::binary);
    Parser{p, by_name, d, diag}.parse(in);
  }
  // The key is the pair of file number and text key, so two files may use the same text key.
  std::map<std::pair<int, std::string>, bool> keys;
  for (const auto& t : d.texts)
    if (!keys.emplace(std::make_pair(t.file, t.key), true).second) diag.error(dir, 0, "text " + t.key + " given twice");
  if (diag.errors.size() != errors) return;
  // Binary mode keeps the CP437 bytes and the single LF line ends as they are.
  std::ofstream f(out / "VORGABEN.TXT", std::ios::binary | std::ios::trunc);
  std::string bytes = delivered(d);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  if (!f) diag.error(out / "VORGABEN.TXT", 0, "cannot be written");
}

}  // namespace formc
