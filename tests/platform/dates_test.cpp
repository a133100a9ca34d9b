// Dates of "tt.mm.jj" with the century rule: two-digit years 00-79 are
// this century, 80-99 the last, in comparisons, day counts, calendar
// checks and the key bytes the store builds from them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dates.h"

namespace platform_test {

namespace {

TEST(Dates, CenturyRuleForTwoDigitYears) {
  const struct {
    int jj, year;
  } cases[] = {{0, 2000}, {26, 2026}, {79, 2079}, {80, 1980}, {99, 1999}};
  for (const auto& c : cases) EXPECT_EQ(platform::full_year(c.jj), c.year) << c.jj;
}

TEST(Dates, ComparisonFollowsTheCalendarAcrossTheCentury) {
  const struct {
    const char *a, *b;
    int order;
  } cases[] = {
      {"01.01.26", "31.12.99", 1},   // 2026 after 1999
      {"31.12.79", "01.01.80", 1},   // 2079 after 1980
      {"01.01.00", "31.12.99", 1},
      {"15.06.98", "15.06.98", 0},
      {"14.06.98", "15.06.98", -1},
      {"01.02.26", "31.01.26", 1},   // month before day
      {"01.03.24", "29.02.24", 1},   // two days the day count makes equal
      {"        ", "01.01.80", -1},  // an empty date before every year
      {"        ", "        ", 0},
  };
  for (const auto& c : cases) {
    int r = platform::compare_dates(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.order) << c.a << " vs " << c.b;
    int back = platform::compare_dates(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(Dates, DayCountsWithTheCenturyAndFebruaryOfTwentyEight) {
  const struct {
    const char* date;
    long days;
  } cases[] = {
      {"        ", 0},
      {"", 0},
      {"01.01.00", 2000L * 365 + 1},
      {"31.12.99", 1999L * 365 + 334 + 31},
      {"01.03.26", 2026L * 365 + 31 + 28 + 1},
      {"\x1f" "1.01.26", 0},  // below a blank: no date
  };
  for (const auto& c : cases) EXPECT_EQ(platform::date_to_days(c.date), c.days) << c.date;
  // An interval across the turn of the century is positive.
  EXPECT_EQ(platform::date_to_days("10.01.00") - platform::date_to_days("31.12.99"), 10);
}

TEST(Dates, OnlyRealCalendarDays) {
  const struct {
    const char* date;
    bool real;
  } cases[] = {
      {"29.02.24", true},  {"29.02.26", false}, {"29.02.00", true},  // 2000 is a leap year
      {"29.02.00", true},  {"31.04.26", false}, {"31.02.27", false}, {"00.01.26", false},
      {"01.13.26", false}, {"01.00.26", false}, {"31.12.99", true},  {"3 .12.99", false},
      {"        ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::is_calendar_date(c.date), c.real) << c.date;
}

TEST(Dates, KeyBytesOfTheYearSortByCentury) {
  auto encoded = [](const char* jj) {
    uint8_t out[2];
    platform::encode_two_digit_year(reinterpret_cast<const uint8_t*>(jj), out);
    return std::string(reinterpret_cast<const char*>(out), 2);
  };
  const char* ascending[] = {"  ", "80", "81", "99", "00", "01", "26", "79"};
  for (size_t i = 1; i < std::size(ascending); ++i)
    EXPECT_LT(encoded(ascending[i - 1]), encoded(ascending[i])) << ascending[i - 1] << " before " << ascending[i];
  EXPECT_EQ(encoded("x9"), "x9");  // not a year: left as it is
}

}  // namespace

}  // namespace platform_test
