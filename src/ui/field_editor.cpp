// The single-line field editor every input of the program goes through.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "ui/field_internal.h"
#include "ui/global_keys.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace ui {

using namespace field;

namespace {

// Runs one input field from its first key to the result code that says how it was left. edit_field
// loops over placing the cursor, reading a key and passing it to handle_char or handle_scan, which
// answer by setting error or result in the Editor. An error is shown at the start of the next
// pass; a result ends the loop once may_leave agrees. Text, dates and times are edited directly in
// the caller's data, while a typed number waits in the entry until store_number runs after the
// loop.
constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27;
constexpr const char* NO_OWNER = "     ";

// Extended keys that end the field, with their results.
int ending_result(int scan) {
  using namespace platform;
  // Returns -1 for a key that does not end the field; handle_scan takes any value from 0 up as a
  // result.
  switch (scan) {
    case SCAN_DOWN: return EDIT_DOWN;
    case SCAN_UP: return EDIT_UP;
    case SCAN_PGDN: return EDIT_PGDN;
    case SCAN_PGUP: return EDIT_PGUP;
    case SCAN_HOME: return EDIT_HOME;
    case SCAN_END: return EDIT_END;
    case SCAN_F1: return EDIT_F1;
    case SCAN_F3: return EDIT_F3;
    case SCAN_F4: return EDIT_F4;
    case SCAN_F5: return EDIT_F5;
    case SCAN_F6: return EDIT_F6;
    case SCAN_F7: return EDIT_F7;
    case SCAN_F8: return EDIT_F8;
    case SCAN_F9: return EDIT_F9;
    case SCAN_F10: return EDIT_HELP;
    case SCAN_CTRL_RIGHT: return EDIT_CTRL_RIGHT;
    case SCAN_CTRL_LEFT: return EDIT_CTRL_LEFT;
    case SCAN_SHIFT_F1 + 8: return EDIT_SHIFT_F9;
    case SCAN_SHIFT_F1 + 9: return EDIT_SHIFT_F10;
    case SCAN_CTRL_PGDN: return EDIT_CTRL_PGDN;
    case SCAN_CTRL_PGUP: return EDIT_CTRL_PGUP;
    default: break;
  }
  // Alt+F1 to Alt+F10 have no result codes of their own: the scan code itself is the result.
  if (scan >= SCAN_ALT_F1 && scan <= SCAN_ALT_F1 + 9) return scan;  // 104..113
  return -1;
}

// Shift+F7 and Shift+F8 are absent from ending_result because edit_field must remember which one
// was pressed and run its function after the field is closed.
constexpr int SCAN_SHIFT_F7 = platform::SCAN_SHIFT_F1 + 6;
constexpr int SCAN_SHIFT_F8 = platform::SCAN_SHIFT_F1 + 7;

// The two marker cells around the field, addressed on the full screen so
// that a field at the edge of its window never marks a cell of its own.
struct Markers {
  int row = 0, left = 0, right = 0;
  // Set for the cells really saved, so that remove_markers restores just those.
  bool has_left = false, has_right = false;
};

Markers draw_markers(const FieldSpec& s) {
  Markers m;
  // With the window at column 10, a field at column 5 and 8 wide covers 15 to 22, so the markers
  // go to 14 and 23.
  m.row = window_top() + s.row;
  m.left = window_left() + s.column - 1;
  m.right = window_left() + s.column + s.width;
  if (m.row < 0 || m.row > 24) return m;
  // The high four bits are the background, so the markers keep the ground of the field; it is read
  // before the colours change.
  int background = current_attribute() >> 4;
  enter_full_screen();
  save_attribute();
  set_colours(14, background);
  if (m.left >= 0) {
    set_cursor(m.row, m.left);
    save_cell();
    write_char(0x10);
    m.has_left = true;
  }
  if (m.right <= 79) {
    set_cursor(m.row, m.right);
    save_cell();
    write_char(0x11);
    m.has_right = true;
  }
  restore_attribute();
  leave_full_screen();
  return m;
}

// Undoes draw_markers in reverse order, the right cell first.
void remove_markers(const Markers& m) {
  if (!m.has_left && !m.has_right) return;
  enter_full_screen();
  if (m.has_right) {
    set_cursor(m.row, m.right);
    restore_cell();
  }
  if (m.has_left) {
    set_cursor(m.row, m.left);
    restore_cell();
  }
  leave_full_screen();
}

void redraw_text(const Editor& e) { show_bytes(e.field_input.row, e.field_input.column, e.text, e.width); }

// For numbers pos is the length of the entry, not a column, so the column has to be worked out.
void place_cursor(const Editor& e) {
  int col = is_number_type(e.field_input.type) ? number_cursor_column(e) : e.pos;
  set_cursor(e.field_input.row, e.field_input.column + col);
}

// Goes past the current word to the start of the next: in "ab cd" from 0 to 3. Without a next word
// it stops on the last cell.
void tab_forward(Editor& e) {
  int last = e.width - 1, p = e.pos;
  while (p < last && e.text[p] <= ' ') ++p;
  while (p < last && e.text[p] > ' ') ++p;
  while (p < last && e.text[p] <= ' ') ++p;
  e.pos = p;
}

// Goes to the start of the word at or before the cell to the left: in "ab cd" from 4 to 3, and
// from 3 to 0.
void tab_backward(Editor& e) {
  int p = e.pos > 0 ? e.pos - 1 : 0;
  while (p > 0 && e.text[p] <= ' ') --p;
  while (p > 0 && e.text[p - 1] > ' ') --p;
  e.pos = p;
}

void type_char(Editor& e, int ch) {
  int type = e.field_input.type;
  // A letter O typed among digits is taken as a zero; text fields keep it.
  if (type != FIELD_TEXT && type != FIELD_UPPER && (ch == 'o' || ch == 'O')) ch = '0';
  if (is_number_type(type)) {
    type_number_char(e, ch);
    return;
  }
  if (type == FIELD_DATE) {
    type_date_digit(e, ch);
    return;
  }
  if (type == FIELD_TIME) {
    type_time_digit(e, ch);
    return;
  }
  if (ch < ' ' || ch > 0xFE) {
    e.error = ERR_KEY;
    return;
  }
  uint8_t c = type == FIELD_UPPER ? platform::to_upper_437(uint8_t(ch)) : uint8_t(ch);
  e.text[e.pos] = c;
  set_cursor(e.field_input.row, e.field_input.column + e.pos);
  write_char(c);
  // pos may now equal width, one past the last cell. handle_char refuses a further character
  // there, and insert_blank and delete_char do nothing.
  ++e.pos;
}

void backspace(Editor& e) {
  if (is_number_type(e.field_input.type)) {
    backspace_number(e);
  } else if (is_date_or_time(e.field_input.type)) {
    backspace_date_time(e);
  } else if (e.pos == 0) {
    e.error = ERR_DELETE;
  } else {
    // Blanks the cell without closing the gap: "abc" with the cursor on the c becomes "a c".
    e.text[--e.pos] = ' ';
    set_cursor(e.field_input.row, e.field_input.column + e.pos);
    write_char(' ');
  }
}

void handle_char(Editor& e, int ch) {
  switch (ch) {
    case KEY_TAB:
      if (!is_number_type(e.field_input.type)) tab_forward(e);
      return;
    case KEY_BACKSPACE: backspace(e); return;
    case KEY_ENTER: e.result = EDIT_ENTER; return;
    case KEY_ESC: e.result = EDIT_ESC; return;
    default: break;
  }
  // Checked after the control keys, so that Backspace, Enter and ESC still work when the field is
  // full.
  if (e.pos >= e.width) {
    e.error = ERR_TOO_LONG;
    return;
  }
  type_char(e, ch);
}

void cursor_left(Editor& e) {
  int type = e.field_input.type;
  if (is_number_type(type)) {
    e.error = AT_LEFT_END;  // a number is one unit: left always leaves it
  } else if (e.pos == 0) {
    // Text fields report the edge as an error with its own message; the other types use
    // AT_LEFT_END, which mode 8 turns into leaving the field.
    e.error = is_text_type(type) ? ERR_LEFT : AT_LEFT_END;
  } else {
    --e.pos;
    // Steps over the separator: in a date from 3 to 1.
    if (e.pos > 0 && is_date_or_time(type) && is_separator(e, e.pos)) --e.pos;
  }
}

void cursor_right(Editor& e) {
  int type = e.field_input.type;
  if (is_number_type(type)) {
    e.error = AT_RIGHT_END;
  } else if (e.pos >= e.width - 1) {
    e.error = is_text_type(type) ? ERR_RIGHT : AT_RIGHT_END;
  } else {
    ++e.pos;
    // The counterpart of cursor_left: from 1 to 3 in a date, never resting on a separator unless
    // it is the last cell.
    if (is_date_or_time(type) && is_separator(e, e.pos) && e.pos < e.width - 1) ++e.pos;
  }
}

void insert_blank(Editor& e) {
  if (!is_text_type(e.field_input.type)) {
    e.error = ERR_KEY;
    return;
  }
  if (e.pos >= e.width) return;
  // The last character falls out of the field: "abcd" with the cursor on the b becomes "a bc".
  std::memmove(e.text + e.pos + 1, e.text + e.pos, size_t(e.width - e.pos - 1));
  e.text[e.pos] = ' ';
  redraw_text(e);
}

void delete_char(Editor& e) {
  if (!is_text_type(e.field_input.type)) {
    e.error = ERR_KEY;
    return;
  }
  if (e.pos >= e.width) return;
  // Closes the gap from the right: "abcd" with the cursor on the b becomes "acd ".
  std::memmove(e.text + e.pos, e.text + e.pos + 1, size_t(e.width - e.pos - 1));
  e.text[e.width - 1] = ' ';
  redraw_text(e);
}

void clear_field(Editor& e) {
  if (is_number_type(e.field_input.type)) {
    // Only the entry and the display are emptied; the stored number stays until store_number runs.
    clear_number(e);
    return;
  }
  std::memset(e.text, ' ', size_t(e.width));
  redraw_text(e);
  e.pos = 0;
  e.field_input.changed = 1;
}

void pocket_calculator(Editor& e) {
  auto calculator = global_functions().pocket_calculator;
  if (!calculator) return;
  if (!is_number_type(e.field_input.type)) {
    // Other types get the calculator without a place for a result, so nothing is transferred.
    calculator(nullptr, e.field_input.type);
    return;
  }
  // The result comes as a double and is taken here by the field's own
  // rules, so that one too wide for the field (or beyond 16 bits) is
  // refused as typing it would be, not cut to what the type can hold.
  double result = std::numeric_limits<double>::quiet_NaN();
  calculator(&result, FIELD_DOUBLE);
  if (std::isnan(result)) return;  // left without taking a result
  // Bytes of the stored type, so that the copy and the comparison below touch no more than the
  // field's own data.
  int size = e.field_input.type == FIELD_INT ? 2 : e.field_input.type == FIELD_FLOAT ? 4 : 8;
  uint8_t before[8] = {};
  std::memcpy(before, e.field_input.data, size_t(size));
  if (!take_number(e, result)) {
    e.error = ERR_TOO_LONG;
    return;
  }
  // start_number sets pos back to 0, and edit_field would otherwise report from pos that nothing
  // was entered.
  e.field_input.entered = 1;
  // The calculator's value is stored; typing afterwards starts anew.
  start_number(e);
  // Taking over the value that was already stored does not count as a change.
  if (std::memcmp(before, e.field_input.data, size_t(size)) != 0) e.field_input.changed = 1;
  show_stored_number(e.field_input);
}

void handle_scan(Editor& e, int scan) {
  using namespace platform;
  // Keys that end the field go first; only the rest are looked up as editing keys below.
  int end = ending_result(scan);
  if (end >= 0) {
    e.result = end;
    return;
  }
  switch (scan) {
    case SCAN_LEFT: cursor_left(e); return;
    case SCAN_RIGHT: cursor_right(e); return;
    case SCAN_TAB:  // Shift+Tab
      if (!is_number_type(e.field_input.type)) tab_backward(e);
      return;
    case SCAN_INSERT: insert_blank(e); return;
    case SCAN_DELETE: delete_char(e); return;
    case SCAN_F2: clear_field(e); return;
    case SCAN_ALT_T: pocket_calculator(e); return;
    case SCAN_ALT_S: show_free_memory(); return;
    case SCAN_ALT_K:
      if (global_functions().appointment_calendar) global_functions().appointment_calendar(NO_OWNER);
      set_cursor_size(7);  // the calendar hides the cursor; editing goes on
      return;
    case SCAN_SHIFT_F1: dump_screen_to_file(); return;
    case SCAN_SHIFT_F7:
    case SCAN_SHIFT_F8: e.result = EDIT_LEFT_BY_GLOBAL; return;
    default: e.error = ERR_KEY; return;
  }
}

// Moves the text to the right edge: "ab   " becomes "   ab". Trailing zero bytes count as blanks,
// and an all-blank field stays blank.
void right_justify(Editor& e) {
  int n = e.width;
  while (n > 0 && e.text[n - 1] <= ' ') --n;
  if (n == e.width) return;
  std::memmove(e.text + (e.width - n), e.text, size_t(n));
  std::memset(e.text, ' ', size_t(e.width - n));
  redraw_text(e);
}

// A date or time field is left only with a real date or time (or empty),
// completed as it will be stored. ESC puts back what the field held, so
// going back never stores an impossible value either; any other key stays
// in the field with the message.
bool may_leave(Editor& e, const uint8_t* before) {
  if (!is_date_or_time(e.field_input.type)) return true;
  // Blanks are filled before the test, so a partly typed date is judged in the form in which it
  // would be stored.
  complete_date_time(e);
  if (date_time_acceptable(e)) return true;
  // Reached only with an impossible value: ESC does not undo a date or time that is acceptable.
  if (e.result == EDIT_ESC) {
    std::memcpy(e.text, before, size_t(std::min(e.width, 8)));
    redraw_text(e);
    return true;
  }
  // Back to "no result", so the loop goes on; ERR_DATE is shown in its next pass with the cursor
  // at the start.
  e.result = -1;
  e.error = ERR_DATE;
  e.pos = 0;
  return false;
}

}  // namespace

namespace field {
void show_bytes(int row, int column, const uint8_t* bytes, int n) {
  set_cursor(row, column);
  for (int i = 0; i < n; ++i) write_char(bytes[i] ? bytes[i] : ' ');
}
}  // namespace field

FieldSpec field_input_at(void* data, int row, int column, int type, int width, int decimals) {
  // mode is not set here; a caller that wants mode 7 (right-justified text) or 8 (cursor keys
  // leave at the edges) sets it afterwards.
  FieldSpec f;
  f.data = data;
  f.row = int16_t(row);
  f.column = int16_t(column);
  f.type = int16_t(type);
  f.width = int16_t(width);
  f.decimals = int16_t(decimals);
  return f;
}

int edit_field(FieldSpec& field_input) {
  // The Editor refers to the caller's FieldSpec, so entered and changed are seen by the caller. A
  // negative width counts as 0.
  Editor e{field_input, static_cast<uint8_t*>(field_input.data), field_input.width < 0 ? 0 : field_input.width};
  field_input.entered = 0;
  field_input.changed = 0;
  if (is_number_type(field_input.type)) start_number(e);
  // What ESC puts back in may_leave; 8 bytes hold a whole date or time.
  uint8_t before[8] = {};
  if (is_date_or_time(field_input.type)) std::memcpy(before, e.text, size_t(std::min(e.width, 8)));
  Markers markers = draw_markers(field_input);
  set_cursor(field_input.row, field_input.column);
  int ended_by_scan = 0;
  for (;;) {
    if (e.error != NO_ERROR) {
      // In mode 8 a cursor key at the edge ends the field with 20 or 21 as the result. If
      // may_leave refuses, it has set ERR_DATE, which the next pass shows.
      if (field_input.mode == 8 && (e.error == AT_LEFT_END || e.error == AT_RIGHT_END)) {
        e.result = e.error;
        e.error = NO_ERROR;
        if (may_leave(e, before)) break;
        continue;
      }
      // The two edge states have no message of their own and are shown as a refused key.
      show_error_message(e.error == AT_LEFT_END || e.error == AT_RIGHT_END ? ERR_KEY : e.error);
      e.error = NO_ERROR;
    }
    place_cursor(e);
    int ch = read_key();
    // A zero announces an extended key; its scan code is the next value read.
    if (ch == 0) {
      int scan = read_key();
      handle_scan(e, scan);
      if (e.result == EDIT_LEFT_BY_GLOBAL) ended_by_scan = scan;
    } else {
      handle_char(e, ch);
    }
    if (e.result < 0) continue;
    if (may_leave(e, before)) break;
    // Forgets a Shift+F7 or Shift+F8 that may_leave refused, or a later Enter would still run its
    // function.
    ended_by_scan = 0;
  }
  remove_markers(markers);
  // May_leave has already done this for typed values; a value put back by ESC gets its blanks
  // filled here.
  if (is_date_or_time(field_input.type)) complete_date_time(e);
  if (is_number_type(field_input.type)) store_number(e);
  if (field_input.mode == 7 && is_text_type(field_input.type)) right_justify(e);
  // The final cursor position, not a count of keys: text typed and then left with the cursor back
  // at 0 reports 0.
  if (field_input.entered == 0) field_input.entered = int16_t(e.pos);
  // These functions run last, when the markers are gone and the value is stored.
  if (ended_by_scan == SCAN_SHIFT_F7 && global_functions().change_current_supplier)
    global_functions().change_current_supplier();
  if (ended_by_scan == SCAN_SHIFT_F8 && global_functions().customer_open_items)
    global_functions().customer_open_items();
  return e.result;
}

}  // namespace ui
