#include "invoicing/deposit_requests.h"

#include <cstring>

#include "invoicing/invoice_kinds.h"
#include "invoicing/invoice_numbers.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "tools/working_record.h"

namespace invoicing {

namespace A = slots::aufdat;
namespace R = slots::arebu;
using store::F_AREBU;
using store::F_AUFDAT;

constexpr int DEPOSIT_NUMBERS = 100;  // the count characters of one order's form

int16_t next_deposit_count(int16_t count) { return count > 99 || count < -99 ? 1 : int16_t(count + 1); }

double sum_deposits(const char* order_number6) {
  char prefix[6];
  deposit_number(order_number6, 0, prefix);  // characters 3 to 6 and the 'A' are its first five
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  if (store::key_of_fields(F_AREBU, 1, {{R::RECHNUNGSNR, prefix, 5}}, key) <= 0) return 0;
  const int key_no = store::key_number(F_AREBU, 1);
  const int number_at = store::field_descriptor(F_AREBU, R::RECHNUNGSNR)->offset;
  const int order_at = store::field_descriptor(F_AREBU, R::AUFTRAGSNR)->offset;
  const int paid_at = store::field_descriptor(F_AREBU, R::BEZAHLT)->offset;
  uint8_t rec[store::WORK_RECORD_SIZE];
  double sum = 0;
  for (int rc = store::read_greater_or_equal(key_no, key, rec); rc == 0 && std::memcmp(rec + number_at, prefix, 5) == 0;
       rc = store::read_next(key_no, rec)) {
    // Entries of another order with the same four characters are not this
    // order's; entries written before the order number was kept with them
    // (blank) count as they always did.
    const uint8_t* order = rec + order_at;
    if (order[0] > ' ' && std::memcmp(order, order_number6, 6) != 0) continue;
    double paid;
    std::memcpy(&paid, rec + paid_at, sizeof paid);
    sum += paid;
  }
  return sum;
}

namespace {

// The first number of the order's form from the n-th on that no
// receivable holds.
int free_deposit_number(const char* order_number6, int n, char* out6) {
  uint8_t rec[store::WORK_RECORD_SIZE];
  for (int i = 0; i < DEPOSIT_NUMBERS; ++i) {
    deposit_number(order_number6, (n + i) % DEPOSIT_NUMBERS, out6);
    int rc = store::read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, out6, 6}}, rec);
    if (rc == store::ERR_NOT_FOUND) return 0;
    if (rc != 0) return rc;
  }
  return NO_DEPOSIT_NUMBER;
}

int record_in_batch(const calc::OrderHeader& h, const DepositRequest& r, const char* print_date, const char* today,
                    char* number6) {
  int start = r.count - 1;
  if (start < 0) start = 0;
  if (int rc = free_deposit_number(h.order_number, start, number6)) return rc;
  calc::OrderHeader as_deposit = h;
  std::memcpy(as_deposit.invoice_number, number6, 6);
  if (int rc = record_invoice(as_deposit, KIND_DEPOSIT, r.totals, print_date, today)) return rc;
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, h.order_number, 6}}, store::record_of(F_AUFDAT));
  if (rc == store::ERR_NOT_FOUND) return RECORD_ORDER_MISSING;
  if (rc != 0) return rc;
  store::set_int16(F_AUFDAT, A::AKONTO_ANZAHL, r.count);
  store::set_double(F_AUFDAT, A::TEILRECHNUNG, r.partial_invoice_sum);
  store::set_double(F_AUFDAT, A::AKONTO_SUMME, r.totals.deposit_paid);
  store::set_float(F_AUFDAT, A::PARAMETER4, float(r.security_percent));
  store::set_double(F_AUFDAT, A::PROZENT47, r.gross_total);
  return store::rewrite_record(F_AUFDAT, store::record_of(F_AUFDAT));
}

}  // namespace

int record_deposit_request(const calc::OrderHeader& h, const DepositRequest& r, const char* print_date,
                           const char* today, char* number6) {
  tools::KeepWorkingRecord keep(F_AUFDAT);
  store::LockScope lock(2);
  if (int rc = store::begin_batch()) return rc;
  if (int rc = record_in_batch(h, r, print_date, today, number6)) {
    (void)store::cancel_batch();  // nothing of it stays; the result tells why
    return rc;
  }
  if (int rc = store::end_batch()) return rc;
  (void)store::flush_disk_buffers();  // committed; a failing checkpoint is told by the next write
  return 0;
}

}  // namespace invoicing
