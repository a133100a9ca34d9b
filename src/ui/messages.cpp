// The fixed ways the program talks to the user: error box, yes/no
// question, page prompt, file and lock errors, message windows.
#include "ui/messages.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/sound.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/message_state.h"
#include "ui/screen.h"

namespace ui {

// Shows short messages and questions over the running screen, waits for the user's key where one
// is needed, and then puts the screen back. The boxes are windows from the screen layer; a
// function that could not open its own skips the matching close, so the caller's window is not
// taken away instead. Prompts on the bottom row save that row and restore it afterwards. Help
// depth, the registered help editor and the device-error flag share one static state, created on
// first use.
MessageState& message_state() {
  static MessageState s;
  return s;
}

void reset_message_state() { message_state() = MessageState{}; }

void sound_tone(int f, int d) { platform::beep(10 * f, 10 * d); }

namespace {

// Codes without a case of their own get the default text, so code 3 reports an invalid key.
const char* error_text(int code) {
  switch (code) {
    case 2: return "Eingabe zu lang !";
    case 4: return "Ich kann nicht weiter löschen !"_cp;
    case 5: return "Ich kann nicht weiter nach links !";
    case 6: return "Ich kann nicht weiter nach rechts !";
    case 7: return "Ungültiges Datum !"_cp;
    case 100: return "Sie müssen Ihren Hauptspeicher erweitern !"_cp;
    case 200: return "Rechnung ist nicht storniert !";
    case 201: return "Auftrag nicht vorhanden !";
    case 300: return "Kein Aufmass vorhanden !";
    case 400: return "Link-Datei voll !!!!";
    case 500: return "Keine Rechnungen vorhanden !";
    default: return "Unzulässige Taste !"_cp;
  }
}

}  // namespace

int show_error_message(int code) { return show_error_text(error_text(code)); }

// The box is sized from the byte count, so the text needs one byte per character. Returns 0 once a
// key is waiting, without consuming it. If the box does not open, three more tones sound, the text
// goes into the current window and the result is -1 without a wait.
int show_error_text(const char* text) {
  int len = int(std::strlen(text));
  sound_tone(100, 5);
  int rc = 0;
  {
    BoxScope box;
    set_cursor_size(0);
    bool opened = box.open(0, 0, 2, len + 3, 8, 3, 3, false, SHADOW_ON);
    if (!opened)
      for (int i = 0; i < 3; ++i) sound_tone(50, 50);
    set_cursor(0, 1);
    set_colours(15, 10);
    write_text(text);
    if (opened) {
      box.restore_now();         // the cursor where it was while the box waits
      wait_for_key_available();  // the key is left for whoever reads next
    } else {
      rc = -1;
    }
  }
  set_cursor_size(7);
  return rc;
}

char ask_yes_no(const char* question, char default_answer) {
  int len = int(std::strlen(question));
  // Roughly centres the box: 20 characters give columns 26 to 52. Long questions start at column
  // 0.
  int c = 36 - len / 2;
  if (c < 0) c = 0;
  bool opened = open_window(21, c, 23, c + len + 6, 0, 3, 3, false, SHADOW_ON) == 0;
  set_cursor(0, 1);
  sound_tone(50, 20);
  write_text(question);
  char answer = ' ';
  if (default_answer == 'J' || default_answer == 'N') answer = default_answer;
  set_cursor(0, len + 2);
  write_char(uint8_t(answer));
  for (;;) {
    FieldSpec f;
    f.data = &answer;
    f.row = 0;
    f.column = int16_t(len + 2);
    f.type = FIELD_UPPER;
    f.width = 1;
    int result = edit_field(f);
    // J or N ends the question whichever key left the field. Enter ends it with any other
    // character too, so callers may get a blank back.
    if (answer == 'J' || answer == 'N') break;
    sound_tone(50, 10);
    if (result == EDIT_ENTER) break;
  }
  if (opened) close_window();
  return answer;
}

// Returns 1 to stop (ESC or E) and 0 to go on. Colours are left at 0 on 7, not at the caller's.
int page_prompt() {
  set_cursor(24, 0);
  // Saves the row the cursor is on, so the cursor must be placed first.
  save_row();
  set_colours(3, 0);
  repeat_char(' ', 80);
  sound_tone(20, 10);
  set_cursor(24, 10);
  write_text("'Return'  --->  weiter         'E'  --->  Ende ");
  char answer = ' ';
  FieldSpec f;
  f.data = &answer;
  f.row = 24;
  f.column = 59;
  f.type = FIELD_UPPER;
  f.width = 1;
  int result = edit_field(f);
  set_cursor(24, 0);
  restore_row();
  set_colours(0, 7);
  return result == EDIT_ESC || answer == 'E' ? 1 : 0;
}

void show_notice(const char* text) {
  // 24 is the length of the key prompt below, so a shorter text still leaves room for it: 10
  // characters give width 28 and left column 26.
  const int width = std::max(int(std::strlen(text)), 24) + 4;
  const int left = std::max(0, (80 - width) / 2);
  const bool opened = open_window(10, left, 14, left + width, 0, 3, 3, false, SHADOW_ON) == 0;
  if (!opened) return;
  set_cursor(0, 1);
  write_text(text);
  set_cursor(2, 1);
  write_text("Bitte eine Taste drücken"_cp);
  read_key_word();
  close_window();
}

int report_file_error(int file) { return report_file_error(file, store::last_error(), store::last_error_file()); }

// What the user can do about a failed write that is no damage: said in
// the box, so that nobody reaches for the repair program.
namespace {
const char* file_error_hint(int error) {
  switch (error) {
    case store::ERR_DISK_FULL: return "Datenträger voll: nicht gespeichert, bitte Platz schaffen !"_cp;
    case store::ERR_READ_ONLY: return "Keine Schreibrechte: nicht gespeichert !"_cp;
    default: return nullptr;
  }
}
}  // namespace

int report_file_error(int file, int error, int error_file) {
  const char* hint = file_error_hint(error);
  // A hint needs a third text row and more columns: the disk-full text has 59 characters, while
  // columns 10 to 60 hold only 51.
  bool opened = open_window(10, 10, hint ? 14 : 13, hint ? 72 : 60, 0, 7, 1, false, 0) == 0;
  // A locked record is no damage: this path leaves the caller's screen standing, yet returns the
  // same -1.
  if (error == store::ERR_LOCKED) {
    set_cursor(0, 1);
    write_text("Datensatz wird  benutzt !");
    set_cursor(1, 1);
    write_text("Bitte eine Taste drücken"_cp);
    read_key_word();
    if (opened) close_window();
    return -1;
  }
  sound_tone(100, 100);
  set_cursor(0, 1);
  // The number is that of the file the error was noted for; the name below belongs to the caller's
  // `file`.
  print_at_cursor("Datei-Fehler #%03d in #%03d", error, error_file);
  set_cursor(1, 1);
  write_text(store::file_name(file));
  if (hint) {
    set_cursor(2, 1);
    write_text(hint);
  }
  read_key_word();
  // Must come before the clearing, which works on the current window and would otherwise wipe only
  // this box.
  if (opened) close_window();
  clear_window();  // the module draws its screen again
  return -1;
}

void report_lock_error(int n) {
  // Closes the caller's window for good, so the caller must not close it again.
  close_window();
  enter_full_screen();
  set_cursor(24, 0);
  save_row();
  // Blanks the row without moving the cursor, so the message starts at column 0.
  repeat_char(' ', 80);
  print_at_cursor("%d -> Isam-Locking-Fehler %d in Datei %d", n, store::last_error(), store::last_error_file());
  read_key_word();
  restore_row();
  leave_full_screen();
}

void show_message_window(int n) {
  sound_tone(50, 10);
  if (load_window_image(n) != 0) return;  // never show another window's text instead
  show_window_image(false, SHADOW_ON);
  set_cursor_size(0);
  read_key_word();
  close_window();
  set_cursor_size(7);
}

}  // namespace ui
