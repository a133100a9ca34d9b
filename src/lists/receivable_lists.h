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

// The same entries as CSV into `path` (one row per entry, named columns);
// false with `error` when the file could not be written.
bool write_open_items_csv(const ReportSelection& sel, const std::string& path, std::string& error, long* rows = nullptr);
bool write_journal_csv(const ReportSelection& sel, const std::string& path, std::string& error, long* rows = nullptr);

}  // namespace lists
