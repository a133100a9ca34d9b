// The one transaction that records a printed document.
#include "invoicing/invoice_recording.h"

#include <cstring>

#include "invoicing/invoice_kinds.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "tools/working_record.h"

namespace invoicing {

namespace A = slots::aufdat;
using store::F_AUFDAT;

namespace {

DocumentTotals negated(const DocumentTotals& t) {
  return {-t.net_before_discount, -t.discount_amount, -t.net_after_discount, -t.vat_amount,
          -t.cash_discount_amount, -t.deposit_paid};
}

// The order's fields an invoice print stores (its invoice data).
void store_invoice_fields(const calc::OrderHeader& h, const DocumentTotals& t) {
  store::set_double(F_AUFDAT, A::AKONTO_SUMME, t.deposit_paid);
  store::set_float(F_AUFDAT, A::SKONTO_PROZENT, float(h.cash_discount_percent));
  store::set_int16(F_AUFDAT, A::SKONTO_TAGE, h.cash_discount_days);
  store::set_float(F_AUFDAT, A::RABATT_PROZENT, float(h.discount_percent));
  store::set_text(F_AUFDAT, A::RECHNUNGSDATUM, std::string_view(h.reference_date2, 8));
  store::set_text(F_AUFDAT, A::RECHNUNGSNR, std::string_view(h.invoice_number, 6));
}

int record_in_batch(const calc::OrderHeader& h, const PrintedDocument& printed, const char* print_date,
                    const char* today, RecordingNotes& notes, int& refused) {
  const int kind = printed.kind;
  if (records_invoice(kind) && static_cast<unsigned char>(h.invoice_number[0]) <= ' ') return NO_INVOICE_NUMBER;
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, h.order_number, 6}}, store::record_of(F_AUFDAT));
  if (rc == store::ERR_NOT_FOUND) return RECORD_ORDER_MISSING;
  if (rc != 0) return rc;
  // The status as stored now decides, not the one the screen read.
  const char before = char(store::field_ptr(F_AUFDAT, A::STATUS)[0]);
  if ((refused = refusal(kind, before)) != 0) return RECORDING_REFUSED;
  // A credit note gives back: it is on the books negative throughout,
  // whatever sign its printout shows.
  DocumentTotals totals = printed.totals;
  double sign = 1;
  if (kind == KIND_CREDIT_NOTE && totals.net_after_discount > -0.009) {
    totals = negated(totals);
    sign = -1;
  }
  const char after = status_after(kind, before);
  store::field_ptr(F_AUFDAT, A::STATUS)[0] = uint8_t(after);
  if (records_invoice(kind) && !is_cancellation(kind)) store_invoice_fields(h, totals);
  if ((rc = store::rewrite_record(F_AUFDAT, store::record_of(F_AUFDAT))) != 0) return rc;
  if (records_invoice(kind) && (rc = record_invoice(h, kind, totals, print_date, today)) != 0) return rc;
  if (books_stock(kind, before) && (rc = book_stock(h, printed.stock, sign, notes)) != 0) return rc;
  return 0;
}

}  // namespace

int record_printed_document(const calc::OrderHeader& h, const PrintedDocument& printed, const char* print_date,
                            const char* today, RecordingNotes& notes, int* refused) {
  tools::KeepWorkingRecord keep(F_AUFDAT);
  int why = 0;
  if (refused) *refused = 0;
  store::LockScope lock(2);
  if (int rc = store::begin_batch()) return rc;
  RecordingNotes noted;
  if (int rc = record_in_batch(h, printed, print_date, today, noted, why)) {
    (void)store::cancel_batch();  // nothing of it stays; the result tells why
    if (refused) *refused = why;
    return rc;
  }
  if (int rc = store::end_batch()) return rc;
  (void)store::flush_disk_buffers();  // committed; a failing checkpoint is told by the next write
  notes = std::move(noted);
  return 0;
}

}  // namespace invoicing
