#pragma once
// Local wall-clock time and a millisecond counter. Tests replace the source
// so that nothing waits for real seconds.
#include <cstdint>
#include <functional>

namespace platform {

struct WallTime {
  int year = 0, month = 0, day = 0;      // year with century, month 1..12
  int hour = 0, minute = 0, second = 0;
};

WallTime now();
uint64_t millis();

void set_time_source(std::function<WallTime()> source);  // empty: real clock
void set_millis_source(std::function<uint64_t()> source);

}  // namespace platform
