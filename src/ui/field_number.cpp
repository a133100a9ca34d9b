// Integer, float and double fields: the typed entry is kept apart from the
// stored value and replaces it only when the field is left after typing or
// clearing.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ui/field_internal.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace ui::field {

namespace {

// Edits a number as typed characters in the Editor's entry, shows them right-aligned after each
// accepted key and converts them when the field is left. start_number has to come first; typing,
// Backspace and clearing then set convert, without which store_number leaves the stored value
// alone. take_number is the other way in: it writes a finished value directly, and start_number
// must follow it, or an older entry would overwrite that value at the end.
bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

int decimals_of(const FieldSpec& s) { return s.type == FIELD_INT ? 0 : (s.decimals < 0 ? 0 : s.decimals); }

// Places for the integer part, minus sign included.
int integer_places(const Editor& e) {
  int d = decimals_of(e.field_input);
  // One place goes to the point: width 8 with 2 decimals leaves 5.
  return d > 0 ? e.width - d - 1 : e.width;
}

void show_right_aligned(const FieldSpec& s, const std::string& text) {
  std::string shown = text;
  // A number too wide is shown as asterisks, never cut to a wrong value.
  if (int(shown.size()) > s.width) shown = std::string(size_t(s.width), '*');
  shown.insert(0, size_t(s.width) - shown.size(), ' ');
  set_cursor(s.row, s.column);
  for (char c : shown) write_char(uint8_t(c));
}

void draw_entry(const Editor& e) {
  std::string entry = e.entry;
  if (e.field_input.type == FIELD_INT) {
    show_right_aligned(e.field_input, entry);
    return;
  }
  int d = decimals_of(e.field_input);
  size_t dot = entry.find('.');
  std::string ip = entry.substr(0, dot);
  std::string dp = dot == std::string::npos ? "" : entry.substr(dot + 1);
  // A missing integer part is shown as 0: ".5" with 2 decimals appears as "0.50".
  if (ip.empty() || ip == "-") ip += '0';
  // Takes the added 0 away again where there is no room: with width 4 and 2 decimals "-0" exceeds
  // the single place.
  if (int(ip.size()) > integer_places(e)) ip = std::string(entry.substr(0, dot));
  std::string shown = ip;
  // Needs dp no longer than d, or the subtraction would wrap; free_decimals keeps it so while
  // typing.
  if (d > 0) shown += '.' + dp + std::string(size_t(d) - dp.size(), '0');
  show_right_aligned(e.field_input, shown);
}

// The first accepted key blanks what the field showed before.
void begin_typing(Editor& e) {
  if (!e.started) {
    set_cursor(e.field_input.row, e.field_input.column);
    // The length is capped at ENTRY_SIZE, which is what entry holds besides its closing zero.
    clear_field_display(reinterpret_cast<uint8_t*>(e.entry), e.width < ENTRY_SIZE ? e.width : ENTRY_SIZE);
    e.entry[0] = 0;
    e.pos = 0;
    e.started = true;
  }
  e.field_input.changed = 1;
  e.convert = true;
}

// The caller makes sure that pos is below ENTRY_SIZE, so the closing zero still fits.
void append(Editor& e, char ch) {
  e.entry[e.pos++] = ch;
  e.entry[e.pos] = 0;
}

long parse_long(const char* text) {
  long v = 0;
  const char* end = text + std::strlen(text);
  // Without a number in the text, as for "" or "-", v stays 0.
  std::from_chars(text, end, v);
  return v;
}

double parse_double(const char* text) {
  std::string t = text;
  // Puts a 0 where the integer part is missing: ".5" becomes "0.5", "-.5" becomes "-0.5".
  // from_chars expects a point in any locale, which is what the entry holds.
  if (t.empty() || t == "-" || t[0] == '.' || (t[0] == '-' && t[1] == '.')) t.insert(t[0] == '-' ? 1 : 0, "0");
  double v = 0;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

}  // namespace

void start_number(Editor& e) {
  e.entry[0] = 0;
  e.pos = 0;
  e.point = false;
  e.free_decimals = decimals_of(e.field_input);
  // The old value stays on display until the first accepted key.
  e.started = false;
  e.convert = false;
}

void type_number_char(Editor& e, int ch) {
  if (e.pos >= ENTRY_SIZE) {
    e.error = ERR_TOO_LONG;
    return;
  }
  if (e.field_input.type == FIELD_INT) {
    if (!is_digit(ch) && !(ch == '-' && (e.pos == 0 || !e.started))) return;  // ignored silently
    begin_typing(e);
    append(e, char(ch));
    // The digit is appended first and taken back if the value is too large: 3276 followed by 8
    // gives 32768, above 32767, and the entry returns to 3276.
    long v = parse_long(e.entry);
    if (v > INT16_MAX || v < INT16_MIN) {  // would not fit the stored 16 bits
      e.entry[--e.pos] = 0;
      e.error = ERR_TOO_LONG;
    }
    draw_entry(e);
    return;
  }
  // Read before begin_typing, which sets started.
  bool fresh = !e.started;
  int d = decimals_of(e.field_input);
  if (is_digit(ch)) {
    // A minus sign uses one of the places too.
    if (!fresh && !e.point && e.pos >= integer_places(e)) {
      e.error = ERR_TOO_LONG;
      return;
    }
    if (!fresh && e.point && e.free_decimals == 0) {
      e.error = ERR_TOO_LONG;
      return;
    }
    begin_typing(e);
    append(e, char(ch));
    if (e.point) --e.free_decimals;
  } else if (ch == '-' && (fresh || e.pos == 0)) {
    begin_typing(e);
    append(e, '-');
  } else if ((ch == '.' || ch == ',') && d > 0 && (fresh || !e.point)) {
    begin_typing(e);
    // A comma is stored as a point, the form parse_double reads.
    append(e, '.');
    e.point = true;
    e.free_decimals = d;
  } else {
    e.error = ERR_KEY;
    return;
  }
  draw_entry(e);
}

void backspace_number(Editor& e) {
  if (e.pos == 0) {
    e.error = ERR_DELETE;
    return;
  }
  char removed = e.entry[--e.pos];
  e.entry[e.pos] = 0;
  // By the time the point itself is removed its decimals are gone, so all of them are free again.
  if (removed == '.') {
    e.point = false;
    e.free_decimals = decimals_of(e.field_input);
  } else if (e.point) {
    ++e.free_decimals;
  }
  e.field_input.changed = 1;
  // An emptied entry still counts: leaving the field now stores 0.
  e.convert = true;
  // An empty integer field is shown blank; the other types show their 0 through draw_entry.
  if (e.pos == 0 && e.field_input.type == FIELD_INT) {
    show_right_aligned(e.field_input, "");
    return;
  }
  draw_entry(e);
}

void clear_number(Editor& e) {
  set_cursor(e.field_input.row, e.field_input.column);
  clear_field_display(reinterpret_cast<uint8_t*>(e.entry), e.width < ENTRY_SIZE ? e.width : ENTRY_SIZE);
  start_number(e);
  // Set after start_number, which resets both flags; leaving now stores 0.
  e.started = true;
  e.convert = true;
  e.field_input.changed = 1;
}

int number_cursor_column(const Editor& e) {
  int d = decimals_of(e.field_input);
  if (d == 0) return e.width - 1;
  // With width 8 and 2 decimals this is 4, the last integer digit. After the point the cursor goes
  // to 6, then 7, and after the second decimal to 8, just behind the field.
  if (!e.point) return e.width - e.free_decimals - 2;
  return e.width - e.free_decimals;
}

void store_number(Editor& e) {
  // An untouched value keeps its full precision, even where the display shows fewer decimals.
  if (!e.convert) return;
  switch (e.field_input.type) {
    case FIELD_INT: {
      long v = parse_long(e.entry);
      int16_t i = int16_t(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
      std::memcpy(e.field_input.data, &i, sizeof i);
      break;
    }
    case FIELD_FLOAT: {
      float f = float(parse_double(e.entry));
      std::memcpy(e.field_input.data, &f, sizeof f);
      break;
    }
    default: {
      double v = parse_double(e.entry);
      std::memcpy(e.field_input.data, &v, sizeof v);
      break;
    }
  }
  show_stored_number(e.field_input);
}

bool take_number(Editor& e, double v) {
  if (!std::isfinite(v)) return false;
  char text[64];
  int n;
  if (e.field_input.type == FIELD_INT) {
    double t = std::trunc(v);  // cut toward zero, as the calculator does
    // Compared as a double, because converting a value outside the range of int is undefined.
    if (t > INT16_MAX || t < INT16_MIN) return false;
    n = std::snprintf(text, sizeof text, "%d", int(t));
    if (n < 0 || n > e.width) return false;
    int16_t i = int16_t(t);
    std::memcpy(e.field_input.data, &i, sizeof i);
    return true;
  }
  n = std::snprintf(text, sizeof text, "%.*f", decimals_of(e.field_input), v);
  // Judged on the rounded text: 999.996 with 2 decimals becomes "1000.00" and does not fit width
  // 6. snprintf returns the full length even when the buffer is too short.
  if (n < 0 || n > e.width) return false;
  if (e.field_input.type == FIELD_FLOAT) {
    // The value goes in unrounded; only its display is cut to the decimals.
    float f = checked_float(v);
    std::memcpy(e.field_input.data, &f, sizeof f);
  } else {
    double d = checked_amount(v);
    std::memcpy(e.field_input.data, &d, sizeof d);
  }
  return true;
}

void show_stored_number(const FieldSpec& s) {
  char text[64];
  if (s.type == FIELD_INT) {
    int16_t i;
    std::memcpy(&i, s.data, sizeof i);
    std::snprintf(text, sizeof text, "%d", i);
  } else {
    double v;
    if (s.type == FIELD_FLOAT) {
      float f;
      std::memcpy(&f, s.data, sizeof f);
      v = f;
    } else {
      std::memcpy(&v, s.data, sizeof v);
    }
    // With at most 9 decimals and values below 1e30 the text stays within its 64 bytes; anything
    // larger is replaced by one asterisk more than the width, which show_right_aligned turns into
    // a full row of them.
    int d = s.decimals < 0 ? 0 : s.decimals > 9 ? 9 : s.decimals;
    if (!std::isfinite(v) || std::fabs(v) >= 1e30)
      std::snprintf(text, sizeof text, "%s", std::string(size_t(s.width) + 1, '*').c_str());
    else
      std::snprintf(text, sizeof text, "%.*f", d, v);
  }
  show_right_aligned(s, text);
}

}  // namespace ui::field
