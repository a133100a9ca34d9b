#pragma once
// The selection dialog and the output of the order and receivables lists
// (40 open items, 41 booking journal, 60 quotations, 61 orders in hand).
#include "lists/report_run.h"

namespace lists {

// True for the list types this module runs.
bool is_order_or_receivable_list(int type);
// Asks order, range, month and year (40, 41) and output; false on ESC.
bool ask_report_selection(int type, ReportSelection& sel);
// The whole run from the menu: dialog, list to printer or screen.
// `today` is the program's date of today ("tt.mm.jj").
void run_order_or_receivable_list(int type, const char* today);

}  // namespace lists
