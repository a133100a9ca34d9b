#pragma once
// The printed measurement sheet of one run: its header on every page,
// each position's line before its first row and its sum after the last,
// and where it goes at the end (the printer, or the spool file aufmass.dru
// that "Aufmass(e) drucken" prints later).
#include <string>

#include "calc/order_document.h"
#include "measurement/measurement_rows.h"

namespace measurement {

constexpr int SHEET_PAGE_LINES = 55;  // body lines of a page (documents without a form)

struct SheetHead {
  int number = 1;        // the measurement number, printed "%02d"
  std::string date;      // "tt.mm.jj"
  char order_number[6] = {' ', ' ', ' ', ' ', ' ', ' '};
  std::string name;      // the customer's name
  std::string builder;   // the site's name ("Bauherr")
};

struct Sheet {
  SheetHead head;
  int decimals = 2;
  std::string text;  // CP437, '\n' line ends
  int page = 0;      // 0 until the first row
  int line_no = 0;
  // The position whose rows are being printed.
  bool position_open = false;
  std::string position, description, unit;
  double position_sum = 0;
};

// Adds a computed row of `line` (its position line first when the
// position starts here; the sheet header first on a new page).
void sheet_row(Sheet& s, const calc::OrderLine& line, const MeasurementRow& row);
// The sum line of the open position, if any.
void sheet_end_position(Sheet& s);
bool sheet_empty(const Sheet& s);

// Ends the sheet and sends it: to the printer (true) or appended to the
// spool file. 0 when it went, -1 when the printer or the file did not
// take it (the sheet is then kept). An empty sheet goes nowhere.
int close_sheet(Sheet& s, bool print_directly, const char* spool_path);

}  // namespace measurement
