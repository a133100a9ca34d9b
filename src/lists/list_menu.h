#pragma once
// The entries of the menu "L i s t e n": the selection dialog and the run
// of one list on the printer, the screen or into a CSV file.
#include "lists/list_engine.h"

namespace lists {

// What the range dialog asks beside the order, "von" and "bis".
struct RangeQuestions {
  const char* filter_label = nullptr;  // CP437; nullptr: no filter field
  int filter_width = 0;
  bool ask_output = true;              // "Ausgabe  D = Drucker  B = Bildschirm  C = CSV-Datei :"
  bool key_list = true;                // F7 in "von"/"bis" opens the file's list
};
// The dialog: the order from a menu when the list has two, then the range
// (and filter and output). False on ESC; `csv` when a CSV file was asked.
bool ask_list_range(const ListDefinition& list, ListSelection& s, const RangeQuestions& q, bool& csv);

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
