#pragma once
// Field access shared by the record parsers: fixed columns, semicolon
// fields, digit strings with implied decimals, capitals for keys.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/record_reader.h"

namespace importer {

// The part of a fixed-column field inside the line (shorter at a short
// line, empty past its end).
std::string_view column(std::string_view line, size_t offset, size_t width);
// A fixed-column field counts when it starts inside the line with a
// character above 31.
bool column_present(std::string_view line, size_t offset);

// Inline: asked for every field of every record.
inline std::string_view trim_right(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
inline std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}
// Capitals in code page 437 (a-z, ä ö ü), trailing blanks cut.
std::string folded_key(std::string_view s);

// Splits a semicolon-separated record; no quoting.
void split_fields(std::string_view line, std::vector<std::string_view>& fields);

enum class NumberResult : uint8_t { Absent, Ok, Bad, TooLarge };
// A digit string (blanks around it allowed) with `decimals` implied
// decimals. Blank or empty: Absent. More than 15 digits beyond leading
// zeros (past exact doubles; parse_whole: above 999999999): TooLarge. explicit_point: a single ',' or '.'
// is taken as the decimal point instead of the implied ones.
NumberResult parse_number(std::string_view s, int decimals, double& value, bool explicit_point = false);
NumberResult parse_whole(std::string_view s, int& value);

// Collects the first fault of a record.
struct FieldCheck {
  RecordError* error;
  bool failed = false;
  void fail(ErrorCode code, const char* field) {
    if (failed) return;
    failed = true;
    error->code = code;
    error->field = field;
  }
};

// Optional text of a fixed column (present rule) or of a semicolon field
// (an empty or blank field is absent). Trailing blanks are cut.
std::optional<std::string> column_text(std::string_view line, size_t offset, size_t width);
std::optional<std::string> field_text(std::string_view field);

// The number a parse gave, nothing when absent; a bad or too large one
// fails the record.
inline std::optional<double> checked_number(NumberResult r, double v, FieldCheck& check, const char* field) {
  switch (r) {
    case NumberResult::Absent: return std::nullopt;
    case NumberResult::Bad: check.fail(ErrorCode::NotNumeric, field); return std::nullopt;
    case NumberResult::TooLarge: check.fail(ErrorCode::OutOfRange, field); return std::nullopt;
    case NumberResult::Ok: break;
  }
  return v;
}
// A number of a fixed column (present rule, digits only).
std::optional<double> column_number(std::string_view line, size_t offset, size_t width, int decimals,
                                    FieldCheck& check, const char* field);

// Multipliers come as a factor (0.85) or as percent (85): above 10 the
// value is percent.
double multiplier_factor(double v);

// A discount of a price block by its kind letter: '0' names a discount
// group (`group`, folded here; an empty one is no discount), '1' to '3'
// are percent, multiplier and surcharge, whose number `value(kind)` reads
// in the layout's scale. Blank: no discount.
template <typename Value>
void add_discount(char kind, std::string_view group, Value value, PriceBlock& b, FieldCheck& check) {
  if (kind == ' ') return;
  if (kind < '0' || kind > '3') {
    check.fail(ErrorCode::BadCode, "Rabattart");
    return;
  }
  Discount d;
  d.kind = DiscountKind(kind - '0');
  if (kind == '0') {
    d.group = folded_key(group);
    if (!d.group.empty()) b.discounts.push_back(std::move(d));
    return;
  }
  std::optional<double> v = value(kind);
  if (!v) return;
  d.value = kind == '2' ? multiplier_factor(*v) : *v;
  b.discounts.push_back(std::move(d));
}

}  // namespace importer
