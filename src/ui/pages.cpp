// Screen pages 0..3 and the row and cell save stacks. The visible page
// lives in display memory, the others in the page buffer.
#include <algorithm>
#include <cstring>
#include <new>

#include "ui/screen.h"
#include "ui/screen_state.h"

namespace ui {

using platform::PAGE_BYTES;
using platform::SCREEN_COLS;
using platform::SCREEN_ROWS;

void select_output_page(int p) {
  // Only four pages exist; anything else would write outside the buffer.
  if (p < 0 || p >= PAGE_COUNT) return;
  screen_state().output_page = p;
}

void show_page(int p) {
  ScreenState& s = screen_state();
  if (p < 0 || p >= PAGE_COUNT) return;
  if (p != s.visible_page) {
    uint8_t* hidden = page_slot(p);
    uint8_t* parked = page_slot(s.visible_page);
    if (!hidden || !parked) return;
    std::memcpy(parked, platform::display().vram, PAGE_BYTES);
    std::memcpy(platform::display().vram, hidden, PAGE_BYTES);
    s.visible_page = p;
  }
  s.output_page = p;
}

int output_page() { return screen_state().output_page; }
int visible_page() { return screen_state().visible_page; }

uint8_t* page_memory(int p) { return page_base(p); }

void save_page(int p) {
  ScreenState& s = screen_state();
  uint8_t* page = page_base(p);
  if (!page) return;
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[PAGE_BYTES]);
  if (!copy) return;
  std::memcpy(copy.get(), page, PAGE_BYTES);
  s.saved_pages[p] = std::move(copy);
}

void restore_page(int p) {
  ScreenState& s = screen_state();
  uint8_t* page = page_base(p);
  if (!page || !s.saved_pages[p]) return;
  std::memcpy(page, s.saved_pages[p].get(), PAGE_BYTES);
  s.saved_pages[p].reset();
}

namespace {

int cursor_row_on_screen() { return std::clamp(screen_state().cursor_row, 0, SCREEN_ROWS - 1); }
int cursor_col_on_screen() { return std::clamp(screen_state().cursor_col, 0, SCREEN_COLS - 1); }

}  // namespace

// Both stacks overwrite their top slot when full, so a caller that saves
// more than it restores loses only the newest entry.
void save_row() {
  ScreenState& s = screen_state();
  uint8_t* base = output_base();
  if (!base) return;
  if (s.row_count < ROW_STACK_SLOTS) ++s.row_count;
  SavedRow& slot = s.row_stack[s.row_count - 1];
  slot.row = cursor_row_on_screen();
  std::memcpy(slot.bytes, base + slot.row * ROW_BYTES, ROW_BYTES);
}

void restore_row() {
  ScreenState& s = screen_state();
  uint8_t* base = output_base();
  if (!base || s.row_count == 0) return;
  const SavedRow& slot = s.row_stack[--s.row_count];
  std::memcpy(base + slot.row * ROW_BYTES, slot.bytes, ROW_BYTES);
}

void save_cell() {
  ScreenState& s = screen_state();
  uint8_t* base = output_base();
  if (!base) return;
  if (s.cell_count < CELL_STACK_SLOTS) ++s.cell_count;
  std::memcpy(s.cell_stack[s.cell_count - 1], base + (cursor_row_on_screen() * SCREEN_COLS + cursor_col_on_screen()) * 2, 2);
}

void restore_cell() {
  ScreenState& s = screen_state();
  uint8_t* base = output_base();
  if (!base || s.cell_count == 0) return;
  std::memcpy(base + (cursor_row_on_screen() * SCREEN_COLS + cursor_col_on_screen()) * 2, s.cell_stack[--s.cell_count], 2);
}

}  // namespace ui
