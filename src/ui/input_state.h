#pragma once
// State of the keyboard layer, shared by the files of the field editor.
#include <cstdint>

namespace ui {

struct InputState {
  int pending_scan = -1;       // scan code of the last extended key, not yet read
  bool key_held = false;       // a key taken from the keyboard by a wait that
  uint16_t held_key = 0;       // had to leave it for the next reader
  int last_clock_tick = -1;    // hh*3600+mm*60+ss of the last clock update
  void (*clock_hook)() = nullptr;
  const char* (*today_source)() = nullptr;
  char machine_today[16] = {};  // today_text without a source
};

InputState& input_state();

// "tt.mm.jj" of today, from the registered source or the machine clock.
const char* today_text();

}  // namespace ui
