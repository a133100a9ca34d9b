/*
 * Answers, from a document kind and the order's status letter, what a print may do and what it
 * leaves behind. The functions keep no state and touch no record; the caller passes in the status.
 * When a print is recorded, refusal is asked first, then status_after gives the new letter, while
 * books_stock still needs the letter from before the print.
 */
#include "invoicing/invoice_kinds.h"

#include "platform/cp437.h"

namespace invoicing {

bool is_cancellation(int kind) { return kind == KIND_CANCELLATION || kind == KIND_SILENT_CANCELLATION; }

bool records_invoice(int kind) {
  switch (kind) {
    case KIND_INVOICE: case KIND_REPAIR: case KIND_CANCELLATION: case KIND_DELIVERY_INVOICE:
    case KIND_MAINTENANCE: case KIND_CREDIT_NOTE: case KIND_SILENT_CANCELLATION:
    case KIND_MAINTENANCE_INVOICE: case KIND_LUMP_SUM_DEPOSIT:
      return true;
    default: return false;
  }
}

bool takes_invoice_number(int kind) {
  return kind == KIND_INVOICE || kind == KIND_DELIVERY_INVOICE || kind == KIND_CREDIT_NOTE;
}

// Narrower than records_invoice: the cancellations and KIND_MAINTENANCE record a receivable but
// are not printed under the invoice date.
bool prints_under_invoice_date(int kind) {
  switch (kind) {
    case KIND_INVOICE: case KIND_REPAIR: case KIND_DELIVERY_INVOICE: case KIND_CREDIT_NOTE:
    case KIND_MAINTENANCE_INVOICE: case KIND_LUMP_SUM_DEPOSIT:
      return true;
    default: return false;
  }
}

bool asks_invoice_number(int kind) {
  return kind == KIND_REPAIR || kind == KIND_CANCELLATION || kind == KIND_MAINTENANCE ||
         kind == KIND_DELETE_INVOICES;
}

// A cancellation keeps apart what it cancelled: 'T' becomes 'U', while 'R', 'L' and 'G' all become
// 'S'.
char status_after(int kind, char before) {
  switch (kind) {
    case KIND_QUOTATION: return 'A';
    case KIND_CONFIRMATION: return 'B';
    case KIND_BLANK_FORM: return 'C';
    case KIND_INVOICE: return 'R';
    case KIND_DELIVERY_INVOICE: return 'L';
    case KIND_CREDIT_NOTE: return 'G';
    case KIND_REPAIR: case KIND_MAINTENANCE_INVOICE: case KIND_LUMP_SUM_DEPOSIT: return 'T';
    case KIND_CANCELLATION: case KIND_SILENT_CANCELLATION: return before == 'T' ? 'U' : 'S';
    default: return before;
  }
}

bool invoiced_status(char s) { return s == 'R' || s == 'L' || s == 'T' || s == 'G'; }
bool cancelled_status(char s) { return s == 'S' || s == 'U'; }

// Cancellations get 0 although they record a receivable, so a caller must test for 0 before
// storing the letter.
char receivable_kind_letter(int kind) {
  switch (kind) {
    case KIND_INVOICE: return 'A';
    case KIND_REPAIR: return 'R';
    case KIND_DELIVERY_INVOICE: return 'L';
    case KIND_MAINTENANCE: case KIND_MAINTENANCE_INVOICE: return 'W';
    case KIND_CREDIT_NOTE: return 'G';
    case KIND_LUMP_SUM_DEPOSIT: return 'K';
    default: return 0;
  }
}

// Expects the status from before the print; with the new letter a first invoice would look like a
// reprint. For example, KIND_INVOICE on 'B' books and leaves 'R', a second print finds 'R' and
// books nothing, a cancellation on 'R' books and leaves 'S', and an invoice printed on 'S' books
// again.
bool books_stock(int kind, char before) {
  switch (kind) {
    case KIND_INVOICE: case KIND_REPAIR: case KIND_DELIVERY_INVOICE: case KIND_MAINTENANCE_INVOICE:
    case KIND_LUMP_SUM_DEPOSIT:
      return before != 'R' && before != 'L' && before != 'T';
    case KIND_CREDIT_NOTE: return before != 'G' && !cancelled_status(before);
    case KIND_CANCELLATION: case KIND_SILENT_CANCELLATION: return before == 'R' || before == 'L' || before == 'T';
    default: return false;
  }
}

// The cancelled test has to come first: 'S' and 'U' are not invoiced letters either, so the other
// order would report a cancelled invoice as never printed. A credit note on 'G' passes, being a
// reprint.
int refusal(int kind, char before) {
  if (is_cancellation(kind)) {
    if (cancelled_status(before)) return REFUSED_ALREADY_CANCELLED;
    if (!invoiced_status(before)) return REFUSED_NOT_INVOICED;
    return 0;
  }
  if (kind == KIND_CREDIT_NOTE && (before == 'R' || before == 'L' || before == 'T')) return REFUSED_INVOICE_ON_BOOKS;
  if ((kind == KIND_INVOICE || kind == KIND_DELIVERY_INVOICE) && before == 'G') return REFUSED_CREDIT_NOTE_ON_BOOKS;
  return 0;
}

// An unknown code, 0 included, gives an empty text and not a null pointer.
const char* refusal_text(int refused) {
  switch (refused) {
    case REFUSED_ALREADY_CANCELLED: return "Rechnung ist bereits storniert !";
    case REFUSED_NOT_INVOICED: return "Rechnung wurde noch nicht gedruckt !";
    case REFUSED_INVOICE_ON_BOOKS: return "Auftrag ist als Rechnung gebucht: erst stornieren !";
    case REFUSED_CREDIT_NOTE_ON_BOOKS: return "Auftrag ist als Gutschrift gebucht !";
    default: return "";
  }
}

}  // namespace invoicing
