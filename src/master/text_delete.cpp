// Deleting a text after showing it.
#include "master/text_editor.h"
#include "master/text_record.h"
#include "master/text_window.h"
#include "platform/cp437.h"
#include "store/keyed_store.h"
#include "ui/box_scope.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

int delete_text(int file, const void* key, int key_length, int window) {
  if (text_line_width(file) <= 0) return -1;
  TextRecord t;
  if (!init_text(t, file, key, key_length)) {
    ui::show_error_message(100);
    return -1;
  }
  int rc = read_text(t);
  if (rc == -1) {
    ui::show_error_message(100);
    return -1;
  }
  if (rc == store::ERR_NOT_FOUND) {
    ui::sound_tone(50, 10);
    return 0;
  }
  if (rc != 0) {
    ui::report_file_error(file);
    return 0;
  }
  ui::BoxScope box;
  int depth = ui::window_depth();
  TextLayout layout;
  if (open_text_window(window, layout)) box.adopt_window();
  if (ui::window_depth() > depth) {
    draw_text_lines(t, layout, 1);
    draw_text_status(t, layout, 1);
    // A text another instance is editing is locked: the store refuses and
    // the box says the record is in use.
    if (ui::ask_yes_no(" Wirklich löschen  (J/N) : "_cp, 'N') == 'J' && delete_stored_text(t) != 0)
      ui::report_file_error(file);
  }
  return 0;
}

}  // namespace master
