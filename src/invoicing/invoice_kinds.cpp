#include "invoicing/invoice_kinds.h"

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

}  // namespace invoicing
