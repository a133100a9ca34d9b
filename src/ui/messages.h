#pragma once
// Message boxes, questions, error reports and help.
#include <cstdint>

namespace ui {

void sound_tone(int f, int d);  // 10*f Hz for 10*d ms
int show_error_message(int code);
char ask_yes_no(const char* question, char default_answer);
int page_prompt();
int report_file_error(int file);
void report_lock_error(int n);
void show_message_window(int n);
int show_help(uint16_t help_no);
void numeric_overflow_handler();
void install_error_handlers();  // floating-point overflow and failed device writes

}  // namespace ui
