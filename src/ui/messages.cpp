#include "ui/messages.h"

#include "platform/sound.h"
#include "ui/input.h"

namespace ui {

void sound_tone(int f, int d) { platform::beep(10 * f, 10 * d); }
int show_error_message(int) { return 0; }
char ask_yes_no(const char*, char default_answer) { return default_answer; }
int page_prompt() { return 0; }
int report_file_error(int) { return -1; }
void report_lock_error(int) {}
void show_message_window(int) {}
int show_help(uint16_t) { return 0; }
void numeric_overflow_handler() {}
void install_error_handlers() {}

}  // namespace ui
