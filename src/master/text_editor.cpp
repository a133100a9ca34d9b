// The line editor on a text record: 14 lines on window rows 2..15, each
// edited with the field editor directly in the record buffer.
#include "master/text_editor.h"

#include <cstdio>
#include <cstring>

#include "master/text_record.h"
#include "master/text_window.h"
#include "platform/cp437.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/box_scope.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

constexpr int LAST_TEXT_ROW = FIRST_TEXT_ROW + TEXT_ROWS - 1;
constexpr int CUSTOMER_NOTE_MARK = 10;  // a customer note key has "z" here

struct Editor {
  TextRecord& t;
  TextLayout layout;
  uint16_t help = 0;  // F10
  int current = 1;    // line, 1-based
  int row = FIRST_TEXT_ROW;
};

void draw_lines(const Editor& e) { draw_text_lines(e.t, e.layout, e.current - (e.row - FIRST_TEXT_ROW)); }

void draw_position(const Editor& e) { draw_text_status(e.t, e.layout, e.current); }

// One line down; on the last row the window scrolls instead (the lines are
// drawn again before every field).
void step_down(Editor& e) {
  ++e.current;
  if (e.row < LAST_TEXT_ROW) ++e.row;
}

void step_up(Editor& e) {
  --e.current;
  if (e.row > FIRST_TEXT_ROW) --e.row;
}

void line_down(Editor& e, const ui::FieldSpec& f) {
  TextRecord& t = e.t;
  if (e.current == t.lines()) {
    // A line that was left untouched and starts blank is not a reason for
    // another one.
    if (f.entered == 0 && t.line(e.current)[0] <= ' ') {
      ui::sound_tone(100, 10);
      return;
    }
    if (t.lines() >= MAX_TEXT_LINES) {
      ui::sound_tone(100, 20);
      return;
    }
    if (!append_line(t)) {
      ui::sound_tone(50, 10);
      return;
    }
  }
  step_down(e);
}

void line_up(Editor& e) {
  if (e.current == 1) {
    ui::sound_tone(100, 20);
    return;
  }
  step_up(e);
}

void page_down(Editor& e) {
  for (int i = 0; i < TEXT_ROWS && e.current < e.t.lines(); ++i) step_down(e);
}

void page_up(Editor& e) {
  for (int i = 0; i < TEXT_ROWS && e.current > 1; ++i) step_up(e);
}

// F3. Returns true when the whole text was deleted.
bool delete_current_line(Editor& e) {
  TextRecord& t = e.t;
  if (e.current < t.lines()) {
    remove_line(t, e.current);
    return false;
  }
  if (t.lines() > 1) {
    ui::sound_tone(50, 50);
    return false;
  }
  if (ui::ask_yes_no("Text komplett löschen (J/N) : "_cp, 'N') != 'J') return false;
  if (delete_stored_text(t) != 0) {
    ui::report_file_error(t.file);
    return false;
  }
  return true;
}

void insert_before_current(Editor& e) {
  TextRecord& t = e.t;
  if (t.lines() >= MAX_INSERT_LINES || e.current == t.lines() || !insert_line(t, e.current)) ui::sound_tone(30, 10);
}

// A customer's note is opened from the customer information: its special
// functions leave that one out, so it does not open within itself.
// Inside a customer note the popup leaves out "Kunden Informationen",
// which would open the note again.
void special_functions(int file) {
  if (auto menu = ui::global_functions().special_functions_menu) menu(file == store::F_WARTEXT ? 4 : 5);
}

// Shift+F10 in a help text: the text is copied to another number and
// editing goes on there; the text under the old number stays as stored.
void copy_help_text(Editor& e) {
  uint16_t old_no = help_number_of(e.t);
  uint16_t new_no = 0;
  if (ask_new_help_number(old_no, new_no) != 0 || new_no == old_no) return;
  TextRecord copy = e.t;
  set_help_number(copy, new_no);
  if (replace_stored_text(copy) != 0) {
    ui::sound_tone(50, 50);
    return;
  }
  // The old number is let go: the blank text that opening it put there
  // goes, and its lock with it.
  if (e.t.length_as_read == 0) (void)delete_stored_text(e.t);  // one left behind is blank
  (void)store::set_lock_mode(0);
  if (lock_text(copy) != 0) ui::report_file_error(copy.file);
  e.t = std::move(copy);
}

// Returns false when the text was deleted as a whole (nothing to store).
bool edit_loop(Editor& e) {
  for (;;) {
    draw_lines(e);
    draw_position(e);
    ui::FieldSpec f;
    f.data = e.t.line(e.current);
    f.row = int16_t(e.row);
    f.column = int16_t(e.layout.column);
    f.type = ui::FIELD_TEXT;
    f.width = int16_t(e.t.width);
    int r = ui::edit_field(f);
    switch (r) {
      case ui::EDIT_DOWN:
      case ui::EDIT_ENTER: line_down(e, f); break;
      case ui::EDIT_UP: line_up(e); break;
      case ui::EDIT_PGDN: page_down(e); break;
      case ui::EDIT_PGUP: page_up(e); break;
      case ui::EDIT_HOME:
        e.current = 1;
        e.row = FIRST_TEXT_ROW;
        break;
      case ui::EDIT_END:
        if (e.t.lines() >= TEXT_ROWS) {
          e.current = e.t.lines();
          e.row = LAST_TEXT_ROW;
        }
        break;
      case ui::EDIT_F3:
        if (delete_current_line(e)) return false;
        break;
      case ui::EDIT_F4: insert_before_current(e); break;
      case ui::EDIT_ESC:
      case ui::EDIT_F1: return true;
      case ui::EDIT_HELP: ui::show_help(e.help); break;
      case ui::EDIT_F9: special_functions(e.t.file); break;
      case ui::EDIT_SHIFT_F10:
        if (e.layout.help_text) copy_help_text(e);
        break;
      default: break;
    }
  }
}

uint16_t help_for(int file, const TextRecord& t) {
  if (file == store::F_WARTEXT && t.key_length > CUSTOMER_NOTE_MARK && t.bytes[CUSTOMER_NOTE_MARK] == 'z')
    return uint16_t(file * 100 + 3);
  return uint16_t(file * 100 + 2);
}

int run_editor(TextRecord& t, int window, const TextLayout& layout, uint16_t help) {
  // The text stays locked until the editor ends, whatever runs inside it.
  store::LockScope lock(2);
  int rc = open_text(t);
  if (rc == store::ERR_LOCKED) {
    show_text_locked();
    return 0;
  }
  if (rc == -1) {
    ui::show_error_message(100);
    return -1;
  }
  if (rc != 0) {
    ui::report_file_error(t.file);
    return 0;
  }
  {
    ui::BoxScope box;
    int depth = ui::window_depth();
    if (open_text_window(window, layout)) box.adopt_window();
    Editor e{t, layout, help};
    bool keep = true;
    if (ui::window_depth() > depth) {
      ui::set_cursor_size(7);
      keep = edit_loop(e);
    }
    if (keep && store_text(t) != 0) ui::report_file_error(t.file);
  }
  ui::set_cursor_size(7);
  return 0;
}

}  // namespace

int edit_text(int file, const void* key, int key_length, int window) {
  if (text_line_width(file) <= 0) return -1;  // no dictionary: nothing to edit with
  TextRecord t;
  if (!init_text(t, file, key, key_length)) {
    ui::show_error_message(100);
    return -1;
  }
  return run_editor(t, window, TextLayout{6, true, false}, help_for(file, t));
}

int edit_help_text(uint16_t help_no) {
  if (!store::file_set_open() || text_line_width(store::F_HILFTEXT) <= 0) return ui::view_help_text(help_no);
  TextRecord t;
  uint8_t key[2] = {uint8_t(help_no & 0xFF), uint8_t(help_no >> 8)};
  if (!init_text(t, store::F_HILFTEXT, key, 2)) {
    ui::show_error_message(100);
    return -1;
  }
  return run_editor(t, HELP_EDIT_WINDOW, TextLayout{1, false, true}, HELP_ON_EDITOR);
}

void install_text_editors() { ui::set_help_text_editor(edit_help_text); }

}  // namespace master
