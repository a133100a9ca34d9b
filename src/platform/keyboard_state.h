#pragma once
// Inside the platform library: the keys read or scripted but not yet taken.
#include <cstdint>
#include <deque>

#include "platform/key_decoder.h"

namespace platform {

struct KeyboardState {
  std::deque<uint16_t> queue;
  KeyDecoder decoder;
  // Headless: checks in a row that found no key without waiting. A loop
  // that only ever checks would hang a test, so after many the check
  // counts as a wait for a key.
  long idle_checks = 0;
};

KeyboardState& keyboard_state();
void reset_keyboard();  // empty queue, no half-read sequence

}  // namespace platform
