#pragma once
// The lists of the receivables file: open items (list 40) and the booking
// journal of outgoing invoices (list 41).
#include "lists/report_run.h"

namespace lists {

// Both walk arebu over the run's range. They return true when the user
// ended the output early (the closing lines are then left out).
bool print_open_items(ReportRun& run);
// The journal always goes to paper: 48 rows a page in a box of 137
// columns, carried over from page to page. `company` is the company name.
bool print_booking_journal(ReportRun& run, const std::string& company);

}  // namespace lists
