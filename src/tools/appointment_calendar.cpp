// The appointment calendar: the appointments of one owner in date order,
// 19 at a time, with the highlighted one opened, created or deleted.
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "slots/termine.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/appointments.h"
#include "tools/list_view.h"
#include "tools/tools.h"
#include "tools/tools_state.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace tools {

namespace {

// Interior rows run from 0 to 21 and hold the message, the heading, the list on rows 2 to 20 and
// the foot. LEFT and RIGHT span 56 columns; less the two borders, 54 remain, so WIDTH must change
// with them.
constexpr int TOP = 0, LEFT = 3, BOTTOM = 23, RIGHT = 58;
constexpr int WIDTH = 54;  // interior columns
constexpr int MESSAGE_ROW = 0, HEAD_ROW = 1, FIRST_ROW = 2, ROWS = 19;
constexpr int FOOT_ROW = 21;  // the last interior row
constexpr int PAGE_STEPS = 20;
constexpr uint16_t HELP = 59129;
constexpr int KEY_ENTER = 13, KEY_ESC = 27;
constexpr int OWNER_LENGTH = 5;

// The pointer passed in is not used: the fields come from the working record of F_TERMINE, which
// must hold the appointment being drawn. Columns 0, 9 and 15 line up with the words of the heading
// in draw_frame_rows.
void draw_appointment(int row, const uint8_t*) {
  using store::F_TERMINE;
  ui::set_cursor(row, 0);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(F_TERMINE, slots::termine::DATUM)), 8);
  ui::set_cursor(row, 9);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(F_TERMINE, slots::termine::ZEIT)), 5);
  ui::set_cursor(row, 15);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(F_TERMINE, slots::termine::ZEILE)),
                   store::field_length(F_TERMINE, slots::termine::ZEILE));
}

void draw_frame_rows() {
  ui::set_colours(7, 4);
  ui::set_cursor(HEAD_ROW, 0);
  ui::repeat_char(' ', 55);
  ui::set_cursor(HEAD_ROW, 0);
  ui::write_text("Datum    Zeit  Terminbezeichnung");
  ui::set_cursor(FOOT_ROW, 0);
  ui::repeat_char(' ', 55);
  ui::set_cursor(FOOT_ROW, 0);
  ui::write_text(" F3=löschen   F4=neuen Termin    ESC=Ende"_cp);
  ui::set_colours(0, 7);
}

// The whole row is blanked first, so that a short text leaves no rest of a longer one. The colours
// go back to 0 on 7 for whatever is drawn next.
void message(const char* text, int bg) {
  ui::set_colours(0, bg);
  ui::set_cursor(MESSAGE_ROW, 0);
  ui::repeat_char(' ', WIDTH);
  ui::set_cursor(MESSAGE_ROW, 0);
  ui::write_text(text);
  ui::set_colours(0, 7);
}

void clear_message() { message("", 7); }

// Scan, view and working record belong together: scan_init and the view's fields must be set
// before rebuild() is called. The working record is shared with the editor, so its contents cannot
// be relied on after a call there.
struct Calendar {
  PrefixScan scan;
  ListView view;
  uint8_t* record = store::record_of(store::F_TERMINE);
  bool listed = false;  // at least one appointment is shown

  // Any result but 0 leaves the list as not shown, be it an empty calendar or a failed read.
  void rebuild() { listed = list_fill(view, scan, record) == 0; }

  // At an end of the list: the tone and the notice on the message row.
  void at_end(int e) {
    if (e == 0) return;
    ui::sound_tone(50, 5);
    message("Kein weiterer Termin vorhanden !", 15);
  }
  // Without a list the view is not touched; the error stands in for a move past the end and gives
  // the same tone and notice.
  void step(int dir) { at_end(listed ? list_move(view, scan, record, dir) : store::ERR_NOT_FOUND); }
  void page(int dir) { at_end(listed ? list_page(view, scan, record, dir, PAGE_STEPS) : store::ERR_NOT_FOUND); }
  void run(int dir) { at_end(listed ? list_run(view, scan, record, dir) : store::ERR_NOT_FOUND); }

  // The highlighted appointment's date and time (13 bytes).
  bool highlighted(uint8_t* date_time) {
    // The highlighted appointment is read again, since the working record may hold another one by
    // now. As the list holds no locks, it may also be gone.
    if (!listed || scan_reread(scan, record) != 0) return false;
    std::memcpy(date_time, store::field_ptr(store::F_TERMINE, slots::termine::DATUM), 8);
    std::memcpy(date_time + 8, store::field_ptr(store::F_TERMINE, slots::termine::ZEIT), 5);
    return true;
  }

  void open_highlighted() {
    uint8_t dt[DATE_TIME_LENGTH];
    if (!highlighted(dt) || find_appointment(dt) != 0) {
      message("Kein Termin vorhanden !", 7);
      ui::sound_tone(30, 30);
      return;
    }
    // appointment_editor(1) takes the date and time from the working record, so they must be put
    // there before the call. If the appointment has vanished by then, the editor starts a new one
    // from this same record.
    std::memcpy(store::field_ptr(store::F_TERMINE, slots::termine::DATUM), dt, 8);
    std::memcpy(store::field_ptr(store::F_TERMINE, slots::termine::ZEIT), dt + 8, 5);
    std::memset(store::field_ptr(store::F_TERMINE, slots::termine::INHABER), ' ', OWNER_LENGTH);
    appointment_editor(1);
  }

  void delete_highlighted() {
    uint8_t dt[DATE_TIME_LENGTH];
    if (!highlighted(dt)) {
      message("Kein Termin vorhanden !", 7);
      ui::sound_tone(30, 30);
      return;
    }
    int e = 0;
    {
      // The lock lasts for the deletion only; it ends with this block, before a message is shown
      // or the buffers are flushed.
      store::LockScope lock(2);
      e = delete_appointment(dt);
    }
    // Result 4 is not reported as an error; it takes the same path as 0, flush included.
    if (e != 0 && e != 4) {
      char text[64];
      std::snprintf(text, sizeof text, "Lösch-Fehler %d in %d"_cp, store::last_error(), store::last_error_file());
      message(text, 7);
    } else if (store::flush_disk_buffers() != 0) {
      ui::report_file_error(store::F_TERMINE);
    }
  }
};

}  // namespace

int appointment_calendar(const char* owner) {
  ToolsState& t = tools_state();
  // Alt+K inside the calendar's own editor would edit the same records
  // twice over.
  if (t.calendar_open) {
    ui::sound_tone(50, 5);
    return -1;
  }
  int key_no = store::key_number(store::F_TERMINE, 2);
  // Checked before the cursor or window is touched, so there is nothing to undo. The normal end
  // returns -1 too, so the result tells a caller nothing.
  if (key_no == 0 || store::key_length(key_no) <= 0) return -1;
  ui::set_cursor_size(0);
  if (ui::open_window(TOP, LEFT, BOTTOM, RIGHT, 0, 7, 1, true, ui::SHADOW_ON) != 0) {
    ui::set_cursor_size(7);
    return -1;
  }
  // Set only once the window is open; the early returns above need not reset it, and the loop is
  // left only by the break that leads to the reset below.
  t.calendar_open = true;
  draw_frame_rows();

  Calendar c;
  store::clear_record(store::F_TERMINE);
  scan_init(c.scan, store::F_TERMINE, key_no, owner, OWNER_LENGTH);
  c.view.first_row = FIRST_ROW;
  c.view.rows = ROWS;
  c.view.width = WIDTH;
  c.view.draw = draw_appointment;
  // The list is read without locks, so that a second workstation can look
  // at the same calendar; an appointment is locked while it is edited or
  // deleted.
  c.rebuild();
  if (!c.listed) list_paint_highlight(c.view, true);

  for (;;) {
    int key = ui::read_key();
    // Special keys arrive as 0 followed by a scan code. For an ordinary key scan stays 0, and none
    // of the scan branches is taken.
    int scan = key == 0 ? ui::read_key() : 0;
    clear_message();
    if (key == KEY_ESC) break;
    bool rebuild = false;
    if (key == KEY_ENTER || scan == platform::SCAN_F5) {
      c.open_highlighted();
      // Also after a failed opening: the appointment may have been deleted elsewhere, and the
      // working record may have been overwritten. The message stays, as it is cleared only at the
      // next key.
      rebuild = true;
    } else if (scan == platform::SCAN_DOWN) {
      c.step(1);
    } else if (scan == platform::SCAN_UP) {
      c.step(-1);
    } else if (scan == platform::SCAN_PGDN) {
      c.page(1);
    } else if (scan == platform::SCAN_PGUP) {
      c.page(-1);
    } else if (scan == platform::SCAN_END) {
      c.run(1);
    } else if (scan == platform::SCAN_HOME) {
      c.run(-1);
    } else if (scan == platform::SCAN_F4) {
      appointment_editor(0);
      rebuild = true;
    } else if (scan == platform::SCAN_F3) {
      c.delete_highlighted();
      rebuild = true;
    } else if (scan == platform::SCAN_F10) {
      ui::show_help(HELP);
      ui::set_cursor_size(0);
    }
    if (rebuild) {
      // The editor draws with its own colours and cursor, so both are set again before the list is
      // repainted.
      ui::set_colours(0, 7);
      ui::set_cursor_size(0);
      c.rebuild();
      if (!c.listed) list_paint_highlight(c.view, true);
    }
  }
  ui::close_window();
  ui::set_cursor_size(7);
  t.calendar_open = false;
  return -1;
}

}  // namespace tools
