/*
 * Draws the text window and handles the small boxes that go with it. Opening tries the stored
 * window image first and falls back to a plain frame; the line and status drawing then write into
 * the current window, measuring its width each time, so a window must be open before they are
 * called. The text record is only read here, except that a help number can be written into its
 * key.
 */
#include "master/text_window.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "master/record_form.h"
#include "master/text_editor.h"
#include "platform/cp437.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

// The row right below the text lines: 2 + 14 = 16.
constexpr int LEGEND_ROW = FIRST_TEXT_ROW + TEXT_ROWS;

int interior_width() { return ui::last_col() - ui::window_left() + 1; }

// The frame drawn when the window file lacks the image: the shape of the
// delivered images, a title, a rule under row 0 and the keys at the bottom.
bool open_plain_window(const TextLayout& layout) {
  int left = layout.help_text ? 7 : 0, right = layout.help_text ? 72 : 79;
  if (ui::open_window(3, left, 21, right, 0, 7, 1, false, ui::SHADOW_ON) != 0) return false;
  ui::write_window_title(layout.help_text ? " Hilfe " : " Text ", 0, 7);
  ui::set_cursor(1, 0);
  ui::repeat_char(0xC4, interior_width());
  ui::set_cursor(LEGEND_ROW, 1);
  ui::write_text("F3 Zeile löschen  F4 Zeile einfügen  ESC speichern  F10 Hilfe"_cp);
  return true;
}

// Keys may hold any byte; on screen they show as text.
void printable_key(const TextRecord& t, char* out, int size) {
  int n = 0;
  // Control bytes become blanks before the trailing blanks are cut, so a key padded with zero
  // bytes is shortened as well: "AB" followed by six zeros shows as "AB". One byte of the buffer
  // is kept for the terminator.
  for (int i = 0; i < t.key_length && n < size - 1; ++i) out[n++] = t.bytes[size_t(i)] < ' ' ? ' ' : char(t.bytes[size_t(i)]);
  while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = 0;
}

}  // namespace

bool open_text_window(int window, const TextLayout& layout) {
  bool close = true;
  if (ui::load_window_image(window) == 0) ui::show_window_image(false, ui::SHADOW_ON);
  else close = open_plain_window(layout);
  ui::set_colours(0, 7);
  return close;
}

void draw_text_lines(const TextRecord& t, const TextLayout& layout, int top) {
  int width = interior_width();
  for (int r = 0; r < TEXT_ROWS; ++r) {
    int n = top + r;
    ui::set_cursor(FIRST_TEXT_ROW + r, 0);
    ui::repeat_char(' ', width);
    if (n < 1 || n > t.lines()) continue;
    if (layout.numbers) {
      ui::set_cursor(FIRST_TEXT_ROW + r, 0);
      ui::print_at_cursor("%03d", n);
    }
    ui::set_cursor(FIRST_TEXT_ROW + r, layout.column);
    // Lines lie back to back without a terminator, so the width has to bound the output.
    ui::write_text_n(reinterpret_cast<const char*>(t.line(n)), t.width);
  }
}

void draw_text_status(const TextRecord& t, const TextLayout& layout, int current) {
  int width = interior_width();
  char text[128];
  if (layout.help_text) {
    // The row is blanked first because this title and the position at the right are written
    // separately; the outermost columns are left alone.
    ui::set_cursor(0, 1);
    ui::repeat_char(' ', width - 2);
    ui::set_cursor(0, 1);
    ui::print_at_cursor(t.length_as_read == 0 ? "Hilfetext Nr. %u (neu)" : "Hilfetext Nr. %u", unsigned(help_number_of(t)));
    std::snprintf(text, sizeof text, "Zeile %3d von %3d", current, t.lines());
  } else {
    // The left part of row 0 belongs to the window image.
    char key[80];
    printable_key(t, key, sizeof key);
    // The fixed-width numbers keep the text equally long up to 999 lines, so each redraw covers
    // the previous one without blanking the row.
    std::snprintf(text, sizeof text, "Nr. %s   Zeile %3d von %3d", key, current, t.lines());
  }
  int len = int(std::strlen(text));
  // The position is right-aligned with one column free: at width 78, a text of 20 characters
  // starts at column 57. A text that does not fit is not shown at all.
  if (width - 1 - len < 0) return;
  ui::set_cursor(0, width - 1 - len);
  ui::write_text(text);
}

void show_text_locked() {
  {
    // The inner block destroys the box before the cursor gets its size back. If the box cannot be
    // opened, no key is waited for.
    ui::BoxScope box;
    ui::set_cursor_size(0);
    if (box.open(10, 10, 13, 41, 0, 7, 1, false, ui::SHADOW_ON)) {
      ui::set_cursor(0, 1);
      ui::write_text("   Text wird bearbeitet ! ");
      ui::set_cursor(1, 1);
      ui::write_text("      ESC für Abbruch.    "_cp);
      ui::read_key_word();
    }
  }
  ui::set_cursor_size(7);
}

uint16_t help_number_of(const TextRecord& t) {
  // Low byte first: the bytes 0x39 0x30 give 0x3039, which is 12345. A key shorter than two bytes
  // gives 0, a number ask_new_help_number never returns.
  return t.key_length >= 2 ? uint16_t(t.bytes[0] | t.bytes[1] << 8) : 0;
}

void set_help_number(TextRecord& t, uint16_t n) {
  if (t.key_length < 2) return;
  t.bytes[0] = uint8_t(n & 0xFF);
  t.bytes[1] = uint8_t(n >> 8);
}

// The entry starts with the old number, so confirming it unchanged returns that same number with
// 0; telling the two apart is up to the caller.
int ask_new_help_number(uint16_t old_no, uint16_t& new_no) {
  if (ui::open_window(10, 10, 13, 41, 0, 7, 1, false, ui::SHADOW_ON) != 0) return -1;
  ui::set_cursor(0, 1);
  ui::print_at_cursor("Alte Nummer : %5u", unsigned(old_no));
  ui::set_cursor(1, 1);
  ui::write_text("Neue Nummer  : ");
  // Help numbers go up to 65535, beyond a 16-bit signed field: the entry
  // is a whole number in a wider field and checked here.
  double number = old_no;
  ui::FieldSpec f;
  f.data = &number;
  f.row = 1;
  f.column = 16;
  f.type = ui::FIELD_DOUBLE;
  f.width = 5;
  f.decimals = 0;
  char shown[16];
  format_number(shown, sizeof shown, number, 5, 0);
  ui::set_cursor(1, 16);
  ui::write_text(shown);
  int r = ui::edit_field(f);
  ui::close_window();
  // Checked while still a double, because narrowing first would turn 65536 into 0. Fractions such
  // as 12.5 are refused too, and new_no stays untouched on every refusal.
  if (r == ui::EDIT_ESC || !(number >= 1 && number <= 65535) || number != std::floor(number)) return -1;
  new_no = uint16_t(number);
  return 0;
}

}  // namespace master
