// Customer information (window image 145): address, telephone and the
// four information lines of a customer, the lines stored by merging only
// the bytes changed here; F5 opens the customer's free note.
#include <algorithm>
#include <cstring>
#include <vector>

#include "master/text_editor.h"
#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/customer_lookup.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "tools/tools_state.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace tools {

namespace {

using store::F_AKUNDEN;

constexpr int WINDOW = 145;
constexpr int NOTE_WINDOW = 31;
constexpr int VALUE_COL = 13;
constexpr int INFO_LINES = 4, INFO_WIDTH = 38;
static_assert(slots::akunden::INFO4 == slots::akunden::INFO1 + INFO_LINES - 1,
              "the information lines follow each other");
constexpr uint16_t HELP_NUMBER = 1, HELP_FIRST_INFO = 11;
constexpr int NOTE_KEY_LENGTH = 11;

struct Information {
  bool found = false;
  // The record as read, to tell the bytes changed here from the others.
  std::vector<uint8_t> before = std::vector<uint8_t>(store::WORK_RECORD_SIZE, 0);
};

void show_text(int row, int slot, int width) {
  ui::set_cursor(row, VALUE_COL);
  ui::print_at_cursor("%-*.*s", width, width, store::get_text(F_AKUNDEN, slot).c_str());
}

void show_all() {
  ui::set_colours(0, 7);
  const uint8_t* number = store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER);
  write_bytes_at(0, VALUE_COL, number, CUSTOMER_NUMBER_LENGTH);
  show_text(1, slots::akunden::NAME, 40);
  show_text(2, slots::akunden::STRASSE, 40);
  show_text(3, slots::akunden::ORT, 40);
  show_text(4, slots::akunden::TELEFON, 20);
  for (int i = 0; i < INFO_LINES; ++i) show_text(5 + i, slots::akunden::INFO1 + i, INFO_WIDTH);
}

void look_up(Information& info) {
  info.found = find_customer() == 0;
  if (!info.found) {
    std::string number = store::get_text(F_AKUNDEN, slots::akunden::NUMMER);
    store::clear_record(F_AKUNDEN);
    store::set_text(F_AKUNDEN, slots::akunden::NUMMER, number);
  }
  const uint8_t* rec = store::record_of(F_AKUNDEN);
  std::copy(rec, rec + store::WORK_RECORD_SIZE, info.before.begin());
}

// Reads the customer afresh and puts only the bytes changed here into it,
// so what another workstation stored meanwhile in other fields stays.
int store_information(const Information& info) {
  int key_no = store::key_number(F_AKUNDEN, 1);
  uint8_t* work = store::record_of(F_AKUNDEN);
  std::vector<uint8_t> fresh(store::WORK_RECORD_SIZE, 0);
  uint8_t key[128];
  (void)store::build_key(key_no, work, key);
  int e = 0;
  {
    store::LockScope lock(2);
    e = store::read_equal(key_no, key, fresh.data());
    if (e == 0) {
      store::merge_changed_fields(F_AKUNDEN, fresh.data(), work, info.before.data(), store::record_length(F_AKUNDEN),
                                  nullptr);
      e = store::rewrite_record(F_AKUNDEN, fresh.data());
    }
  }
  if (e == 0) e = store::flush_disk_buffers();
  if (e != 0) ui::report_file_error(F_AKUNDEN);
  return e;
}

// ESC leaves without storing: with information lines typed it asks first,
// since the key that closes an error box goes on to the window as well.
bool may_leave_unstored(const Information& info) {
  const uint8_t* rec = store::record_of(F_AKUNDEN);
  bool typed = false;
  for (int i = 0; i < INFO_LINES && info.found; ++i) {
    const uint8_t* line = store::field_ptr(F_AKUNDEN, slots::akunden::INFO1 + i);
    typed = typed || (line && std::memcmp(line, info.before.data() + (line - rec), INFO_WIDTH) != 0);
  }
  return !typed || ui::ask_yes_no("Wirklich beenden (J/N) ?", 'N') == 'J';
}

void edit_note() {
  char key[NOTE_KEY_LENGTH];
  std::memcpy(key, store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER), CUSTOMER_NUMBER_LENGTH);
  std::memset(key + CUSTOMER_NUMBER_LENGTH, 'z', NOTE_KEY_LENGTH - CUSTOMER_NUMBER_LENGTH);
  master::edit_text(store::F_WARTEXT, key, NOTE_KEY_LENGTH, NOTE_WINDOW);
}

}  // namespace

void customer_information() {
  ToolsState& t = tools_state();
  // Reached again from the note's own editor (F9): the record is in use.
  if (t.information_open) {
    ui::sound_tone(50, 5);
    return;
  }
  if (!store::field_ptr(F_AKUNDEN, slots::akunden::INFO1 + INFO_LINES - 1)) return;
  uint8_t* rec = store::record_of(F_AKUNDEN);
  std::vector<uint8_t> saved(rec, rec + store::WORK_RECORD_SIZE);
  if (!open_window_image(WINDOW)) return;
  t.information_open = true;

  Information info;
  store::clear_record(F_AKUNDEN);
  store::set_text(F_AKUNDEN, slots::akunden::NUMMER, store::record_access().current_customer);
  look_up(info);
  int field = 0;  // 0 the number, 1..4 the information lines
  for (bool done = false; !done;) {
    show_all();
    ui::FieldSpec field_input;
    field_input.column = VALUE_COL;
    if (field == 0) {
      field_input.data = store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER);
      field_input.row = 0;
      field_input.type = ui::FIELD_UPPER;
      field_input.mode = 7;
      field_input.width = CUSTOMER_NUMBER_LENGTH;
    } else {
      field_input.data = store::field_ptr(F_AKUNDEN, slots::akunden::INFO1 + field - 1);
      field_input.row = int16_t(4 + field);
      field_input.type = ui::FIELD_TEXT;
      field_input.width = INFO_WIDTH;
    }
    int r = ui::edit_field(field_input);
    if (field == 0 && r == ui::EDIT_F7) {
      // A customer chosen in the search replaces the one shown; without a
      // choice the record is as it was, edits included.
      if (customer_search_dialog() == 0) {
        info.found = true;
        const uint8_t* now = store::record_of(F_AKUNDEN);
        std::copy(now, now + store::WORK_RECORD_SIZE, info.before.begin());
      }
    } else if (field == 0 && r != ui::EDIT_ESC && r != ui::EDIT_HELP) {
      // Looked up again only when the number is another one, so lines
      // edited before going back to the number stay.
      bool same = std::memcmp(store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER),
                              info.before.data() + (store::field_ptr(F_AKUNDEN, slots::akunden::NUMMER) - rec),
                              CUSTOMER_NUMBER_LENGTH) == 0;
      if (!same || !info.found) look_up(info);
    }
    switch (r) {
      case ui::EDIT_ESC: done = may_leave_unstored(info); break;
      case ui::EDIT_HELP: ui::show_help(field == 0 ? HELP_NUMBER : uint16_t(HELP_FIRST_INFO + field - 1)); break;
      case ui::EDIT_DOWN:
      case ui::EDIT_ENTER:
        if (info.found && field < INFO_LINES) ++field;
        break;
      case ui::EDIT_UP:
        if (field > 0) --field;
        break;
      case ui::EDIT_F5:
        if (info.found) edit_note();
        break;
      case ui::EDIT_F1:
        if (info.found) store_information(info);
        done = true;
        break;
      default: break;
    }
  }
  ui::close_window();
  std::copy(saved.begin(), saved.end(), rec);
  t.information_open = false;
}

}  // namespace tools
