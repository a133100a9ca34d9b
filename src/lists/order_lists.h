#pragma once
// Quotations (list 60) and orders in hand (list 61) from the order file.
#include "lists/list_engine.h"
#include "lists/report_run.h"

namespace lists {

constexpr int QUOTATION_LIST = 60, ORDER_LIST = 61;

// Kilobytes a stored document takes: the header and its line records.
long storage_kilobytes(long line_records);
// Months of work in hand: sum / monthly turnover, 0 when either is too
// small to mean anything (no division by a turnover of 0).
double months_of_work(double sum, double monthly_turnover);

// Prints the list over aufdat; `monthly_turnover` is the company's. True
// when the user ended the output early.
bool print_order_list(ReportRun& run, int type, double monthly_turnover);

// The same rows as CSV into `path`; false with `error` when the file could
// not be written.
bool write_order_list_csv(int type, const ReportSelection& sel, const std::string& path, std::string& error,
                          long* rows = nullptr);

}  // namespace lists
