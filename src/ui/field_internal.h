#pragma once
// The field editor's state for one call, shared by its type-specific parts.
#include <cstdint>

#include "ui/input.h"

namespace ui::field {

// Error states; 2..7 are also the numbers of their messages.
enum : int {
  NO_ERROR = 0, ERR_TOO_LONG = 2, ERR_KEY = 3, ERR_DELETE = 4, ERR_LEFT = 5, ERR_RIGHT = 6, ERR_DATE = 7,
  // Cursor left at the start / right at the end of a date, time or number
  // field: in mode 8 they leave the field, otherwise they are refused keys.
  AT_LEFT_END = 20, AT_RIGHT_END = 21,
};

constexpr int ENTRY_SIZE = 20;

struct Editor {
  FieldSpec& field_input;
  uint8_t* text;   // the data as bytes (text, date and time types)
  int width;
  int pos = 0;     // cursor in the field; for numbers the length of the entry
  int error = NO_ERROR;
  int result = -1;
  // Numbers: what was typed since the field began or was cleared.
  char entry[ENTRY_SIZE + 1] = {};
  bool point = false;      // decimal point typed
  int free_decimals = 0;   // decimals still free after the point
  bool started = false;    // the old display was blanked for new typing
  bool convert = false;    // the entry replaces the stored value at the end
};

inline bool is_text_type(int t) { return t == FIELD_TEXT || t == FIELD_UPPER; }
inline bool is_number_type(int t) { return t == FIELD_INT || t == FIELD_FLOAT || t == FIELD_DOUBLE; }
inline bool is_date_or_time(int t) { return t == FIELD_DATE || t == FIELD_TIME; }

// Date and time: typing and Backspace.
void type_date_digit(Editor& e, int ch);
void type_time_digit(Editor& e, int ch);
void backspace_date_time(Editor& e);
bool is_separator(const Editor& e, int pos);
// Date: blanks taken from today; time: blanks become 0. Non-empty fields only.
void complete_date_time(Editor& e);
// An empty field, a day of the calendar or a clock time: what may be stored.
bool date_time_acceptable(const Editor& e);

// Numbers: entry, display and conversion.
void start_number(Editor& e);
void type_number_char(Editor& e, int ch);
void backspace_number(Editor& e);
void clear_number(Editor& e);
int number_cursor_column(const Editor& e);
void store_number(Editor& e);
// The stored value right-aligned in the field (calculator transfer, end).
void show_stored_number(const FieldSpec& field_input);
// Stores a value that did not come from typing (the calculator's result)
// when typing could have entered it: within the 16 bits of an integer
// field and within the field's width as shown with its decimals. False
// leaves the stored value as it was.
bool take_number(Editor& e, double v);

// Shows `n` bytes of text at (row, column) of the current window, a zero
// byte as a blank.
void show_bytes(int row, int column, const uint8_t* bytes, int n);

}  // namespace ui::field
