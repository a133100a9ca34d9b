#pragma once
// Message boxes, questions, error reports and help.
#include <cstdint>

namespace ui {

void sound_tone(int f, int d);  // 10*f Hz for 10*d ms, never blocking
int show_error_message(int code);
// The same box for a text of the caller's (code page 437).
int show_error_text(const char* text);
char ask_yes_no(const char* question, char default_answer);
// On the bottom row; for output shown page by page on the full screen.
int page_prompt();
int report_file_error(int file);
// The same for an error noted before (the store has done more since).
int report_file_error(int file, int error, int error_file);
void report_lock_error(int n);
void show_message_window(int n);
// A box in the middle of the screen with the text (code page 437) and
// "Bitte eine Taste drücken", until a key is pressed.
void show_notice(const char* text);
int show_help(uint16_t help_no);
void numeric_overflow_handler();
void install_error_handlers();  // floating-point overflow and failed device writes

// Help windows nest two deep; show_help opens the help text editor when
// one is registered, otherwise a read-only viewer of the same layout.
constexpr int HELP_WINDOW = 149;
constexpr uint16_t HELP_ON_HELP = 49999;
void set_help_text_editor(int (*editor)(uint16_t help_no));
int view_help_text(uint16_t help_no);
int help_nesting();

// Computed amounts pass through here before they are stored or shown: a
// value that overflowed (inf or NaN) shows "Zahlenwert-Überschreitung !"
// and becomes 0, so no record ever holds one. checked_float also catches
// doubles beyond the range of a 32-bit float field.
double checked_amount(double value);
float checked_float(double value);

// A write to a printer device or file failed with `error_number` (errno).
// Shows the device-error dialog on rows 22-24 and returns DEVICE_RETRY
// ("W" or any other key) or DEVICE_FAIL ("A": the caller reports the failed
// write); "Q" ends the program through its normal exit path. `target` is a
// device name (LPT1, PRN, ...) or a file name.
constexpr int DEVICE_FAIL = 0;
constexpr int DEVICE_RETRY = 1;
int critical_error_handler(int error_number, const char* target, bool writing = true);
// The DOS error code (0..15) whose text is nearest to an errno value.
int dos_error_code(int error_number, bool writing = true);

void reset_message_state();  // tests: no help open, no editor registered

}  // namespace ui
