/*
 * Maps the units typed on article lines to the codes of the e-invoice. Both sides of each
 * comparison are folded first, so spelling variants meet; the company's table, as parse_unit_table
 * reads it, is searched before the built-in one, and what neither knows gets the fallback.
 */
#include "einvoice/unit_codes.h"

#include "platform/cp437.h"

namespace einvoice {

namespace {

// Folded for comparison: blanks gone, a-z and the umlauts in capitals,
// the superscript two and three (CP437 0xFD and the "m2"/"m3" spellings)
// kept as digits.
std::string fold(std::string_view unit) {
  std::string out;
  for (char c : unit) {
    auto b = static_cast<unsigned char>(c);
    // Dots and NULs go as well as blanks, so "Stck." and a NUL-padded field both match "Stck".
    if (b == ' ' || b == '.' || b == 0) continue;
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 32);
    if (b == 0xFD) b = '2';  // ² in CP437
    out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace

const std::vector<UnitCode>& default_unit_codes() {
  // Built once at the first call and shared afterwards. Entries are folded at lookup, so they can
  // stand here as people write them; among entries that fold alike the first wins.
  static const std::vector<UnitCode> table = {
      {"Stck", "H87"}, {"Stk", "H87"},  {"St", "H87"},   {"Stück"_cp, "H87"}, {"m", "MTR"},   {"lfm", "MTR"},
      {"lfdm", "MTR"}, {"cm", "CMT"},   {"mm", "MMT"},   {"km", "KMT"},        {"m\xFD", "MTK"}, {"qm", "MTK"},
      {"m2", "MTK"},   {"m3", "MTQ"},   {"cbm", "MTQ"},  {"l", "LTR"},         {"ltr", "LTR"}, {"kg", "KGM"},
      {"g", "GRM"},    {"t", "TNE"},    {"Std", "HUR"},  {"h", "HUR"},         {"Min", "MIN"}, {"Tag", "DAY"},
      {"Wo", "WEE"},   {"Mon", "MON"},  {"psch", "LS"},  {"pausch", "LS"},     {"pau", "LS"},  {"Satz", "SET"},
      {"Set", "SET"},  {"Paar", "PR"},  {"Pck", "PK"},   {"Pak", "PK"},        {"Rol", "RO"},  {"Rll", "RO"},
      {"Sack", "BG"},  {"Eim", "BJ"},   {"Dose", "CA"},  {"Ktn", "CT"},        {"Pal", "D97"}, {"Fl", "BO"},
      {"kWh", "KWH"},  {"km/h", "KMH"}, {"Trm", "DAY"},
  };
  return table;
}

bool well_formed_unit_code(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// An entry in the company's table with a malformed code is passed over, and the search goes on to
// the defaults. "qm." folds to "QM" and gives "MTK"; a blank unit gives the fallback at once.
std::string unit_code_of(std::string_view unit, const std::vector<UnitCode>& company_table) {
  std::string key = fold(unit);
  if (key.empty()) return UNIT_FALLBACK;
  for (const UnitCode& u : company_table)
    if (fold(u.unit) == key && well_formed_unit_code(u.code)) return u.code;
  for (const UnitCode& u : default_unit_codes())
    if (fold(u.unit) == key) return u.code;
  return UNIT_FALLBACK;
}

// Reads line by line, with LF or CRLF endings. Blank and comment lines are skipped silently but
// still counted, so the numbers in `bad_lines` start at 1 and fit the text as an editor shows it.
std::vector<UnitCode> parse_unit_table(std::string_view text, std::vector<int>* bad_lines) {
  std::vector<UnitCode> out;
  int line_no = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string_view::npos) {
      if (end == text.size()) break;
      continue;
    }
    size_t b = line.find_last_not_of(" \t");
    line = line.substr(a, b - a + 1);
    // The last gap separates unit and code, so a unit may contain blanks: "m 2 MTK" gives "m 2"
    // and "MTK".
    size_t gap = line.find_last_of(" \t");
    std::string_view code = gap == std::string_view::npos ? std::string_view() : line.substr(gap + 1);
    std::string_view unit = gap == std::string_view::npos ? line : line.substr(0, line.find_last_not_of(" \t", gap) + 1);
    // A line with a single word has an empty code and is reported here. The limit of four counts
    // bytes, blanks inside the unit included.
    if (!well_formed_unit_code(code) || unit.empty() || unit.size() > 4) {
      if (bad_lines) bad_lines->push_back(line_no);
    } else {
      out.push_back({std::string(unit), std::string(code)});
    }
    if (end == text.size()) break;
  }
  return out;
}

}  // namespace einvoice
