/*
 * Gives the local wall-clock time and a millisecond count, each from its installed source or,
 * while that is empty, from the system clock; both sources sit in one static object built at its
 * first use.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {
struct ClockState {
  std::function<WallTime()> time_source;
  std::function<uint64_t()> millis_source;
};
ClockState& clock_state() {
  static ClockState s;
  return s;
}
}  // namespace

WallTime now() {
  if (clock_state().time_source) return clock_state().time_source();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return WallTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

uint64_t millis() {
  if (clock_state().millis_source) return clock_state().millis_source();
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set, so differences stay usable.
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void set_time_source(std::function<WallTime()> source) { clock_state().time_source = std::move(source); }
void set_millis_source(std::function<uint64_t()> source) { clock_state().millis_source = std::move(source); }

}  // namespace platform
