#pragma once
// Dates as the records hold them: the 8-character text "tt.mm.jj". Two
// digits of year need a century to be compared: 00-79 are 2000-2079 and
// 80-99 are 1980-1999, so 01.01.26 comes after 31.12.99 in every list,
// cut-off and interval. The rule lives here, at the bottom of the house,
// because the store's key encoding needs it as much as the modules above.
#include <cstdint>

namespace platform {

// The year with its century for two digits 0..99.
int full_year(int two_digit_year);

// Days of "tt.mm.jj": year × 365 + day + the days of the months before
// it, February always 28; 0 when the first character is a blank or below.
// Used for due dates, dunning intervals and cut-off dates.
long date_to_days(const char* date);

// A whole number that orders dates as the calendar does (year with its
// century, month, day); 0 for an empty date, which sorts first. Unlike a
// day count it never makes two different days equal.
long date_order(const char* date);

// <0, 0 or >0 as date a is before, the same as or after date b.
int compare_dates(const char* a, const char* b);

// True for a real day of the calendar (leap years counted): digits in
// the six places of "tt.mm.jj" (the separators are not looked at).
bool is_calendar_date(const char* date);

// The two year digits of a key segment encoded so that byte order follows
// the century rule: 80..99 before 00..79. Anything but two digits stays as
// it is (a blank date sorts before every year).
void encode_two_digit_year(const uint8_t* in, uint8_t* out);

}  // namespace platform
