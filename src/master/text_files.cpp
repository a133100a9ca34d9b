#include "master/text_files.h"

#include <cstring>

#include "master/record_form.h"
#include "master/record_lookup.h"
#include "master/text_editor.h"
#include "platform/cp437.h"
#include "slots/langtext.h"
#include "store/dictionary.h"
#include "store/record_access.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

constexpr int MODE_ROW = 0, MODE_COLUMN = 38;
constexpr int NUMBER_ROW = 2, NUMBER_COLUMN = 20;

const char* const TEXT_MENU[] = {
    "Kopf + Fußtexte bearbeiten"_cp,
    "Texte  erfassen / ändern"_cp,
    "Texte  löschen"_cp,
};

void show_text_screen(bool deleting) {
  ui::show_screen(TEXT_SCREEN, 1);
  ui::set_colours(15, 1);  // in the title bar
  ui::set_cursor(MODE_ROW, MODE_COLUMN);
  ui::write_text(deleting ? "löschen "_cp : "erfassen");
  ui::set_colours(FIELD_FG, FIELD_BG);
}

void run_on(int file, const uint8_t* number, bool deleting) {
  if (deleting) delete_text(file, number, TEXT_NUMBER_LENGTH, HEAD_FOOT_WINDOW);
  else edit_text(file, number, TEXT_NUMBER_LENGTH, HEAD_FOOT_WINDOW);
}

// The list of the file's texts from the number typed; 0 with the chosen
// number in `number`.
int choose_text(int file, uint8_t* number) {
  store::clear_record(file);
  uint8_t* key = store::field_ptr(file, slots::langtext::NUMMER);
  if (!key || store::field_length(file, slots::langtext::NUMMER) != TEXT_NUMBER_LENGTH) return -1;
  std::memcpy(key, number, TEXT_NUMBER_LENGTH);
  if (browse_records(file, 1, 0) != 0) return -1;
  std::memcpy(number, key, TEXT_NUMBER_LENGTH);
  return 0;
}

void text_screen(int file, bool deleting) {
  uint8_t number[TEXT_NUMBER_LENGTH];
  for (;;) {
    show_text_screen(deleting);
    std::memset(number, ' ', sizeof number);
    ui::FieldSpec f;
    f.data = number;
    f.row = NUMBER_ROW;
    f.column = NUMBER_COLUMN;
    f.type = ui::FIELD_UPPER;
    f.width = TEXT_NUMBER_LENGTH;
    switch (ui::edit_field(f)) {
      case ui::EDIT_ESC: return;
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (number[0] > ' ') run_on(file, number, deleting);
        break;
      case ui::EDIT_F5:
      case ui::EDIT_F7:
        if (choose_text(file, number) == 0) {
          ui::set_cursor(NUMBER_ROW, NUMBER_COLUMN);
          ui::print_at_cursor("%-8.8s", reinterpret_cast<const char*>(number));
          run_on(file, number, deleting);
        }
        break;
      case ui::EDIT_HELP: ui::show_help(TEXT_NUMBER_HELP); break;
      case ui::EDIT_F9:
        if (ui::global_functions().special_functions) ui::global_functions().special_functions();
        break;
      default: break;
    }
  }
}

// The menu bar's pull-down stays open under this module: the text screen
// lies in a window of the whole screen over it, which gives the screen
// back as it was when the module ends.
void run_text_screen(int file, bool deleting) {
  int depth = ui::window_depth();
  if (ui::open_window(0, 0, 24, 79, 0, 7, 0, false, 0) != 0 || ui::window_depth() == depth) return;
  text_screen(file, deleting);
  ui::close_window();
}

}  // namespace

void text_file_menu(int file) {
  int item = 1;
  for (;;) {
    int r = ui::pull_down_menu(TEXT_MENU, 2, item, 10, 6, 0, TEXT_MENU_HELP);
    ui::close_window();
    if (r == ui::MENU_CANCEL) return;
    if (r != 1 && r != 2) continue;  // sideways keys have no neighbour menu here
    item = r;
    run_text_screen(file, r == 2);
  }
}

}  // namespace master
