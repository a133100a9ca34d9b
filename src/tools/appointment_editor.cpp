// The appointment editor: date, time and up to 99 text lines, 14 shown at
// a time. An appointment is one variable-length record under its date and
// time; entering a date and time that are taken opens that appointment
// instead of making a second one (asking first when this one holds text).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "tools/appointments.h"
#include "tools/tools.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace tools {

namespace {

constexpr int TOP = 3, LEFT = 32, BOTTOM = 21, RIGHT = 78;
constexpr int FIRST_TEXT_ROW = 2, TEXT_ROWS = 14, TEXT_COL = 4;
constexpr int DATE_COL = 10, TIME_COL = 30;
constexpr int FOOT_ROW = 16;
constexpr int F_DATE_FIELD = 0, F_TIME_FIELD = 1, F_TEXT_FIELD = 2;
constexpr uint16_t HELP_BASE = 59121;
constexpr int NO_MEMORY = 100;

struct Editor {
  Appointment a;
  int field = F_DATE_FIELD;
  int line = 1;  // current text line, 1-based
  int top = 1;   // line shown on the first text row
  // Date and time under which this appointment is on file (13 bytes);
  // `on_file` false for a new appointment not yet written.
  uint8_t stored[DATE_TIME_LENGTH] = {};
  bool on_file = false;
  // The new appointment was written at once with one blank line when its
  // time was left; it is taken back if the editor moves to another one.
  bool placeholder = false;

  int row_of(int n) const { return FIRST_TEXT_ROW + n - top; }

  void draw_row(int row) {
    int n = top + row - FIRST_TEXT_ROW;
    ui::set_colours(0, 7);
    ui::set_cursor(row, 0);
    if (n <= a.lines()) {
      ui::print_at_cursor("%02d\xB3", n);
      ui::set_cursor(row, TEXT_COL);
      ui::write_text_n(reinterpret_cast<const char*>(a.line(n)), a.layout.line_width);
    } else {
      ui::write_text("  \xB3");
      ui::set_cursor(row, TEXT_COL);
      ui::repeat_char(' ', a.layout.line_width);
    }
  }

  void draw_text_from(int row) {
    for (int r = row; r < FIRST_TEXT_ROW + TEXT_ROWS; ++r) draw_row(r);
  }

  void draw_date_time() {
    ui::set_colours(0, 7);
    ui::set_cursor(0, DATE_COL);
    ui::write_text_n(reinterpret_cast<const char*>(a.date()), 8);
    ui::set_cursor(0, TIME_COL);
    ui::write_text_n(reinterpret_cast<const char*>(a.time()), 5);
  }

  void draw_all() {
    draw_date_time();
    draw_text_from(FIRST_TEXT_ROW);
  }

  // Makes line n current, scrolling one line at a time at the edges and
  // redrawing when it jumps further.
  void go_to(int n) {
    n = std::clamp(n, 1, a.lines());
    if (n >= top && n < top + TEXT_ROWS) {
      line = n;
      return;
    }
    if (n == top + TEXT_ROWS) {
      ++top;
      ui::set_colours(0, 7);
      ui::scroll_window_up(FIRST_TEXT_ROW, FIRST_TEXT_ROW + TEXT_ROWS - 1, 1);
      draw_row(FIRST_TEXT_ROW + TEXT_ROWS - 1);
    } else if (n == top - 1) {
      --top;
      ui::set_colours(0, 7);
      ui::scroll_window_down(FIRST_TEXT_ROW, FIRST_TEXT_ROW + TEXT_ROWS - 1, 1);
      draw_row(FIRST_TEXT_ROW);
    } else {
      top = n < top ? n : n - TEXT_ROWS + 1;
      draw_text_from(FIRST_TEXT_ROW);
    }
    line = n;
  }

  void show_window_rows() {
    ui::set_cursor(1, 0);
    ui::repeat_char(0xC4, 46);
    ui::set_colours(7, 4);
    ui::set_cursor(0, 0);
    ui::write_text(" Datum : ");
    ui::set_cursor(0, 19);
    ui::write_text(" Zeit  : ");
    ui::set_cursor(FOOT_ROW, 0);
    ui::write_text(" F1=speichern  F3/F4=einf./lösch.  ESC=Ende   "_cp);
    ui::set_colours(0, 7);
  }

  void date_time(uint8_t* out) const { date_time_of(a, out); }
  bool date_empty() const { return a.date()[0] < '!'; }
  bool differs_from_stored() const {
    uint8_t dt[DATE_TIME_LENGTH];
    date_time(dt);
    return !on_file || std::memcmp(dt, stored, DATE_TIME_LENGTH) != 0;
  }

  void take_back_placeholder() {
    if (placeholder && delete_appointment(stored) != 0) ui::report_file_error(store::F_TERMINE);
    placeholder = false;
  }

  bool holds_text() const {
    for (int n = 1; n <= a.lines(); ++n)
      for (int i = 0; i < a.layout.line_width; ++i)
        if (a.line(n)[i] > ' ') return true;
    return false;
  }

  // "N" to opening another appointment: this one keeps what was typed and
  // goes back to the date and time it is on file under, and the date is
  // edited again.
  void keep_this_one() {
    if (on_file) {
      std::memcpy(a.date(), stored, 8);
      std::memcpy(a.time(), stored + 8, 5);
    }
    field = F_DATE_FIELD;
    draw_date_time();
  }

  enum Taken { FREE, OPENED, KEPT };

  // After date and time were entered: an appointment that is already
  // there under them is opened instead; when this one holds text, only
  // after the user agreed to drop it.
  Taken open_existing() {
    if (date_empty() || !differs_from_stored()) return FREE;
    uint8_t dt[DATE_TIME_LENGTH];
    date_time(dt);
    if (find_appointment(dt) != 0) return FREE;
    Appointment found;
    if (read_current_appointment(found) != 0) return FREE;
    if (holds_text() &&
        ui::ask_yes_no("Termin schon vorhanden: öffnen und Eingaben verwerfen (J/N) ?"_cp, 'N') != 'J') {
      keep_this_one();
      return KEPT;
    }
    take_back_placeholder();
    a = std::move(found);
    std::memcpy(stored, dt, DATE_TIME_LENGTH);
    on_file = true;
    top = line = 1;
    draw_all();
    return OPENED;
  }

  // Leaving the time of a new appointment: it is on file at once, so that
  // its date and time are taken.
  void time_left() {
    if (open_existing() != FREE || on_file || date_empty()) return;
    if (add_appointment(a) == 0) {
      date_time(stored);
      on_file = placeholder = true;
      if (store::flush_disk_buffers() != 0) ui::report_file_error(store::F_TERMINE);
    } else {
      ui::report_file_error(store::F_TERMINE);
    }
  }

  // F1 and ESC. False when another appointment was opened instead, or
  // this one stays open on its date.
  bool store_and_leave() {
    if (field != F_TEXT_FIELD) {
      Taken t = open_existing();
      if (t == OPENED) field = F_TEXT_FIELD;
      if (t != FREE) return false;
    }
    if (date_empty()) {
      // Without a date there is nothing to keep; an appointment that was
      // on file stays as it was.
      take_back_placeholder();
      return true;
    }
    drop_blank_last_line(a);
    int e;
    if (on_file && !differs_from_stored()) {
      e = rewrite_appointment(a);
    } else {
      // The new record first: the old one goes only when it is written.
      e = add_appointment(a);
      if (e == 0 && on_file) e = delete_appointment(stored);
    }
    if (e == 0) e = store::flush_disk_buffers();
    if (e != 0) ui::report_file_error(store::F_TERMINE);
    return true;
  }

  void text_down() {
    if (line < a.lines()) {
      go_to(line + 1);
      return;
    }
    if (line_empty(a, line)) {
      ui::sound_tone(100, 10);
      return;
    }
    if (!insert_line(a, a.lines() + 1)) {
      ui::sound_tone(100, 20);
      return;
    }
    if (row_of(a.lines()) < FIRST_TEXT_ROW + TEXT_ROWS) draw_row(row_of(a.lines()));
    go_to(line + 1);
  }

  void delete_line() {
    if (line == a.lines()) {
      ui::sound_tone(50, 10);
      return;
    }
    remove_line(a, line);
    draw_text_from(row_of(line));
  }

  void insert_blank_line() {
    if (!insert_line(a, line)) {
      ui::sound_tone(30, 10);
      return;
    }
    draw_text_from(row_of(line));
  }

  ui::FieldSpec field_input() {
    ui::FieldSpec s;
    switch (field) {
      case F_DATE_FIELD:
        s.data = a.date();
        s.row = 0, s.column = DATE_COL, s.type = ui::FIELD_DATE, s.width = 8;
        break;
      case F_TIME_FIELD:
        s.data = a.time();
        s.row = 0, s.column = TIME_COL, s.type = ui::FIELD_TIME, s.width = 5;
        break;
      default:
        s.data = a.line(line);
        s.row = int16_t(row_of(line)), s.column = TEXT_COL, s.type = ui::FIELD_TEXT;
        s.width = int16_t(a.layout.line_width);
        break;
    }
    return s;
  }

  // One field edited; false when the editor ends.
  bool edit_once() {
    ui::set_colours(0, 7);
    ui::FieldSpec s = field_input();
    int r = ui::edit_field(s);
    switch (r) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (field == F_DATE_FIELD) field = F_TIME_FIELD;
        else if (field == F_TIME_FIELD) {
          field = F_TEXT_FIELD;
          time_left();
        } else text_down();
        break;
      case ui::EDIT_UP:
        if (field == F_TEXT_FIELD && line > 1) go_to(line - 1);
        else if (field == F_TEXT_FIELD) field = F_TIME_FIELD;
        else field = F_DATE_FIELD;
        break;
      case ui::EDIT_PGDN:
        if (field == F_TEXT_FIELD) go_to(std::min(line + TEXT_ROWS, a.lines()));
        break;
      case ui::EDIT_PGUP:
        if (field == F_TEXT_FIELD) go_to(std::max(line - TEXT_ROWS, 1));
        break;
      case ui::EDIT_HOME:
        if (field == F_TEXT_FIELD) {
          top = line = 1;
          draw_text_from(FIRST_TEXT_ROW);
        }
        break;
      case ui::EDIT_END:
        if (field == F_TEXT_FIELD) {
          line = a.lines();
          top = std::max(1, line - TEXT_ROWS + 1);
          draw_text_from(FIRST_TEXT_ROW);
        }
        break;
      case ui::EDIT_F3:
        if (field == F_TEXT_FIELD) delete_line();
        break;
      case ui::EDIT_F4:
        if (field == F_TEXT_FIELD) insert_blank_line();
        break;
      case ui::EDIT_F1:
      case ui::EDIT_ESC:
        return !store_and_leave();
      case ui::EDIT_HELP:
        ui::show_help(uint16_t(HELP_BASE + field));
        break;
      default:
        break;
    }
    return true;
  }
};

}  // namespace

int appointment_editor(int mode) {
  Editor e;
  if (!init_appointment(e.a)) {
    ui::show_error_message(NO_MEMORY);
    return -1;
  }
  // Every appointment read from here on is locked until the editor ends,
  // so another workstation cannot change or delete it meanwhile.
  store::LockScope lock(2);
  if (mode == 1) {
    uint8_t* rec = store::record_of(store::F_TERMINE);
    uint8_t dt[DATE_TIME_LENGTH];
    std::memcpy(dt, rec + e.a.layout.date, 8);
    std::memcpy(dt + 8, rec + e.a.layout.time, 5);
    Appointment found;
    int found_error = find_appointment(dt);
    if (found_error == store::ERR_LOCKED) {
      ui::report_file_error(store::F_TERMINE);  // "Datensatz wird  benutzt !"
      return 0;
    }
    if (found_error == 0 && read_current_appointment(found) == 0) {
      e.a = std::move(found);
      std::memcpy(e.stored, dt, DATE_TIME_LENGTH);
      e.on_file = true;
    } else {
      // Gone meanwhile: what the working record holds, as a new one.
      std::memcpy(e.a.bytes.data(), rec, size_t(e.a.layout.fixed + e.a.layout.line_width));
    }
    e.field = F_TEXT_FIELD;
  }
  if (ui::open_window(TOP, LEFT, BOTTOM, RIGHT, 0, 7, 1, true, ui::SHADOW_ON) != 0) {
    ui::show_error_message(NO_MEMORY);
    return -1;
  }
  e.show_window_rows();
  e.draw_all();
  while (e.edit_once()) {
  }
  ui::close_window();
  return 0;
}

}  // namespace tools
