// The printer table: a text file a person can read and change, one line a
// device. It is re-read for every job, so a change by hand takes effect
// with the next printout.
#include "print/printer_table.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace print {

namespace {

// The order is that of PrinterTable::target; table_index returns positions in this list.
constexpr const char* TABLE_DEVICE_NAMES[TABLE_DEVICES] = {"LPT1", "LPT2", "LPT3", "PRN"};
// The order must be that of the TargetKind values, because kind_from_word and target_kind_word
// convert between index and enum by a plain cast.
constexpr const char* KIND_WORDS[] = {"pdf", "datei", "lp", "lp-pdf"};

// The lengths are compared first, so "lp" does not match the beginning of "lp-pdf", and the view
// needs no zero byte at its end. Case is ignored; kind stays unchanged when no word fits.
bool kind_from_word(std::string_view w, TargetKind& kind) {
  for (int i = 0; i < 4; ++i)
    if (w.size() == strlen(KIND_WORDS[i]) && strncasecmp(w.data(), KIND_WORDS[i], w.size()) == 0) {
      kind = TargetKind(i);
      return true;
    }
  return false;
}

// Splits at white space of any length, which is why a target in the table cannot contain a blank.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

}  // namespace

PrinterTable::PrinterTable() {
  for (PrinterTarget& t : target) t = PrinterTarget{TargetKind::PDF_DIRECTORY, DEFAULT_PDF_DIRECTORY};
}

int table_index(std::string_view name) {
  for (int i = 0; i < TABLE_DEVICES; ++i)
    if (name.size() == strlen(TABLE_DEVICE_NAMES[i]) &&
        strncasecmp(name.data(), TABLE_DEVICE_NAMES[i], name.size()) == 0)
      return i;
  return -1;
}

const char* target_kind_word(TargetKind kind) { return KIND_WORDS[int(kind)]; }

bool safe_queue_name(std::string_view name) {
  // A leading "-" is refused because a command such as lp would take the name for an option.
  if (name.empty() || name.size() > 127 || name[0] == '-') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-' || c == '.'))
      return false;
  return true;
}

// Bytes from 0x80 up pass the test for control characters, so UTF-8 umlauts are allowed in a path.
bool safe_path(std::string_view path) {
  if (path.empty() || path.size() > 1024) return false;
  for (char c : path)
    if (uint8_t(c) < 0x20 || c == 0x7F) return false;
  size_t start = 0;
  // Compares whole components between slashes: "a/../b" is refused at its second component, while
  // "a..b" is a single component and passes.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string check_target(const PrinterTarget& t) {
  switch (t.kind) {
    case TargetKind::QUEUE_BYTES:
    case TargetKind::QUEUE_PDF:
      if (!safe_queue_name(t.where))
        return "Warteschlange \"" + t.where + "\" unzulässig (nur Buchstaben, Ziffern, _ - .)";
      return {};
    case TargetKind::PDF_DIRECTORY:
    case TargetKind::BYTE_FILE:
      if (!safe_path(t.where)) return "Pfad \"" + t.where + "\" unzulässig (leer, \"..\" oder Steuerzeichen)";
      return {};
  }
  // Reached only with a kind value outside the enumeration.
  return "unbekannte Art";
}

bool parse_printer_table(std::string_view text, PrinterTable& table, std::string& error) {
  std::istringstream in{std::string(text)};
  int no = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines are counted too, so the number in an error is the one a text editor
    // shows.
    ++no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t hash = line.find('#');
    // The cut is made at the first "#" wherever it stands, also in the middle of a word.
    if (hash != std::string::npos) line.resize(hash);
    std::vector<std::string> w = words_of(line);
    if (w.empty()) continue;
    std::string at = "Zeile " + std::to_string(no) + ": ";
    if (w.size() != 3) {
      error = at + "erwartet: Gerät Art Ziel";
      return false;
    }
    int i = table_index(w[0]);
    if (i < 0) {
      error = at + "Gerät \"" + w[0] + "\" unbekannt (LPT1, LPT2, LPT3, PRN)";
      return false;
    }
    PrinterTarget t;
    if (!kind_from_word(w[1], t.kind)) {
      error = at + "Art \"" + w[1] + "\" unbekannt (pdf, datei, lp, lp-pdf)";
      return false;
    }
    t.where = w[2];
    std::string problem = check_target(t);
    if (!problem.empty()) {
      error = at + problem;
      return false;
    }
    // An entry is stored only after its line has passed every check. If a device is named twice,
    // the later line wins.
    table.target[i] = t;
  }
  return true;
}

// The heading lines start with "#", so parse_printer_table skips them when the file is read back.
std::string format_printer_table(const PrinterTable& table) {
  std::string out =
      "# Drucker-Tabelle: wohin jeder Drucker seine Ausdrucke gibt.\n"
      "# Gerät  Art     Ziel\n"
      "#   pdf     Verzeichnis: eine PDF-Datei je Ausdruck\n"
      "#   datei   Datei: Druckerbytes werden angehängt\n"
      "#   lp      Warteschlange: Druckerbytes an \"lp -d Ziel\"\n"
      "#   lp-pdf  Warteschlange: der Ausdruck als PDF an \"lp -d Ziel\"\n";
  for (int i = 0; i < TABLE_DEVICES; ++i) {
    char line[200];
    std::snprintf(line, sizeof line, "%-6s  %-6s  %s\n", TABLE_DEVICE_NAMES[i],
                  target_kind_word(table.target[i].kind), table.target[i].where.c_str());
    out += line;
  }
  return out;
}

bool load_printer_table(PrinterTable& table, std::string& error, const char* path) {
  // Starting from the defaults is what gives devices without a line in the file their target.
  table = PrinterTable{};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A file that exists but cannot be opened is an error; treating it as missing would write the
    // default over the user's table.
    if (access(path, F_OK) == 0) {
      error = std::string(path) + " nicht lesbar";
      return false;
    }
    // A company directory that cannot be written to still prints with the
    // default; the file is written when it can be.
    std::string ignored;
    (void)save_printer_table(table, ignored, path);
    return true;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!parse_printer_table(text.str(), table, error)) {
    // Puts the file name before the line: "DRUCKER.TAB, Zeile 3: ...".
    error = std::string(path) + ", " + error;
    return false;
  }
  return true;
}

bool save_printer_table(const PrinterTable& table, std::string& error, const char* path) {
  // The new table is written beside the old one and renamed over it only when complete, so a
  // failure on the way leaves the old table in place.
  std::string tmp = std::string(path) + ".neu";
  std::string text = format_printer_table(table);
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
  if (f && std::fclose(f) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path) != 0) ok = false;
  if (!ok) {
    (void)std::remove(tmp.c_str());
    error = std::string(path) + " kann nicht geschrieben werden";
  }
  return ok;
}

}  // namespace print
