#pragma once
// What the text editor and the text deletion show: the text window with
// its lines, the position on row 0, and the small boxes around them.
#include <cstdint>

#include "master/text_record.h"

namespace master {

struct TextLayout {
  int column = 6;          // where the lines stand
  bool numbers = true;     // "%03d" line numbers at column 0
  bool help_text = false;  // the help variant (number on row 0, Shift+F10)
};

// Window image `window`; without it a plain frame of the same use. True
// when the caller has to close it again (a window image that found no
// room counts too: closing it then closes nothing); whether a window is
// there to write in shows in ui::window_depth.
bool open_text_window(int window, const TextLayout& layout);

// Lines top .. top+13 on rows 2..15; rows past the last line blank.
void draw_text_lines(const TextRecord& t, const TextLayout& layout, int top);
// Row 0: what is edited and where the cursor line is.
void draw_text_status(const TextRecord& t, const TextLayout& layout, int current);

// "   Text wird bearbeitet ! " until a key is pressed.
void show_text_locked();

// Help texts keep their number in the key as a 16-bit little-endian value.
uint16_t help_number_of(const TextRecord& t);
void set_help_number(TextRecord& t, uint16_t n);
// Asks for the number a help text is copied to. 0 with new_no set, -1 when
// left with Esc or without a valid number (1..65535).
int ask_new_help_number(uint16_t old_no, uint16_t& new_no);

}  // namespace master
