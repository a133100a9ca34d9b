/*
 * Stands in for the terminal at both ends: keys pushed here join the queue in the keyboard state,
 * and the screen is read back straight from display memory as UTF-8 text or single cells. When the
 * queue runs dry, the idle hook decides whether the run goes on or aborts.
 */
#include "platform/headless.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/keyboard_state.h"
#include "platform/sound.h"
#include "platform/terminal_backend.h"

namespace platform {

namespace {
struct HeadlessState {
  std::function<bool()> idle_hook;
};
HeadlessState& headless_state() {
  static HeadlessState s;
  return s;
}
}  // namespace

void headless_reset() {
  reset_keyboard();
  reset_display();
  reset_beep_count();
  headless_state().idle_hook = nullptr;
}

void push_key(uint16_t key) { keyboard_state().queue.push_back(key); }
void push_char(uint8_t cp437) { push_key(char_key(cp437)); }
void push_scan(uint8_t scan) { push_key(key_word(0, scan)); }

void push_text(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    char32_t u;
    i += decode_utf8(utf8, i, u);
    // Invalid bytes and characters without a CP437 code are skipped, so they push no key; a line
    // feed becomes Enter.
    uint16_t k = u == INVALID_UTF8 ? 0 : unicode_key(u);
    if (k != 0) push_key(k);
  }
}

size_t pending_keys() { return keyboard_state().queue.size(); }

void set_idle_hook(std::function<bool()> hook) { headless_state().idle_hook = std::move(hook); }

bool headless_idle() {
  HeadlessState& h = headless_state();
  if (h.idle_hook && h.idle_hook()) return true;
  // Fail loudly instead of waiting for keys that never come.
  std::fprintf(stderr, "headless: key script exhausted\n%s\n", screen_text().c_str());
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

std::string screen_row(int row) {
  // A row outside the screen comes back as 80 blanks.
  std::string chars(SCREEN_COLS, ' ');
  if (row >= 0 && row < SCREEN_ROWS)
    for (int c = 0; c < SCREEN_COLS; ++c) chars[c] = char(*cell_ptr(row, c));
  return cp437_to_utf8(chars);
}

std::string screen_text() {
  std::string text;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    if (r > 0) text += '\n';
    text += screen_row(r);
  }
  return text;
}

namespace {
bool on_screen(int row, int col) { return row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS; }
}  // namespace

// cell_ptr does no range check, so positions off the screen are answered with 0 before it is
// called.
uint8_t screen_char(int row, int col) { return on_screen(row, col) ? cell_ptr(row, col)[0] : 0; }
uint8_t screen_attr(int row, int col) { return on_screen(row, col) ? cell_ptr(row, col)[1] : 0; }

// Text that runs over a row end matches only if it includes the padding blanks and the '\n'.
bool screen_contains(std::string_view utf8) { return screen_text().find(utf8) != std::string::npos; }

}  // namespace platform
