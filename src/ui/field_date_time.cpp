// Date ("tt.mm.jj") and time ("hh:mm") fields: digits only, the separators
// are placed by the editor.
#include "ui/field_internal.h"
#include "ui/input_state.h"
#include "ui/screen.h"

namespace ui::field {

namespace {

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

void put(Editor& e, int pos, uint8_t ch) {
  e.text[pos] = ch;
  set_cursor(e.fspec.row, e.fspec.column + pos);
  write_char(ch);
}

uint8_t separator_of(const Editor& e) { return e.fspec.type == FIELD_DATE ? '.' : ':'; }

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
  if (e.fspec.type == FIELD_DATE) return pos == 2 || pos == 5;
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
    case 0: valid = ch <= '3'; break;                              // day tens
    case 1: valid = e.text[0] != '3' || ch <= '1'; break;          // 30, 31 at most
    case 3: valid = ch <= '1'; break;                              // month tens
    case 4: valid = e.text[3] != '1' || ch <= '2'; break;          // 10..12; after 0 any digit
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
      if (ch >= '4') {  // 7 means 07:
        put(e, 0, '0');
        put(e, 1, uint8_t(ch));
        e.pos = 1;
        advance(e);
        return;
      }
      break;
    case 1:
      if (e.text[0] >= '2' && ch > '5') {
        e.error = ERR_DATE;
        return;
      }
      break;
    case 3:
      if (ch > '6') {
        e.error = ERR_DATE;
        return;
      }
      break;
    case 4:
      if (e.text[3] == '6' && ch != '0') {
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
  if (e.fspec.type == FIELD_DATE) {
    const char* today = today_text();
    for (int i = 0; i < 8 && i < e.width; ++i)
      if (e.text[i] < '!') e.text[i] = uint8_t(today[i]);
  } else {
    for (int i = 0; i < 5 && i < e.width; ++i)
      if (e.text[i] < '!') e.text[i] = '0';
    if (e.width > 2) e.text[2] = ':';
  }
  show_bytes(e.fspec.row, e.fspec.column, e.text, e.width);
}

}  // namespace ui::field
