#pragma once
// The electronic invoice in the print of an invoice: the check of the
// data the customer's format needs before anything is numbered or
// printed, the legal lines of the totals block, and the e-invoice written
// after the printout was recorded: the XRechnung beside the PDF, or the
// PDF itself made the ZUGFeRD invoice.
#include <string>

#include "einvoice/from_document.h"

namespace einvoice {

struct EinvoiceState {
  std::string last_written;  // the file the last e-invoice went to
  std::string last_error;    // why the last one failed ("" when it did not)
};
EinvoiceState& einvoice_state();
void reset_einvoice_state();

void install_print_hooks();

// Writes the e-invoice of a printed document in `format`: `pdf_path` is
// the PDF of the printout ("" when it went elsewhere). The XML goes beside
// it (or into `directory` under the invoice's number); a ZUGFeRD replaces
// the PDF by the PDF/A-3 with the XML inside. Each file is written under
// a temporary name and renamed, so a failure leaves nothing half-written.
// 0, or -1 with einvoice_state().last_error set.
int write_einvoice(const Invoice& invoice, Format format, const std::string& pdf_path, const std::string& directory);

// A number as a file name may carry it: letters, digits, '-' and '_'.
std::string safe_file_part(const std::string& text);

}  // namespace einvoice
