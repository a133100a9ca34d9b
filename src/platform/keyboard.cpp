#include "platform/keyboard.h"

#include <algorithm>
#include <chrono>

#include "platform/display.h"
#include "platform/exit.h"
#include "platform/keyboard_state.h"
#include "platform/sound.h"
#include "platform/terminal_backend.h"

namespace platform {

namespace {

constexpr long IDLE_CHECK_LIMIT = 100000;
// Longest single wait, so that signals are seen promptly even when the
// terminal read is not interrupted by them.
constexpr int MAX_READ_MS = 100;

using Clock = std::chrono::steady_clock;

void handle_termination() {
  if (termination_requested()) exit_program(0);
}

bool take(uint16_t& key) {
  KeyboardState& k = keyboard_state();
  if (k.queue.empty()) return false;
  key = k.queue.front();
  k.queue.pop_front();
  k.idle_checks = 0;
  return true;
}

void enqueue(const std::vector<uint16_t>& keys) {
  if (keys.empty()) return;
  if (curses_too_small()) {
    // Nothing the user typed blind may act on the hidden screen.
    beep(800, 50);
    return;
  }
  for (uint16_t k : keys) keyboard_state().queue.push_back(k);
}

// Reads the terminal until a key is complete or the time is up. A negative
// timeout waits as long as it takes.
void read_terminal(int timeout_ms) {
  KeyboardState& k = keyboard_state();
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  std::vector<uint16_t> keys;
  for (;;) {
    handle_termination();
    if (take_resize_request()) curses_resized();
    if (!k.queue.empty()) return;
    present();
    bool pending = decoder_pending(k.decoder);
    int wait = MAX_READ_MS;
    if (pending) {
      wait = curses_escape_delay_ms();
    } else if (timeout_ms >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = int(std::clamp<long long>(left, 0, MAX_READ_MS));
    }
    KeyEvent ev;
    keys.clear();
    switch (curses_read_event(wait, ev)) {
      case ReadResult::EVENT:
        decoder_feed(k.decoder, ev, keys);
        enqueue(keys);
        break;
      case ReadResult::RESIZED:
        curses_resized();
        break;
      case ReadResult::HANGUP:
        // The terminal is gone: end in order so the data is committed.
        exit_program(0);
      case ReadResult::NOTHING:
        if (pending) {
          decoder_feed(k.decoder, KeyEvent{KeyEvent::TIMEOUT, 0}, keys);
          enqueue(keys);
        } else if (timeout_ms >= 0 && Clock::now() >= deadline) {
          return;
        }
        break;
    }
  }
}

}  // namespace

KeyboardState& keyboard_state() {
  static KeyboardState s;
  return s;
}

void reset_keyboard() {
  KeyboardState& k = keyboard_state();
  k.queue.clear();
  decoder_clear(k.decoder);
  k.idle_checks = 0;
}

bool poll_key(uint16_t& key, int timeout_ms) {
  handle_termination();
  if (take(key)) return true;
  if (active_backend() == Backend::TERMINAL) {
    read_terminal(timeout_ms);
    return take(key);
  }
  // Scripted keys: never sleeps. A wait with a timeout wants a key.
  if (timeout_ms == 0 && ++keyboard_state().idle_checks < IDLE_CHECK_LIMIT) return false;
  keyboard_state().idle_checks = 0;
  headless_idle();
  handle_termination();
  return take(key);
}

bool key_waiting() {
  handle_termination();
  KeyboardState& k = keyboard_state();
  if (!k.queue.empty()) return true;
  if (active_backend() == Backend::TERMINAL) {
    read_terminal(0);
  } else if (++k.idle_checks >= IDLE_CHECK_LIMIT) {
    k.idle_checks = 0;
    headless_idle();
  }
  return !k.queue.empty();
}

}  // namespace platform
