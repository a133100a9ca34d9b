#include "platform/sound.h"

#include "platform/terminal_backend.h"

namespace platform {

namespace {
struct SoundState {
  int beeps = 0;
};
SoundState& sound_state() {
  static SoundState s;
  return s;
}
}  // namespace

// Pitch and length cannot be told to a terminal bell; the call never waits.
void beep(int, int) {
  ++sound_state().beeps;
  if (active_backend() == Backend::TERMINAL) curses_bell();
}

int beep_count() { return sound_state().beeps; }
void reset_beep_count() { sound_state().beeps = 0; }

}  // namespace platform
