// One payment booking as one store transaction: the receivable and its
// history line together or not at all. Payments do not change a
// customer's figures (the turnovers grow with the invoices), so nothing
// else is written.
#include <cstring>
#include <vector>

#include "calc/money.h"
#include "payments/payment_figures.h"
#include "payments/payment_history_store.h"
#include "payments/payments.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace payments {

namespace {

using store::F_AREBU;
namespace R = slots::arebu;

// The user entered these fields just now: where another workstation
// changed one too since the invoice was read, the entry's value is stored.
bool entered_fields_win(int, const std::vector<int>&, const uint8_t*) { return true; }

void copy_field(int slot, uint8_t* to, const uint8_t* from) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AREBU, slot);
  if (!d) return;
  std::memcpy(to + d->offset, from + d->offset, size_t(store::field_storage_size(d->type, d->length)));
}

struct Restore {
  uint8_t work[store::WORK_RECORD_SIZE];
  uint8_t before[store::WORK_RECORD_SIZE];
  bool armed = true;
  Restore() {
    std::memcpy(work, store::record_of(F_AREBU), sizeof work);
    std::memcpy(before, store::before_image(F_AREBU), sizeof before);
  }
  ~Restore() {
    if (!armed) return;
    std::memcpy(store::record_of(F_AREBU), work, sizeof work);
    std::memcpy(store::before_image(F_AREBU), before, sizeof before);
  }
};

}  // namespace

int book_payment(const PaymentDates& dates) {
  uint8_t* work = store::record_of(F_AREBU);
  uint8_t* before = store::before_image(F_AREBU);
  Restore restore;
  const ReceivableFigures loaded = figures_of(before), entered = figures_of(work);
  const double paid_change = calc::round_cents(entered.paid - loaded.paid);
  const double discount_change = calc::round_cents(entered.cash_discount - loaded.cash_discount);

  // The receivable stays locked from this read until the transaction is
  // committed, so another workstation books on what this one stored.
  store::LockScope lock(2);
  if (int rc = store::begin_batch()) return rc;
  uint8_t on_file[store::WORK_RECORD_SIZE];
  std::memcpy(on_file, work, sizeof on_file);
  int rc = store::read_by_primary_key(F_AREBU, work, on_file);
  if (rc == 0) {
    put_figures(work, merged_figures(figures_of(on_file), loaded, entered));
    // The amounts are this entry's changes on top of the record on file:
    // for the merge they count as changed here only.
    ReceivableFigures base = figures_of(on_file);
    put_figures(before, base);
    if (calc::amount_present(paid_change)) store::set_text(F_AREBU, R::ZAHLUNGSDATUM, dates.payment_date);
    else copy_field(R::ZAHLUNGSDATUM, work, before);
    store::SaveRules rules;
    rules.overwrite_fields = entered_fields_win;
    rc = store::save_working_record(F_AREBU, rules);
  }
  if (rc == 0 && payments_state().between_writes) payments_state().between_writes();
  if (rc == 0 && (calc::amount_present(paid_change) || calc::amount_present(discount_change))) {
    HistoryEntry h;
    std::string invoice = store::get_text(F_AREBU, R::RECHNUNGSNR);
    h.invoice = invoice.c_str();
    h.payment_date = calc::amount_present(paid_change) ? dates.payment_date : dates.today;
    h.amount = paid_change;
    h.cash_discount = discount_change;
    h.workstation = workstation_name();
    h.booked_on = dates.today;
    h.booked_at = dates.time;
    rc = add_history_line(h);
  }
  if (rc != 0) {
    (void)store::cancel_batch();  // the error to report is the one that stopped the booking
    return rc;
  }
  rc = store::end_batch();
  if (rc != 0) return rc;
  restore.armed = false;
  return 0;
}

}  // namespace payments
