#pragma once
// The selection dialog and the output of the order and receivables lists
// (40 open items, 41 booking journal, 60 quotations, 61 orders in hand).
#include <string>

#include "lists/report_run.h"

namespace lists {

// True for the list types this module runs.
bool is_order_or_receivable_list(int type);
// The year of the last month `month2` ("01".."12") up to today: this
// year's, or last year's for a month still to come.
int last_year_of_month(const char* month2, const std::string& today, int this_year);
// Asks order, range, month and year (40, 41, 42) and output (42: whether
// invoices exported before are left out, and the format); false on ESC.
bool ask_report_selection(int type, ReportSelection& sel);
// The whole run from the menu: dialog, list to printer or screen.
// `today` is the program's date of today ("tt.mm.jj").
void run_order_or_receivable_list(int type, const char* today);

}  // namespace lists
