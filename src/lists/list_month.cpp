/*
 * Decides whether a stored "tt.mm.jj" date falls in a month or year the user entered. Typed and
 * stored two-digit years both go through platform::full_year, so the comparisons are between full
 * years.
 */
#include "lists/list_month.h"

#include <cctype>
#include <cstring>

#include "platform/dates.h"

namespace lists {

namespace {
bool two_digits(const char* p, int& value) {
  // The cast keeps CP437 bytes above 127 from reaching isdigit as negative values, which is
  // undefined.
  if (!std::isdigit(static_cast<unsigned char>(p[0])) || !std::isdigit(static_cast<unsigned char>(p[1]))) return false;
  value = (p[0] - '0') * 10 + (p[1] - '0');
  return true;
}
}  // namespace

bool date_month_year(const char* date, int& month, int& year) {
  int yy = 0;
  if (!two_digits(date + 3, month) || !two_digits(date + 6, yy)) return false;
  year = platform::full_year(yy);
  return true;
}

bool date_in_month(const char* date, const MonthFilter& filter) {
  int month = 0, year = 0;
  // The month digits of a date are not range-checked, so without this test "00" would match a
  // filter without a month.
  if (filter.month == 0 || !date_month_year(date, month, year)) return false;
  return month == filter.month && year == filter.year;
}

bool date_in_year(const char* date, int year) {
  int month = 0, y = 0;
  return date_month_year(date, month, y) && y == year;
}

bool parse_month_filter(const char* month2, const char* year_text, MonthFilter& out) {
  MonthFilter f;
  if (month2[0] == ' ' || month2[0] == '\0') {
    f.month = 0;
  } else if (!two_digits(month2, f.month) || f.month < 1 || f.month > 12) {
    return false;
  }
  size_t n = std::strlen(year_text);
  while (n > 0 && year_text[n - 1] == ' ') --n;
  int y = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(year_text[i]))) return false;
    y = y * 10 + (year_text[i] - '0');
  }
  if (n == 2) y = platform::full_year(y);
  else if (n != 4) return false;
  f.year = y;
  // Assigned only once everything has parsed; on false the caller's filter is unchanged.
  out = f;
  return true;
}

}  // namespace lists
