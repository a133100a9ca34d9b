/*
 * Holds the selected printer in one module-wide object and gives the page layouts thin wrappers
 * over the output sink. A selection call records the printer, reads its control sequences from the
 * company parameters and opens a job on the matching device. The print calls then write into the
 * sink, and finish_printout closes the job and goes back to printer 1, so a document runs as
 * select, print, finish.
 */
#include "print/print_engine.h"

#include <cstdarg>
#include <cstdio>

#include "print/printer_controls.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace print {

namespace {
PrintEngine g_engine;

Device device_of_printer(int n) {
  switch (n) {
    case 2: return Device::LPT2;
    case 3: return Device::LPT3;
    case 4: return Device::DRUCKE_TXT;
    case 9: return Device::CON;
    default: return Device::LPT1;
  }
}

std::string vformatted(const char* format, va_list args) {
  va_list copy;
  // The measuring pass uses up its argument list, so it works on a copy and args stays fresh for
  // the writing pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  // vsnprintf ends its text with a zero byte: for "abc" n is 3, the buffer takes 4 bytes and the
  // resize drops the zero again.
  std::string out(size_t(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(size_t(n));
  return out;
}
}  // namespace

PrintEngine& print_engine() { return g_engine; }
void reset_print_engine() { g_engine = PrintEngine{}; }

int select_printer(int n, const JobTitle& title) {
  bool second = store::get_text(store::F_APARAMS, slots::aparams::ZWEITER_DRUCKER)[0] == 'J';
  g_engine.current_printer = int16_t(second ? n : 1);
  Device device = second ? device_of_printer(n) : Device::LPT1;
  return open_print_job(device, title, printer_codes_from_parameters(g_engine.current_printer));
}

int select_screen(const JobTitle& title) {
  g_engine.current_printer = 1;
  return open_print_job(Device::CON, title, printer_codes_from_parameters(1));
}

int finish_printout(bool completed) {
  // With no job open there is nothing to deliver, and the result is PRINT_OK even when completed
  // is false.
  int rc = print_job_open() ? close_print_job(completed) : PRINT_OK;
  g_engine.current_printer = 1;
  return rc;
}

void send_printer_control(int code) { out_control(code); }
void print_spaces(int n) { out_spaces(n); }
void print_newlines(int n) { out_line_end(n); }
void print_repeated(char c, int n) { out_char(c, n); }
void print_margin() { out_spaces(5); }
void print_text(std::string_view cp437) { out_text(cp437); }

void print_formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = vformatted(format, args);
  va_end(args);
  out_text(s);
}

std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = vformatted(format, args);
  va_end(args);
  return s;
}

std::string field(const char* src, size_t width) {
  // The width is tested before the byte, so a field that fills its record without a zero byte is
  // not read past its end.
  size_t n = 0;
  while (n < width && src[n] != '\0') ++n;
  return std::string(src, n);
}

std::string trimmed_field(const char* src, size_t width) {
  std::string s = field(src, width);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

bool escape_ends_printout() {
  // Without a waiting key this returns at once, so the printout is not held up by read_key.
  if (!ui::key_available()) return false;
  const int k = ui::read_key();
  if (k == 0) {
    (void)ui::read_key();  // the scan code of a function key: not ESC
    return false;
  }
  return k == 27 && ui::ask_yes_no(" Ausdruck beenden (J/N) : ", 'N') == 'J';
}

}  // namespace print
