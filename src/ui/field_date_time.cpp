// Date ("tt.mm.jj") and time ("hh:mm") fields: digits only, the separators
// are placed by the editor. The rules per position refuse what is wrong at
// once; a whole date (31.02.) or time (a 2 typed over 15:30) that is still
// no real one is refused when the field is left.
#include "platform/dates.h"
#include "ui/field_internal.h"
#include "ui/input_state.h"
#include "ui/screen.h"

namespace ui::field {

namespace {

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

int two_digits(const char* p) {
  return is_digit(p[0]) && is_digit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : -1;
}

void put(Editor& e, int pos, uint8_t ch) {
  e.text[pos] = ch;
  set_cursor(e.field_input.row, e.field_input.column + pos);
  write_char(ch);
}

uint8_t separator_of(const Editor& e) { return e.field_input.type == FIELD_DATE ? '.' : ':'; }

// A digit typed on a separator only writes the separator and moves on.
bool step_over_separator(Editor& e) {
  if (!is_separator(e, e.pos)) return false;
  put(e, e.pos, separator_of(e));
  ++e.pos;
  return true;
}

void advance(Editor& e) {
  ++e.pos;
  if (e.pos < e.width && is_separator(e, e.pos)) {
    put(e, e.pos, separator_of(e));
    ++e.pos;
  }
}

}  // namespace

bool is_separator(const Editor& e, int pos) {
  if (e.field_input.type == FIELD_DATE) return pos == 2 || pos == 5;
  return pos == 2;
}

void type_date_digit(Editor& e, int ch) {
  if (!is_digit(ch)) {
    e.error = ERR_KEY;
    return;
  }
  if (step_over_separator(e)) return;
  bool valid = true;
  switch (e.pos) {
    case 0: valid = ch <= '3'; break;                                          // day tens
    case 1: valid = e.text[0] == '3' ? ch <= '1' : e.text[0] != '0' || ch != '0'; break;  // 01..31
    case 3: valid = ch <= '1'; break;                                          // month tens
    case 4: valid = e.text[3] == '1' ? ch <= '2' : e.text[3] != '0' || ch != '0'; break;  // 01..12
    default: break;                                                // year
  }
  if (!valid) {
    e.error = ERR_DATE;
    return;
  }
  put(e, e.pos, uint8_t(ch));
  advance(e);
}

void type_time_digit(Editor& e, int ch) {
  if (!is_digit(ch)) {
    e.error = ERR_KEY;
    return;
  }
  if (step_over_separator(e)) return;
  switch (e.pos) {
    case 0:
      if (ch >= '3') {  // 7 means 07:
        put(e, 0, '0');
        put(e, 1, uint8_t(ch));
        e.pos = 1;
        advance(e);
        return;
      }
      break;
    case 1:
      if (e.text[0] == '2' && ch > '3') {  // 23 at most
        e.error = ERR_DATE;
        return;
      }
      break;
    case 3:
      if (ch > '5') {  // 59 at most
        e.error = ERR_DATE;
        return;
      }
      break;
    default: break;
  }
  put(e, e.pos, uint8_t(ch));
  advance(e);
}

void backspace_date_time(Editor& e) {
  if (e.pos == 0) {
    e.error = ERR_DELETE;
    return;
  }
  --e.pos;
  if (e.pos > 0 && is_separator(e, e.pos)) --e.pos;
  put(e, e.pos, '0');
}

void complete_date_time(Editor& e) {
  if (e.text[0] < '!') return;
  if (e.field_input.type == FIELD_DATE) {
    const char* today = today_text();
    for (int i = 0; i < 8 && i < e.width; ++i)
      if (e.text[i] < '!') e.text[i] = uint8_t(today[i]);
  } else {
    for (int i = 0; i < 5 && i < e.width; ++i)
      if (e.text[i] < '!') e.text[i] = '0';
    if (e.width > 2) e.text[2] = ':';
  }
  show_bytes(e.field_input.row, e.field_input.column, e.text, e.width);
}

bool date_time_acceptable(const Editor& e) {
  if (e.text[0] < '!') return true;  // empty: no date, no time
  const char* t = reinterpret_cast<const char*>(e.text);
  if (e.field_input.type == FIELD_DATE) return e.width < 8 || is_calendar_date(t);
  return e.width < 5 || is_clock_time(t);
}

}  // namespace ui::field

namespace ui {

bool is_calendar_date(const char* t) { return t[2] == '.' && t[5] == '.' && platform::is_calendar_date(t); }

bool is_clock_time(const char* t) {
  int hour = field::two_digits(t), minute = field::two_digits(t + 3);
  return t[2] == ':' && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

}  // namespace ui
