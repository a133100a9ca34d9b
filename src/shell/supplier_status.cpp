// The current supplier and its name in the status line.
#include <cstring>

#include "platform/cp437.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "slots/aliefer.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace shell {

namespace {

constexpr int TAG_COL = 47, TAG_WIDTH = 9, NAME_COL = 59, NAME_SHOWN = 21;
constexpr uint16_t HELP_CHANGE_SUPPLIER = 40300;

void write_raw(uint8_t* page, int row, int col, const char* text, int n) {
  for (int i = 0; i < n && col + i < 80; ++i) {
    uint8_t* cell = page + (row * 80 + col + i) * 2;
    cell[0] = text[i] ? uint8_t(text[i]) : ' ';
    cell[1] = STATUS_ATTRIBUTE;
  }
}

// Reads the supplier into the working record of aliefer (callers rely on
// it being there afterwards). True when found.
bool read_supplier(const char* number) {
  if (!store::file_set_open()) return false;
  uint8_t* record = store::record_of(store::F_ALIEFER);
  if (!record) return false;
  return store::read_by_fields(store::F_ALIEFER, 1, {{slots::aliefer::NUMMER, number, 5}}, record) == 0;
}

// Asks for a supplier number until one on file is given; false on ESC.
bool ask_supplier_number(char* number) {
  if (ui::open_window(10, 12, 14, 67, 0, 7, 1, false, ui::SHADOW_ON) != 0) return false;
  ui::write_window_title(" Lieferanten wechseln ", 0, 7);
  ui::set_cursor(1, 2);
  ui::write_text("Lieferanten-Nr. : ");
  char entry[5];
  std::memset(entry, ' ', 5);
  bool chosen = false;
  for (;;) {
    ui::FieldSpec f = ui::field_input_at(entry, 1, 20, ui::FIELD_UPPER, 5);
    int r = ui::edit_field(f);
    if (r == ui::EDIT_ESC) break;
    if (r == ui::EDIT_HELP) {
      ui::show_help(HELP_CHANGE_SUPPLIER);
      continue;
    }
    if (r != ui::EDIT_ENTER || entry[0] < '!') continue;
    ui::set_cursor(2, 2);
    ui::clear_to_end_of_line();
    if (read_supplier(entry)) {
      std::memcpy(number, entry, 5);
      chosen = true;
      break;
    }
    ui::sound_tone(30, 30);
    ui::write_text("Lieferant nicht vorhanden !");
  }
  ui::close_window();
  return chosen;
}

}  // namespace

namespace {

// In a lock scope of its own: a repaint by the clock inside an editor
// leaves the editor's locks alone.
void take_supplier(StatusLine& s, const char* wanted) {
  store::LockScope lock(2);
  if (read_supplier(wanted)) {
    (void)store::set_lock_mode(1);
    std::string found = store::get_text(store::F_ALIEFER, slots::aliefer::NUMMER);
    std::string name = store::get_text(store::F_ALIEFER, slots::aliefer::NAME);
    std::memset(s.current_supplier, ' ', 5);
    std::memcpy(s.current_supplier, found.data(), found.size() < 5 ? found.size() : 5);
    std::memset(s.supplier_name, ' ', 40);
    std::memcpy(s.supplier_name, name.data(), name.size() < 40 ? name.size() : 40);
  } else {
    // The whole name is replaced, so nothing of the previous one shows.
    std::memset(s.supplier_name, ' ', 40);
    std::memcpy(s.supplier_name, "kein Lieferant       ", 21);
  }
  s.supplier_name[40] = 0;
}

}  // namespace

void show_supplier_status(const char* number) {
  StatusLine& s = status_line();
  char wanted[5];
  std::memset(wanted, ' ', 5);
  for (int i = 0; i < 5 && number && number[i]; ++i) wanted[i] = number[i];
  take_supplier(s, wanted);
  const char* tag = shell_state().command_line_tag;
  for (int p = 0; p < 4; ++p) {
    uint8_t* page = ui::page_memory(p);
    if (!page) continue;
    write_raw(page, STATUS_ROW, TAG_COL, tag, TAG_WIDTH);
    write_raw(page, STATUS_ROW, NAME_COL, s.supplier_name, NAME_SHOWN);
  }
}

void change_current_supplier() {
  StatusLine& s = status_line();
  char number[6] = {};
  bool chosen = s.choose_supplier ? s.choose_supplier(number) == 0 : ask_supplier_number(number);
  if (!chosen) return;
  set_current_supplier(number);
  show_supplier_status(s.current_supplier);
}

}  // namespace shell
