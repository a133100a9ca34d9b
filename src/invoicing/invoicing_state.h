#pragma once
// The invoice run's process-wide state: what the print screen offers
// again, and the day's date while a document is printed under its
// invoice date.
#include <string>

#include "invoicing/invoice_recording.h"

namespace invoicing {

struct InvoicingState {
  char last_order_number[6] = {' ', ' ', ' ', ' ', ' ', ' '};  // offered again on the print screen
  std::string today;       // the day's date of the print under way
  RecordingNotes notes;    // of the last recording
  int last_recording = 0;  // its result
  int date_scopes = 0;     // PrintDateScopes open
};
InvoicingState& invoicing_state();
void reset_invoicing_state();

// The print date of the engine is the document's invoice date for the
// invoice kinds while it lives; the day's date comes back afterwards, also
// when the print was cancelled. Whoever prints an invoice kind opens one
// around print_document; without it the print keeps the day's date.
class PrintDateScope {
 public:
  explicit PrintDateScope(const char* today);
  ~PrintDateScope();
  PrintDateScope(const PrintDateScope&) = delete;
  PrintDateScope& operator=(const PrintDateScope&) = delete;

 private:
  std::string saved_;
  std::string saved_today_;
};

// Puts the invoice run into the document printer: the invoice number and
// print date before an invoice kind is printed, the recording after its
// output succeeded.
void install_print_hooks();

}  // namespace invoicing
