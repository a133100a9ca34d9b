/*
 * Turns raw pieces of a record line into texts, keys and numbers. Column access checks that a
 * field is present, then slices and parses it; checked_number makes the NumberResult a value, an
 * absence or the record's first error. Slices and split fields are views into the line, which must
 * outlive them.
 */
#include "import/record_fields.h"

#include "platform/cp437.h"

namespace importer {

std::string_view column(std::string_view line, size_t offset, size_t width) {
  // substr would throw for an offset past the end; it clips the width itself.
  if (offset >= line.size()) return {};
  return line.substr(offset, width);
}

bool column_present(std::string_view line, size_t offset) {
  return offset < line.size() && uint8_t(line[offset]) > 31;
}

std::string folded_key(std::string_view s) {
  s = trim_right(s);
  std::string out(s);
  for (char& c : out) c = char(platform::to_upper_437(uint8_t(c)));
  return out;
}

void split_fields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  // Fields are short: one pass over the characters beats a search per field.
  const char* start = line.data();
  const char* end = start + line.size();
  for (const char* p = start; p != end; ++p) {
    if (*p != ';') continue;
    fields.emplace_back(start, size_t(p - start));
    start = p + 1;
  }
  // The rest after the last ';' is a field even when empty: "A;N;" gives "A", "N" and "".
  fields.emplace_back(start, size_t(end - start));
}

// Example: "1250" with two decimals gives 12.5, as does "12,50" with explicit_point. value is
// written only for Ok, and a sign is Bad.
NumberResult parse_number(std::string_view s, int decimals, double& value, bool explicit_point) {
  s = trim(s);
  if (s.empty()) return NumberResult::Absent;
  int64_t digits = 0;
  int count = 0, significant = 0, after_point = -1;
  bool too_large = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      ++count;
      if (digits > 0 || c != '0') ++significant;
      // No early return here: a stray character further on must still give Bad, not TooLarge.
      if (significant > 15) too_large = true;  // beyond exact doubles
      else digits = digits * 10 + (c - '0');
      if (after_point >= 0) ++after_point;
    } else if (explicit_point && (c == ',' || c == '.') && after_point < 0) {
      after_point = 0;
    } else {
      return NumberResult::Bad;
    }
  }
  if (count == 0) return NumberResult::Bad;
  if (too_large) return NumberResult::TooLarge;
  int scale = after_point >= 0 ? after_point : decimals;
  double divisor = 1;
  for (int i = 0; i < scale; ++i) divisor *= 10;
  value = double(digits) / divisor;
  return NumberResult::Ok;
}

NumberResult parse_whole(std::string_view s, int& value) {
  double v = 0;
  NumberResult r = parse_number(s, 0, v);
  // Checked before the cast, since converting a double outside the range of int is undefined.
  if (r == NumberResult::Ok && v > 999999999) return NumberResult::TooLarge;
  if (r == NumberResult::Ok) value = int(v);
  return r;
}

// A column of blanks is present and gives an empty string, while field_text takes the same blanks
// as absent.
std::optional<std::string> column_text(std::string_view line, size_t offset, size_t width) {
  if (!column_present(line, offset)) return std::nullopt;
  return std::string(trim_right(column(line, offset, width)));
}

std::optional<std::string> field_text(std::string_view field) {
  std::string_view t = trim_right(field);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

std::optional<double> column_number(std::string_view line, size_t offset, size_t width, int decimals,
                                    FieldCheck& check, const char* field) {
  if (!column_present(line, offset)) return std::nullopt;
  double v = 0;
  NumberResult r = parse_number(column(line, offset, width), decimals, v);
  return checked_number(r, v, check, field);
}

double multiplier_factor(double v) { return v > 10 ? v * 0.01 : v; }

}  // namespace importer
