#pragma once
// Keyboard input and the single-line field editor.
#include <cstdint>

namespace ui {

// Waits for a key. A key with a character code returns that code; any
// other key returns 0 and the next call returns its scan code at once.
// While waiting, the clock hook runs whenever the wall-clock second changes.
int read_key();
int key_available();  // non-zero when a key (or a pending scan code) waits
void reset_input_state();  // tests: forget a pending scan code, the held key and the hooks

// Waits for a key and takes all of it: character code in the low byte,
// scan code in the high byte (0 for a key with a character code).
uint16_t read_key_word();
// Waits, with the clock running, until a key is available; the key stays
// for the next reader.
void wait_for_key_available();
// Waits for a key without running the clock (device-error dialog: nothing
// else may write to the screen meanwhile) and takes it.
uint16_t read_key_word_without_clock();

enum FieldKind : int16_t {
  FIELD_TEXT = 0, FIELD_UPPER = 1, FIELD_DATE = 2, FIELD_INT = 3, FIELD_FLOAT = 4, FIELD_DOUBLE = 5, FIELD_TIME = 6,
};

struct FieldSpec {
  void* data = nullptr;
  int16_t row = 0, column = 0, page = 0, mode = 0, type = 0, width = 0, decimals = 0;
  int16_t entered = 0;  // out
  int16_t changed = 0;  // out
};

enum EditResult : int {
  EDIT_LEFT_BY_GLOBAL = 0, EDIT_DOWN = 1, EDIT_UP = 2, EDIT_PGDN = 5, EDIT_PGUP = 6, EDIT_HOME = 8, EDIT_END = 9,
  EDIT_ENTER = 11, EDIT_F3 = 12, EDIT_F4 = 13, EDIT_ESC = 14, EDIT_F1 = 15, EDIT_HELP = 16,
  EDIT_CTRL_RIGHT = 17, EDIT_CTRL_LEFT = 18, EDIT_F5 = 20, EDIT_RIGHT_OUT = 21,
  EDIT_F6 = 30, EDIT_F7 = 31, EDIT_F8 = 32, EDIT_F9 = 93, EDIT_SHIFT_F10 = 96, EDIT_SHIFT_F9 = 97,
  EDIT_ALT_F1 = 104, EDIT_CTRL_PGDN = 118, EDIT_CTRL_PGUP = 132,
};

// The description of a field at (row, column) of `type`, `width` and
// `decimals` over `data`; mode and page 0.
FieldSpec field_input_at(void* data, int row, int column, int type, int width, int decimals = 0);
int edit_field(FieldSpec& field_input);
// "tt.mm.jj" names a day of the calendar; two-digit years 00..79 are
// 20xx, 80..99 are 19xx (this decides the leap years).
bool is_calendar_date(const char* tt_mm_jj);
// "hh:mm" is a clock time from 00:00 to 23:59.
bool is_clock_time(const char* hh_mm);
void clear_field_display(uint8_t* buffer, int n);
void show_free_memory();
void dump_screen_to_file();

// The clock of the status line, called by read_key when the second changes.
void set_clock_hook(void (*hook)());
// Today's date ("tt.mm.jj") that completes date fields; without a source
// the machine's date is used.
void set_today_source(const char* (*source)());

}  // namespace ui
