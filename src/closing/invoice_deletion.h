#pragma once
// The year closing's deletion of old invoices: the receivables dated
// before a cut-off (only the paid ones on request), each written first to
// the archive in the company directory and then deleted together with its
// document and everything stored under the document's number, one invoice
// per store transaction. A cut-off inside the legal retention period is
// refused.
#include <functional>
#include <string>
#include <vector>

namespace closing {

inline constexpr const char* ARCHIVE_DIRECTORY = "ARCHIV";

// Years invoices are kept (company parameter; 10 when not set, at least
// 8 as the tax law asks).
int retention_years();
// True when `cut_off` ("tt.mm.jj") lies at least the retention period
// before `today`.
bool cut_off_allowed(const char* cut_off, const char* today, int years);

// The document an invoice belongs to: its order number, or for a
// stand-alone invoice (no order number) the invoice number with "R" first
// (312345 → R12345).
std::string document_of_invoice(const std::string& order_number, const std::string& invoice_number);

// The invoice numbers to delete, collected before anything is deleted.
std::vector<std::string> invoices_before(const char* cut_off, bool paid_only);

struct DeletionResult {
  long deleted = 0;
  long documents = 0;                // documents deleted with them
  std::vector<std::string> failed;   // invoices left (archive or store error)
};
// Archives and deletes them; `progress` gets each customer name (CP437).
// A stand-alone "R" document goes only when its invoice number is the
// receivable's.
DeletionResult delete_invoices(const std::vector<std::string>& invoices,
                               const std::function<void(const std::string&)>& progress = {});

// The archive text of the invoice in arebu's working record and of its
// document (UTF-8): the receivable's figures, the address and the
// positions as stored.
std::string archive_text(const std::string& document);

}  // namespace closing
