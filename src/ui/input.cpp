#include "ui/input.h"

#include "platform/keyboard.h"

namespace ui {

namespace {
struct InputState {
  int pending_scan = -1;
  void (*clock_hook)() = nullptr;
};
InputState& input_state() {
  static InputState s;
  return s;
}
}  // namespace

int read_key() {
  InputState& s = input_state();
  if (s.pending_scan >= 0) {
    int scan = s.pending_scan;
    s.pending_scan = -1;
    return scan;
  }
  uint16_t key = 0;
  while (!platform::poll_key(key, 50)) {
    if (s.clock_hook) s.clock_hook();
  }
  if (platform::key_char(key) != 0) return platform::key_char(key);
  s.pending_scan = platform::key_scan(key);
  return 0;
}

int key_available() { return input_state().pending_scan >= 0 || platform::key_waiting(); }
void reset_input_state() { input_state().pending_scan = -1; }
int edit_field(FieldSpec& spec) {
  spec.entered = 0;
  spec.changed = 0;
  for (;;) {
    int c = read_key();
    if (c == 13) return EDIT_ENTER;
    if (c == 27) return EDIT_ESC;
    if (c == 0 && read_key() == 68) return EDIT_HELP;
  }
}
void clear_field_display(uint8_t* buffer, int n) {
  for (int i = 0; i < n; ++i) buffer[i] = ' ';
}
void show_free_memory() {}
void dump_screen_to_file() {}
void set_clock_hook(void (*hook)()) { input_state().clock_hook = hook; }

}  // namespace ui
