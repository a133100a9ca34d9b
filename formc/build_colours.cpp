// FARBEN.DAT: 256 bytes, byte i the attribute shown for logical attribute
// i. colours.txt lists the entries that differ from the identity.
#include <cctype>
#include <fstream>
#include <sstream>

#include "formc.h"

namespace formc {

namespace {

// Takes exactly two hex digits, so std::stoul gets neither a sign nor a "0x" prefix and cannot
// throw; "1F" gives 31.
bool parse_hex_byte(const std::string& s, int& v) {
  if (s.size() != 2 || !std::isxdigit(static_cast<unsigned char>(s[0])) ||
      !std::isxdigit(static_cast<unsigned char>(s[1])))
    return false;
  v = int(std::stoul(s, nullptr, 16));
  return true;
}

}  // namespace

void build_colours(const fs::path& forms, const fs::path& out, Diagnostics& diag) {
  char table[256];
  // The identity comes first, so an index that colours.txt leaves out keeps its own value.
  for (int i = 0; i < 256; ++i) table[i] = char(i);
  bool seen[256] = {};
  fs::path source = forms / "colours.txt";
  std::ifstream in(source);
  if (!in) {
    diag.error(source, 0, "missing (an empty file gives the identity)");
    return;
  }
  // The count on entry separates errors found here from those of earlier steps, which do not stop
  // this file from being written.
  size_t errors = diag.errors.size();
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::istringstream words(line.substr(0, line.find('#')));
    std::string logical, physical, extra;
    // A line that is blank or holds just a comment yields no word and is skipped.
    if (!(words >> logical)) continue;
    int from = 0, to = 0;
    if (!(words >> physical) || (words >> extra) || !parse_hex_byte(logical, from) || !parse_hex_byte(physical, to)) {
      diag.error(source, number, "an entry is two hex bytes: logical physical");
      continue;
    }
    if (seen[from]) {
      diag.error(source, number, "entry " + logical + " is given twice");
      continue;
    }
    // Marked after both checks, so a rejected line does not use up its index.
    seen[from] = true;
    table[from] = char(to);
  }
  if (diag.errors.size() != errors) return;
  std::ofstream f(out / "FARBEN.DAT", std::ios::binary | std::ios::trunc);
  f.write(table, sizeof table);
  if (!f) diag.error(out / "FARBEN.DAT", 0, "cannot be written");
}

}  // namespace formc
