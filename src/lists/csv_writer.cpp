// CSV as German spreadsheet programs open it directly: UTF-8 with a byte
// order mark, semicolons, decimal commas.
#include <cmath>
#include <cstdio>

#include "lists/list_engine.h"
#include "platform/cp437.h"

namespace lists {

// Turns values into CSV text and gathers the whole table in memory before anything reaches the
// disk. CsvRow converts each value to a finished cell, CsvWriter::open starts the buffer with byte
// order mark and headings, write appends rows, and close puts the buffer into a file. open has to
// come first, because it empties the buffer and fixes the number of columns.
std::string csv_number(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 6) decimals = 6;
  if (!std::isfinite(value)) value = 0.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // -0.004 is formatted as "-0.00"; a text of nothing but minus, zeros and point loses its sign.
  if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) {
    if (!s.empty() && s[0] == '-') s.erase(0, 1);  // no "-0,00"
  }
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string csv_field(std::string_view utf8) {
  // A field with a separator, quote or line break is quoted and its quotes doubled: 3" becomes
  // "3""".
  bool quote = utf8.find_first_of(";\"\r\n") != std::string_view::npos;
  if (!quote) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

void CsvRow::text(std::string_view cp437) {
  size_t end = cp437.size();
  while (end > 0 && (cp437[end - 1] == ' ' || cp437[end - 1] == '\0')) --end;
  std::string_view t = cp437.substr(0, end);
  size_t zero = t.find('\0');
  if (zero != std::string_view::npos) t = t.substr(0, zero);
  values_.push_back(platform::cp437_to_utf8(t));
}

void CsvRow::number(double value, int decimals) { values_.push_back(csv_number(value, decimals)); }

void CsvRow::integer(long long value) { values_.push_back(std::to_string(value)); }

bool CsvWriter::open(const std::string& path, const std::vector<CsvColumn>& columns) {
  path_ = path;
  rows_ = 0;
  columns_ = columns.size();
  bytes_ = "\xEF\xBB\xBF";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) bytes_ += ';';
    bytes_ += csv_field(columns[i].name);
  }
  bytes_ += "\r\n";
  return !columns.empty();
}

void CsvWriter::write(const CsvRow& row) {
  const auto& v = row.values();
  // The headings set the width: a short row is filled up with empty cells, surplus values are
  // dropped.
  for (size_t i = 0; i < columns_; ++i) {
    if (i) bytes_ += ';';
    if (i < v.size()) bytes_ += csv_field(v[i]);
  }
  bytes_ += "\r\n";
  ++rows_;
}

bool CsvWriter::close() {
  // Written whole into a new file: a list that failed half way leaves no
  // half file behind under the real name.
  std::string temp = path_ + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
  // fclose runs even after a failed write, and its result counts, because buffered data may fail
  // only there.
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), path_.c_str()) == 0;
  if (!ok) (void)std::remove(temp.c_str());  // nothing more to do about a failed clean-up
  bytes_.clear();
  return ok;
}

bool CsvWriter::close(std::string& error, long* rows) {
  if (rows) *rows = rows_;
  if (close()) return true;
  error = "Die Datei " + path_ + " konnte nicht vollst\x84ndig geschrieben werden";
  return false;
}

}  // namespace lists
