#pragma once
// The month filter of the receivables lists: a month with a year chosen by
// the user. Dates on file have two digits of year; the century rule of
// platform/dates.h decides which century they belong to, so a March 1999
// entry never shows in a March 2026 list.
namespace lists {

struct MonthFilter {
  int month = 0;  // 1..12; 0: no month entered
  int year = 0;   // with its century
};

// The month and the year with its century of "tt.mm.jj"; false when the
// date has no digits there.
bool date_month_year(const char* date, int& month, int& year);
// True when the date lies in the filter's month and year (false for a
// filter without a month).
bool date_in_month(const char* date, const MonthFilter& filter);
// True when the date lies in the year.
bool date_in_year(const char* date, int year);
// Reads "mm" (two digits 01..12) or blanks (no month) and a year of two or
// four digits; false for anything else.
bool parse_month_filter(const char* month2, const char* year_text, MonthFilter& out);

}  // namespace lists
