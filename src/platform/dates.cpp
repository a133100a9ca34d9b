/*
 * Reads the day, month and year digits of "tt.mm.jj" at offsets 0, 3 and 6 without looking at the
 * separators. The day count and the ordering number take an unreadable pair as 0 and always give a
 * result, while the calendar check rejects it. All three get the century from full_year; the key
 * encoding applies the same rule directly to the two year bytes.
 */
#include "platform/dates.h"

namespace platform {

namespace {

constexpr int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool digit(char c) { return c >= '0' && c <= '9'; }

// The two digits at p, or -1 when either is not a digit.
int two_digits(const char* p) { return digit(p[0]) && digit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : -1; }

// Stray bytes count as 0, as the digits of an old record would.
int two_digits_or_zero(const char* p) {
  int v = two_digits(p);
  return v < 0 ? 0 : v;
}

// The cast keeps bytes from 0x80 up from turning negative, and so counting as blank, where char is
// signed.
bool empty_date(const char* date) { return static_cast<uint8_t>(date[0]) <= ' '; }

}  // namespace

int full_year(int two_digit_year) { return two_digit_year < 80 ? 2000 + two_digit_year : 1900 + two_digit_year; }

long date_to_days(const char* date) {
  if (empty_date(date)) return 0;
  int day = two_digits_or_zero(date), month = two_digits_or_zero(date + 3);
  // 29.02.24 and 01.03.24 both give 738820, because February counts 28 days.
  long days = long(full_year(two_digits_or_zero(date + 6))) * 365 + day;
  // The bound of 12 keeps a month such as 13 from reading past the table.
  for (int m = 1; m < month && m <= 12; ++m) days += DAYS_IN_MONTH[m - 1];
  return days;
}

long date_order(const char* date) {
  if (empty_date(date)) return 0;
  return long(full_year(two_digits_or_zero(date + 6))) * 10000 + two_digits_or_zero(date + 3) * 100 +
         two_digits_or_zero(date);
}

int compare_dates(const char* a, const char* b) {
  long x = date_order(a), y = date_order(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

bool is_calendar_date(const char* date) {
  int day = two_digits(date), month = two_digits(date + 3), jj = two_digits(date + 6);
  // A pair that is no number arrives as -1 and fails here, before month - 1 is used as an index.
  if (day < 1 || month < 1 || month > 12 || jj < 0) return false;
  int year = full_year(jj);
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return day <= DAYS_IN_MONTH[month - 1] + (month == 2 && leap ? 1 : 0);
}

void encode_two_digit_year(const uint8_t* in, uint8_t* out) {
  int jj = two_digits(reinterpret_cast<const char*>(in));
  if (jj < 0) {
    out[0] = in[0];
    out[1] = in[1];
    return;
  }
  // 80 -> 00, 99 -> 19, 00 -> 20, 79 -> 99: still two digits, so a
  // blank (below '0') keeps sorting first.
  int shifted = (jj + 20) % 100;
  out[0] = static_cast<uint8_t>('0' + shifted / 10);
  out[1] = static_cast<uint8_t>('0' + shifted % 10);
}

}  // namespace platform
