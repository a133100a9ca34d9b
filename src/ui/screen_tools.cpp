// Small functions reached from every field and menu: blanking a field,
// the free-memory window and the screen dump.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/display.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace ui {

void clear_field_display(uint8_t* buffer, int n) {
  if (n <= 0) return;
  repeat_char(' ', n);
  std::memset(buffer, ' ', size_t(n));
}

void show_free_memory() {
  constexpr int BLOCK = 1024, MAX_BLOCKS = 500;
  if (open_window(10, 10, 14, 70, 7, 0, 1, false, 0) != 0) return;
  void* blocks[MAX_BLOCKS];
  int held = 0;
  while (held < MAX_BLOCKS && (blocks[held] = std::malloc(BLOCK)) != nullptr) ++held;
  for (int i = 0; i < held; ++i) std::free(blocks[i]);
  set_cursor(1, 2);
  print_at_cursor("Freier Speicher %7ld Bytes.", long(held) * BLOCK);
  wait_for_key_available();
  close_window();
}

// Appends the visible screen to auftrag.txt, in UTF-8 so that it reads
// right on Linux; control codes become blanks.
void dump_screen_to_file() {
  std::FILE* f = std::fopen("auftrag.txt", "a");
  if (!f) return;
  std::string out = "\n\n";
  const uint8_t* vram = platform::display().vram;
  for (int r = 0; r < platform::SCREEN_ROWS; ++r) {
    std::string row;
    for (int c = 0; c < platform::SCREEN_COLS; ++c) {
      uint8_t ch = vram[(r * platform::SCREEN_COLS + c) * 2];
      row += char(ch < 32 ? ' ' : ch);
    }
    out += platform::cp437_to_utf8(row);
    out += '\n';
  }
  out += "\n\n";
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

}  // namespace ui
