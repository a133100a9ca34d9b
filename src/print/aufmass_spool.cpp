#include "print/aufmass_spool.h"

#include <cstdio>
#include <string>

#include "print/form_files.h"
#include "print/print_engine.h"
#include "ui/messages.h"

namespace print {

namespace {
constexpr int NO_AUFMASS_MESSAGE = 300;  // "Kein Aufmass vorhanden !"
}

int print_aufmass_spool(const char* path) {
  std::string text;
  if (!read_whole_file(path, text)) {
    ui::show_error_message(NO_AUFMASS_MESSAGE);
    return -1;
  }
  if (ui::ask_yes_no("Ist der Drucker eingeschaltet (J/N) : ", ' ') != 'J') return 1;
  if (select_printer(1, JobTitle{"Aufmass", "", print_engine().print_date}) != PRINT_OK) return 1;
  print_text(text);
  // A printout the printer did not take is not offered as done.
  if (finish_printout() != PRINT_OK) return 1;
  if (ui::ask_yes_no("Ist der Ausdruck in Ordnung (J/N) : ", ' ') != 'J') return 1;
  std::remove(path);
  return 0;
}

}  // namespace print
