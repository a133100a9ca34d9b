/*
 * Turns keys from the platform into the two forms the callers read, whole key words or a character
 * followed by a scan code. A scan code left over from read_key is served first, then a key held
 * back by wait_for_key_available, and only then the keyboard. These leftovers live in the shared
 * InputState, so mixing the readers loses no key. Waiting polls in short steps so that the clock
 * hook can run in between.
 */
#include "ui/input.h"

#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "ui/input_state.h"

namespace ui {

namespace {

// Short enough that the clock never shows a second late by much.
constexpr int POLL_MS = 100;

void tick_clock() {
  InputState& s = input_state();
  platform::WallTime t = platform::now();
  // Seconds since midnight: 01:02:03 gives 3723.
  int tick = (t.hour * 60 + t.minute) * 60 + t.second;
  if (tick == s.last_clock_tick) return;
  // Stored before the hook runs, so a hook that itself waits for a key does not start again within
  // the same second.
  s.last_clock_tick = tick;
  if (s.clock_hook) s.clock_hook();
}

uint16_t take_key(bool with_clock) {
  InputState& s = input_state();
  if (s.key_held) {
    s.key_held = false;
    return s.held_key;
  }
  uint16_t key = 0;
  for (;;) {
    if (with_clock) tick_clock();
    if (platform::poll_key(key, POLL_MS)) return key;
  }
}

}  // namespace

InputState& input_state() {
  static InputState s;
  return s;
}

void reset_input_state() { input_state() = InputState{}; }

const char* today_text() {
  InputState& s = input_state();
  if (s.today_source) return s.today_source();
  platform::WallTime t = platform::now();
  std::snprintf(s.machine_today, sizeof s.machine_today, "%02d.%02d.%02d", t.day % 100, t.month % 100, t.year % 100);
  // The text lies in the shared state and is overwritten by the next call.
  return s.machine_today;
}

int read_key() {
  InputState& s = input_state();
  if (s.pending_scan >= 0) {
    int scan = s.pending_scan;
    s.pending_scan = -1;
    return scan;
  }
  uint16_t key = take_key(true);
  if (platform::key_char(key) != 0) return platform::key_char(key);
  // The 0 returned here announces a scan code, which the next read hands out without waiting.
  s.pending_scan = platform::key_scan(key);
  return 0;
}

uint16_t read_key_word() {
  InputState& s = input_state();
  if (s.pending_scan >= 0) {  // the character half was read by read_key already
    int scan = s.pending_scan;
    s.pending_scan = -1;
    return platform::key_word(0, uint8_t(scan));
  }
  return take_key(true);
}

uint16_t read_key_word_without_clock() {
  InputState& s = input_state();
  if (s.pending_scan >= 0) {
    int scan = s.pending_scan;
    s.pending_scan = -1;
    return platform::key_word(0, uint8_t(scan));
  }
  return take_key(false);
}

int key_available() {
  const InputState& s = input_state();
  return s.pending_scan >= 0 || s.key_held || platform::key_waiting();
}

void wait_for_key_available() {
  InputState& s = input_state();
  // A key already waiting is left alone; taking another would overwrite the held one.
  if (s.pending_scan >= 0 || s.key_held) return;
  s.held_key = take_key(true);
  s.key_held = true;
}

void set_clock_hook(void (*hook)()) { input_state().clock_hook = hook; }
void set_today_source(const char* (*source)()) { input_state().today_source = source; }

}  // namespace ui
