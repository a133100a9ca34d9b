#pragma once
// The hours booked on an order (aufkalk): one record per order and staff
// member, keyed by the order number followed by the staff number, with 18
// day fields. Bookings are written as what they change: the difference
// between what the screen read and what it holds now goes onto the record
// as it is stored at that moment, so what another workstation booked on
// the same order and staff member meanwhile counts too.
#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace documents {

constexpr int TIME_DAYS = 18;
constexpr float MAX_DAY_HOURS = 24.0f;
using DayHours = std::array<float, TIME_DAYS>;

struct TimeSheet {
  std::string order;  // 6 characters
  std::string staff;  // 3 characters
  DayHours hours{};
};

// The sum of the day fields.
double total_hours(const DayHours& h);

// Why a day's hours cannot be booked: the message, or nullptr when they
// can (0 to 24 hours).
const char* day_hours_problem(double hours);
constexpr const char* NEGATIVE_HOURS = "Negative Stunden sind nicht möglich !"_cp;
constexpr const char* TOO_MANY_HOURS = "Mehr als 24 Stunden an einem Tag sind nicht möglich !"_cp;

// Results beside 0 and the store's errors.
constexpr int BOOKING_DAY_OVER = 220;   // with the other workstation's hours a day would pass 24
constexpr int BOOKING_DAY_BELOW = 221;  // a correction would take a day below 0

// The record of order and staff number (6 and 3 characters); 0, 101
// (no hours booked yet: `out` empty but for the numbers) or the store's
// error.
[[nodiscard]] int read_time_sheet(const std::string& order, const std::string& staff, TimeSheet& out);

// Books `now - read` onto the stored record of now.order and now.staff
// (added when there is none; a record whose days all come to 0 is
// removed). Under the record's lock and in one transaction. 0 with `stored`
// as it is on file afterwards; BOOKING_DAY_OVER / BOOKING_DAY_BELOW with
// `stored` the record as stored and nothing written; or the store's error
// (nothing written).
[[nodiscard]] int book_time_sheet(const DayHours& read, const TimeSheet& now, TimeSheet& stored);

// Every time record of the order, in key order (by staff number).
[[nodiscard]] int order_time_sheets(const std::string& order, std::vector<TimeSheet>& out);

}  // namespace documents
