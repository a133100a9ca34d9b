// The pocket calculator window (images 17 and 16): keys in, the display
// and the memory flag out, the result taken into the calling field on F1.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "tools/calculator.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "tools/tools_state.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace tools {

namespace {

constexpr int KEYPAD_WINDOW = 17;
constexpr int DISPLAY_WINDOW = 16;
constexpr int DISPLAY_COL = 8;
constexpr int MEMORY_COL = 1;
constexpr int DISPLAY_FG = 14, DISPLAY_BG = 0;  // as the display row of image 16
constexpr int KEY_ESC = 27;
constexpr int TYPE_INT = 3, TYPE_FLOAT = 4, TYPE_DOUBLE = 5;

void draw_display(const Calculator& c) {
  ui::set_colours(DISPLAY_FG, DISPLAY_BG);
  ui::set_cursor(0, MEMORY_COL);
  ui::write_char(tools_state().memory_set ? 'M' : ' ');
  char text[64];
  int n = std::snprintf(text, sizeof text, "%17.3f", c.display);
  if (n > CALC_WIDTH || n < 0) std::snprintf(text, sizeof text, "%s", "*****************");
  ui::set_cursor(0, DISPLAY_COL);
  ui::write_text(text);
}

void store_result(void* target, int type, double v) {
  switch (type) {
    case TYPE_INT: {
      double t = std::trunc(v);
      int16_t i = int16_t(t > INT16_MAX ? INT16_MAX : t < INT16_MIN ? INT16_MIN : t);
      std::memcpy(target, &i, sizeof i);
      break;
    }
    case TYPE_FLOAT: {
      float f = ui::checked_float(v);
      std::memcpy(target, &f, sizeof f);
      break;
    }
    case TYPE_DOUBLE: {
      double d = ui::checked_amount(v);
      std::memcpy(target, &d, sizeof d);
      break;
    }
    default: break;
  }
}

}  // namespace

void pocket_calculator(void* target, int type) {
  if (!open_window_image(KEYPAD_WINDOW)) return;
  // The display lies inside the keypad window: no shadow of its own.
  if (!open_window_image(DISPLAY_WINDOW, false, false)) {
    ui::close_window();
    return;
  }
  ui::set_cursor_size(0);
  Calculator c;
  for (;;) {
    draw_display(c);
    int ch = ui::read_key();
    if (ch == 'M' || ch == 'm') {
      // "M" and the key after it; a key that is no memory function counts
      // as typed on its own.
      ch = ui::read_key();
      if (ch != 0 && calculator_memory(c, platform::to_upper_437(uint8_t(ch)))) continue;
    }
    if (ch == KEY_ESC) break;
    if (ch == 0) {
      int scan = ui::read_key();
      if (scan == platform::SCAN_F1) {
        if (target) store_result(target, type, calculator_result(c));
        break;
      }
      if (scan == platform::SCAN_F9) break;
      if (scan != platform::SCAN_F10) ui::sound_tone(10, 10);
      continue;
    }
    if (int refusal = calculator_key(c, platform::to_upper_437(uint8_t(ch)))) {
      ui::show_error_message(refusal);
      ui::set_cursor_size(0);
    }
  }
  ui::close_window();
  ui::close_window();
  ui::set_cursor_size(7);
}

}  // namespace tools
