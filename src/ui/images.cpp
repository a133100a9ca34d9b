// Stored screens (AUFTRAG.MAS) and window images (AUFTRAG.WND). Both are
// cached: showing the same screen or window again does not touch the disk.
// A damaged file gives -1 and leaves display and caches as they were.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "store/company_settings.h"
#include "ui/screen.h"
#include "ui/screen_state.h"

namespace ui {

using platform::PAGE_BYTES;
using platform::SCREEN_COLS;
using platform::SCREEN_ROWS;

namespace {

constexpr const char* SCREEN_FILE = "AUFTRAG.MAS";
constexpr const char* WINDOW_FILE = "AUFTRAG.WND";
constexpr long SCREEN_SLOT = 4096;
constexpr int WINDOW_HEADER_BYTES = 14;

struct File {
  FILE* f;
  explicit File(const char* name) : f(std::fopen(name, "rb")) {}
  ~File() {
    if (f) std::fclose(f);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool read_at(long offset, void* to, size_t n) {
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(to, 1, n, f) == n;
  }
};

bool clock_on() {
  const ScreenHooks& h = screen_state().hooks;
  return h.clock_on && h.clock_on() && h.stamp_page;
}

// Date, time and supplier on page p, written by the status line module.
// Their cells are screen positions, whatever window is current.
void stamp(int p) {
  ScreenState& s = screen_state();
  int keep = s.output_page, row = s.cursor_row, col = s.cursor_col;
  select_output_page(p);
  enter_full_screen();
  s.hooks.stamp_page();
  leave_full_screen();
  select_output_page(keep);
  s.cursor_row = row;
  s.cursor_col = col;
}

int read_screen(int screen_no, int count) {
  ScreenState& s = screen_state();
  if (!s.screen_images) {
    s.screen_images.reset(new (std::nothrow) uint8_t[PAGE_COUNT * PAGE_BYTES]);
    if (!s.screen_images) return -1;
  }
  File file(SCREEN_FILE);
  if (!file.f) return -1;
  ++s.mas_reads;
  for (int k = 0; k < count; ++k)
    if (!file.read_at((long(screen_no) + k) * SCREEN_SLOT, &s.screen_images[k * PAGE_BYTES], PAGE_BYTES)) return -1;
  return page_slot(0) ? 0 : -1;
}

int16_t word_at(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }

bool letter_437(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xA5); }

// The stored screens say "DM" where an amount's currency stands; a page
// shows the company's label there instead. Only the word DM in the
// screen's own text is replaced (field cells have their own colour and
// are never touched); a longer label takes blanks of the same colour
// after the word and what follows it in the same word ("DM/Min."), so
// nothing else moves. Where no such blanks are, the word stays.
void show_currency_label(uint8_t* page, const std::string& label) {
  if (label == "DM" || label.empty()) return;
  int n = int(label.size());
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    uint8_t* r = page + row * SCREEN_COLS * 2;
    auto ch = [&](int col) { return r[col * 2]; };
    auto at = [&](int col) { return r[col * 2 + 1]; };
    for (int col = 0; col + 1 < SCREEN_COLS; ++col) {
      if (ch(col) != 'D' || ch(col + 1) != 'M' || at(col) != at(col + 1)) continue;
      if ((col > 0 && letter_437(ch(col - 1))) || (col + 2 < SCREEN_COLS && letter_437(ch(col + 2)))) continue;
      uint8_t attr = at(col);
      int end = col + 2;  // the rest of the word after DM
      while (end < SCREEN_COLS && ch(end) != ' ' && at(end) == attr) ++end;
      int extra = n - 2;
      bool room = end + extra <= SCREEN_COLS;
      for (int k = end; room && k < end + extra; ++k) room = ch(k) == ' ' && at(k) == attr;
      if (!room) continue;
      if (extra > 0) std::memmove(r + (col + 2 + extra) * 2, r + (col + 2) * 2, size_t(end - col - 2) * 2);
      if (extra < 0) {
        std::memmove(r + (col + n) * 2, r + (col + 2) * 2, size_t(end - col - 2) * 2);
        for (int k = end + extra; k < end; ++k) r[k * 2] = ' ';
      }
      for (int k = 0; k < n; ++k) r[(col + k) * 2] = uint8_t(label[size_t(k)]);
      col = end + extra - 1;
    }
  }
}

}  // namespace

void set_screen_hooks(const ScreenHooks& hooks) { screen_state().hooks = hooks; }

int show_screen(int screen_no, int pages) {
  ScreenState& s = screen_state();
  if (screen_no < 0) return -1;
  if (pages < 1) pages = 1;
  int count = pages < PAGE_COUNT ? pages : PAGE_COUNT;
  if (screen_no != s.last_screen || pages != s.last_screen_pages) {
    // A failed read leaves the buffers half filled: forget them.
    s.last_screen = -1;
    if (read_screen(screen_no, count) != 0) return -1;
    s.last_screen = screen_no;
    s.last_screen_pages = pages;
  }
  uint8_t* base = output_base();
  if (!base) return -1;
  uint8_t keep = s.attribute;
  std::memcpy(base, &s.screen_images[0], PAGE_BYTES);
  std::string label = store::currency_label();
  show_currency_label(base, label);
  set_colours(ColourScheme::ALERT_FG, ColourScheme::ALERT_BG);
  bool clock = clock_on();
  int current = s.output_page;
  for (int k = 1; k < count && current + k < pages && current + k < PAGE_COUNT; ++k) {
    uint8_t* page = page_base(current + k);
    if (!page) break;
    std::memcpy(page, &s.screen_images[k * PAGE_BYTES], PAGE_BYTES);
    show_currency_label(page, label);
    if (clock) stamp(current + k);
  }
  if (clock) stamp(current);
  set_colours(keep & 15, keep >> 4);
  return 0;
}

int load_window_image(int n) {
  ScreenState& s = screen_state();
  if (n < 0 || n >= WINDOW_DIRECTORY_ENTRIES) return -1;
  if (n == s.last_window_image) return 0;
  File file(WINDOW_FILE);
  if (!file.f) return -1;
  if (!s.window_directory) {
    uint8_t raw[WINDOW_DIRECTORY_ENTRIES * 4];
    if (!file.read_at(0, raw, sizeof raw)) return -1;
    std::unique_ptr<int32_t[]> dir(new (std::nothrow) int32_t[WINDOW_DIRECTORY_ENTRIES]);
    if (!dir) return -1;
    for (int i = 0; i < WINDOW_DIRECTORY_ENTRIES; ++i)
      dir[i] = int32_t(uint32_t(raw[4 * i]) | uint32_t(raw[4 * i + 1]) << 8 | uint32_t(raw[4 * i + 2]) << 16 |
                       uint32_t(raw[4 * i + 3]) << 24);
    s.window_directory = std::move(dir);
  }
  int32_t offset = s.window_directory[n];
  if (offset <= 0) return -1;
  uint8_t raw[WINDOW_HEADER_BYTES];
  if (!file.read_at(offset, raw, sizeof raw)) return -1;
  std::unique_ptr<WindowImage> image(new (std::nothrow) WindowImage);
  if (!image) return -1;
  for (int i = 0; i < 7; ++i) image->header[i] = word_at(raw + 2 * i);
  const int16_t* h = image->header;
  int rows = h[4] + 1, cols = h[5] + 1;
  // The header decides how much is read and where it goes: it must stay
  // on the screen.
  if (rows < 1 || rows > SCREEN_ROWS || cols < 1 || cols > SCREEN_COLS) return -1;
  if (h[0] < 0 || h[1] < 0 || h[0] + rows > SCREEN_ROWS || h[1] + cols > SCREEN_COLS) return -1;
  if (h[2] < h[0] || h[2] >= SCREEN_ROWS || h[3] < h[1] || h[3] >= SCREEN_COLS) return -1;
  for (int r = 0; r < rows; ++r) {
    if (std::fread(image->rows[r], 1, cols * 2, file.f) != size_t(cols * 2)) return -1;
    for (int c = 0; c < cols; ++c) image->rows[r][2 * c + 1] = s.colour_table[image->rows[r][2 * c + 1]];
  }
  s.window_image = std::move(image);
  s.last_window_image = n;
  return 0;
}

void show_window_image(bool explode, int shadow) {
  ScreenState& s = screen_state();
  const WindowImage* image = s.window_image.get();
  // The caller closes the window whatever happened here.
  if (!image || open_window(image->header[0], image->header[1], image->header[2], image->header[3],
                            ColourScheme::NORMAL_FG, ColourScheme::NORMAL_BG, 1, explode, shadow) != 0) {
    note_refused_window();
    return;
  }
  const int16_t* h = image->header;
  for (int r = 0; r <= h[4]; ++r) std::memcpy(platform::cell_ptr(h[0] + r, h[1]), image->rows[r], (h[5] + 1) * 2);
}

}  // namespace ui
