#pragma once
// The booking file for the accounting package: "EXPORT.DIF" in the company
// directory, one fixed line of 121 bytes and CR LF per invoice, appended
// run after run; beside it, on request, a DATEV booking batch of the same
// invoices. The invoice is the working record of arebu.
#include <string>
#include <vector>

#include "lists/report_run.h"

namespace receivables {

inline constexpr const char* BOOKING_FILE = "EXPORT.DIF";
constexpr int BOOKING_LINE_LENGTH = 121;  // without CR LF

// The accounts and code the line carries (company parameters).
struct BookingAccounts {
  std::string debtor = "     ", ledger = "     ", code = " ";
};
BookingAccounts booking_accounts();

// The line of the invoice with CR LF, or false when an amount does not fit
// its 11 characters (10^8 and above): such a line would break the fixed
// format and the package would misread every field after it.
bool booking_line(const BookingAccounts& accounts, std::string& line);

// Which invoices a run writes and where.
struct BookingExport {
  bool khk = true;             // EXPORT.DIF
  bool datev = false;          // the DATEV batch
  bool skip_exported = false;  // invoices marked exported by an earlier run are left out
  std::string today = "        ";
  std::string created = "";    // DATEV: the time stamp of the batch (YYYYMMDDHHMMSSmmm)
};

struct BookingResult {
  long written = 0;
  long skipped_exported = 0;
  std::vector<std::string> refused;  // invoice numbers whose amounts do not fit
  std::string datev_file;            // the name of the DATEV batch written, "" for none
  bool stopped = false;
  bool failed = false;               // a file could not be written (message in `error`)
  std::string error;
};

// Writes the invoices of the selection's range (and month) and marks the
// written ones exported, in one transaction after the files were written.
// `stop` is asked after each invoice.
BookingResult export_bookings(const lists::ReportSelection& sel, const BookingExport& how,
                              const std::function<bool()>& stop = {});

// The months exported before ("2026-03"), from the database's note.
std::vector<std::string> exported_months();
std::string month_key(const lists::MonthFilter& month);

// The menu item: selection, the warning for a month exported before, the
// run with its window, the report.
void booking_file_menu();

}  // namespace receivables
