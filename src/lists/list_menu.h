#pragma once
// The entries of the menu "L i s t e n": the selection dialog and the run
// of one list on the printer, the screen or into a CSV file.

namespace lists {

// True when `type` is a list this library runs (else the caller keeps its
// own handling).
bool runs_list(int type);
// Selection dialog, then the list. ESC in the dialog prints nothing.
void run_list(int type);
// The matchcode index of articles (1) or Jumbos (2), four to a line.
void print_matchcode_list(int which);
// While a printout runs: ESC pressed and " Ausdruck beenden (J/N) : "
// answered "J". Other keys are taken and ignored.
bool escape_ends_output();

}  // namespace lists
