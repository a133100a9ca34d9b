#include "ui/screen_state.h"

#include <cstring>
#include <new>

namespace ui {

ScreenState::ScreenState() {
  for (int i = 0; i < 256; ++i) colour_table[i] = uint8_t(i);
}

ScreenState& screen_state() {
  static ScreenState s;
  return s;
}

uint8_t* page_slot(int p) {
  ScreenState& s = screen_state();
  if (p < 0 || p >= PAGE_COUNT) return nullptr;
  if (!s.page_buffer) {
    s.page_buffer.reset(new (std::nothrow) uint8_t[PAGE_COUNT * platform::PAGE_BYTES]);
    if (!s.page_buffer) return nullptr;
    // Pages never written show as an empty screen.
    for (int i = 0; i < PAGE_COUNT * platform::PAGE_BYTES; i += 2) {
      s.page_buffer[i] = ' ';
      s.page_buffer[i + 1] = 0x07;
    }
  }
  return s.page_buffer.get() + p * platform::PAGE_BYTES;
}

uint8_t* page_base(int p) {
  if (p >= 0 && p == screen_state().visible_page) return platform::display().vram;
  return page_slot(p);
}

void note_refused_window() {
  ScreenState& s = screen_state();
  if (s.refused_count < int(sizeof s.refused / sizeof s.refused[0])) s.refused[s.refused_count++] = s.open_count;
}

void make_current(int d) {
  ScreenState& s = screen_state();
  s.depth = d;
  s.attribute = s.windows[d].attribute;
}

void release_screen_buffers() {
  ScreenState& s = screen_state();
  s.page_buffer.reset();
  for (auto& p : s.saved_pages) p.reset();
  s.screen_images.reset();
  s.last_screen = -1;
  s.window_directory.reset();
  s.window_image.reset();
  s.last_window_image = -1;
  // Without their save areas the windows can no longer be closed properly;
  // this runs on the way out, so the stack simply ends here.
  for (int d = 1; d <= MAX_WINDOWS; ++d) s.windows[d].saved.reset();
  s.open_count = 0;
  s.refused_count = 0;
  s.full_screen = 0;
  make_current(0);
}

void reset_screen_state() { screen_state() = ScreenState(); }

}  // namespace ui
