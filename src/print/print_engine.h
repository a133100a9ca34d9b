#pragma once
// The printer side of the page model: which printer is selected, the
// return-address lines of the address window, the date the pages print,
// and the small output operations every layout is built from. All output
// goes through the output sink.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "print/output_sink.h"

namespace print {

constexpr int SENDER_LINES = 8;
constexpr int SENDER_LINE_WIDTH = 26;

struct PrintEngine {
  int16_t current_printer = 1;  // decides which control sequences are sent
  std::array<std::string, SENDER_LINES> sender_lines{};
  std::string print_date = "        ";  // "tt.mm.jj" the pages are dated with
};
PrintEngine& print_engine();
void reset_print_engine();

// Opens the job of printer n: 1 LPT1, 2 LPT2, 3 LPT3, 4 DRUCKE.TXT, 9 CON,
// any other LPT1. Without a second printer (parameter not "J") every
// number is printer 1 on LPT1 with printer 1's sequences. A job open on
// another device is delivered first. Returns what open_print_job returned.
int select_printer(int n, const JobTitle& title = {});
// The screen ("CON") with printer 1's codes, whatever the second-printer
// setting says: for output the user asked to see on screen (lists), which
// select_printer(9) would send to LPT1 when no second printer is set.
int select_screen(const JobTitle& title = {});
// Ends a document: delivers its job (or discards it when cancelled) and
// selects printer 1 again. PRINT_OK, PRINT_CANCELLED or PRINT_FAILED.
int finish_printout(bool completed = true);

// While a printout runs: a key waiting is ESC and " Ausdruck beenden
// (J/N) : " is answered "J". Other keys are taken and ignored.
bool escape_ends_printout();

void send_printer_control(int code);
void print_spaces(int n);
void print_newlines(int n);
void print_repeated(char c, int n);
void print_margin();  // five blanks: every body line starts with it
void print_text(std::string_view cp437);
// printf into the output (CP437 format and arguments).
void print_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Fixed-width fields of the records: up to `width` bytes, stopping at a
// zero byte.
std::string field(const char* src, size_t width);
std::string trimmed_field(const char* src, size_t width);
// Empty as the system counts it: the first character is below "!".
inline bool field_blank(const char* src) { return uint8_t(src[0]) < uint8_t('!'); }

}  // namespace print
