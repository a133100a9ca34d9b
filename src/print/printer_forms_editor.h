#pragma once
// The printer forms the firm adapts, edited in the program: the
// return-address lines (ABSENDER.FOR), the head form (ZABKOPF.FOR) and the
// foot form (ZABFUSS.FOR). Reached with F8 from the company parameters.
#include <string>
#include <vector>

namespace print {

struct PrinterForm {
  const char* file;
  const char* title;  // CP437
  int max_lines;
  int width;
};
const PrinterForm& printer_form(int n);  // 0 return address, 1 head, 2 foot
constexpr int PRINTER_FORMS = 3;

// The lines of a form file (CR LF or LF), trailing blanks kept.
std::vector<std::string> form_lines(const std::string& bytes);
// Writes the lines with CR LF, trailing blank lines left out, through a
// temporary file; a form without any line is removed (a head or foot form
// is then no longer printed). Empty when it worked, else the reason.
std::string save_form_lines(const char* path, std::vector<std::string> lines);

// Chooses one of the three forms and edits it.
void edit_printer_forms();
// Edits one form; the engine takes the changed lines and forms at once.
void edit_printer_form(const PrinterForm& form);

}  // namespace print
