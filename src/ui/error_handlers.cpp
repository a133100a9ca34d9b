// Floating-point overflow and failed writes to printers and files.
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/keyboard.h"
#include "ui/input.h"
#include "ui/message_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace ui {

// Turns number overflows into a message plus a zero, and failed reads or writes into a question on
// the bottom rows of the screen. checked_amount and checked_float test a finished result and call
// numeric_overflow_handler when it cannot be kept. critical_error_handler maps an errno value
// through dos_error_code to a text, waits for a key and tells its caller to retry or to give up. A
// flag in message_state stops that question from opening inside itself.
void numeric_overflow_handler() {
  save_cursor_position();
  // Without a free window slot the text goes to the current window, and close_window must then be
  // skipped.
  bool opened = open_window(10, 10, 12, 41, 0, 7, 1, false, 0) == 0;
  set_cursor(0, 1);
  write_text("Zahlenwert-Überschreitung !"_cp);
  sound_tone(30, 30);
  read_key_word();
  if (opened) close_window();
  restore_cursor_position();
  // Drops the flags the overflow raised, so that a later look at them does not see this one again.
  std::feclearexcept(FE_ALL_EXCEPT);
}

// NaN takes the same path as an infinity: message, then 0.
double checked_amount(double value) {
  if (std::isfinite(value)) return value;
  numeric_overflow_handler();
  return 0.0;
}

// The range is tested as a double before narrowing: 1e39 is finite as a double but lies above
// FLT_MAX (about 3.4e38).
float checked_float(double value) {
  if (std::isfinite(value) && std::fabs(value) <= double(FLT_MAX)) return float(value);
  numeric_overflow_handler();
  return 0.0f;
}

// Overflow is never trapped: it yields inf, which checked_amount turns
// into the message. This also undoes a trap mask a library may have set.
void install_error_handlers() {
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

// The result indexes the texts of dos_error_text; only EIO depends on the direction, 10 for
// writing and 11 for reading.
int dos_error_code(int error_number, bool writing) {
  switch (error_number) {
    case EROFS: case EACCES: case EPERM: return 0;            // "Diskette ist schreibgeschützt"
    case ENXIO: case ENODEV: case ENOENT: case ENOTDIR: return 1;  // "Einheit unbekannt"
    case EBUSY: case EAGAIN: case EPIPE: case ECONNREFUSED: case ETIMEDOUT: return 2;  // "Einheit nicht bereit"
    case ENOSPC: case EDQUOT: case EFBIG: return 10;          // "Schreibfehler"
    case EIO: return writing ? 10 : 11;
    default: return 12;                                      // "Allgemeiner Fehler"
  }
}

namespace {

const char* dos_error_text(int code) {
  static const char* const TEXTS[16] = {
      "Diskette ist schreibgeschützt"_cp, "Einheit unbekannt", "Einheit nicht bereit", "Unbekanntes Kommando",
      "Datenfehler (CRC)", "Anfrage Struktur defekt", "Positionier - Fehler", "Unbekanntes Medium",
      "Sektor nicht gefunden", "Drucker ohne Papier", "Schreibfehler", "Lesefehler",
      "Allgemeiner Fehler", "Unknown error 13", "Unknown error 14", "unzulässiger Diskettenwechsel"_cp,
  };
  // The mask keeps any code inside the 16 entries.
  return TEXTS[code & 15];
}

// Compares the whole name without regard to case: "lpt1" is a device, "LPT1:" is not.
bool is_device_name(const char* target) {
  static const char* const DEVICES[] = {"LPT1", "LPT2", "LPT3", "PRN", "CON", "AUX", "COM1", "COM2"};
  for (const char* d : DEVICES)
    if (strcasecmp(target, d) == 0) return true;
  return false;
}

constexpr int FIRST_ROW = 22, ROWS = 3;

}  // namespace

int critical_error_handler(int error_number, const char* target, bool writing) {
  MessageState& s = message_state();
  // An error raised while the question is open fails at once instead of asking again.
  if (s.device_error_open) return DEVICE_FAIL;
  s.device_error_open = true;
  if (!target) target = "";
  // Rows 22 to 24 are meant on the full screen, not within the window that happens to be current.
  enter_full_screen();
  save_attribute();
  save_cursor_position();
  for (int r = FIRST_ROW; r < FIRST_ROW + ROWS; ++r) {
    set_cursor(r, 0);
    save_row();
    set_colours(15, 1);
    repeat_char(' ', 80);
  }
  set_colours(15, 1);
  set_cursor(FIRST_ROW, 0);
  if (is_device_name(target))
    print_at_cursor(" Fehler auf Einheit \"%-.8s\":", target);
  else  // a file has no drive letter here: it is named instead
    print_at_cursor(" Fehler beim %s, %s, Datei %.40s:", writing ? "schreiben" : "lesen", "Datenbereich", target);
  set_cursor(FIRST_ROW + 1, 1);
  write_text(dos_error_text(dos_error_code(error_number, writing)));
  set_cursor(FIRST_ROW + 2, 1);
  write_text("Fehler beheben,Wiederholen (W) : ");
  set_cursor(FIRST_ROW + 2, 41);
  set_cursor_size(7);
  uint8_t ch = platform::key_char(read_key_word_without_clock());
  // One restore_row for each save_row above; the two counts must stay equal.
  for (int i = 0; i < ROWS; ++i) restore_row();
  restore_attribute();
  restore_cursor_position();
  leave_full_screen();
  s.device_error_open = false;
  // Reached only after the screen is restored and the flag cleared. Any key other than Q or A, not
  // just W, means retry.
  if (ch == 'Q' || ch == 'q') platform::exit_program(1);
  if (ch == 'A' || ch == 'a') return DEVICE_FAIL;
  return DEVICE_RETRY;
}

}  // namespace ui
