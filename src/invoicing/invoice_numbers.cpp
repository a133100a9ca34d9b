/*
 * Gives an order its invoice number from the running counter and builds the printed and deposit
 * forms of numbers. The counter routine gets a callback that writes the number to the order
 * record, so the record as stored decides whether one is still needed. The header in memory is
 * filled only once a number stands.
 */
#include "invoicing/invoice_numbers.h"

#include <cstdio>
#include <cstring>

#include "invoicing/invoice_kinds.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace invoicing {

namespace A = slots::aufdat;

// A blank or a zero byte in the first place means no number; the cast keeps characters above 127
// from counting as negative.
bool has_invoice_number(const calc::OrderHeader& h) { return static_cast<unsigned char>(h.invoice_number[0]) > ' '; }

int give_invoice_number(calc::OrderHeader& h, const char* today) {
  if (has_invoice_number(h)) return 0;
  char number[8] = {};
  // A number that a receivable holds already (a counter set back by hand)
  // is passed over.
  store::NumberInUse in_use{store::F_AREBU, 1, slots::arebu::RECHNUNGSNR};
  auto store_on_order = [&](const char* taken) {
    store::LockScope lock(2);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    int rc = store::read_by_fields(store::F_AUFDAT, 1, {{A::AUFTRAGSNR, h.order_number, 6}}, rec);
    if (rc == store::ERR_NOT_FOUND) return ORDER_NOT_ON_FILE;
    if (rc != 0) return rc;
    auto at = [&](int slot) { return rec + store::field_descriptor(store::F_AUFDAT, slot)->offset; };
    // Looks at the record just read, since the header may have been loaded before another station
    // stored its number.
    if (at(A::RECHNUNGSNR)[0] > ' ') {
      // Another workstation numbered it meanwhile: that number stands.
      std::memcpy(h.invoice_number, at(A::RECHNUNGSNR), 6);
      std::memcpy(h.reference_date2, at(A::RECHNUNGSDATUM), 8);
      return -1;
    }
    std::memcpy(at(A::RECHNUNGSNR), taken, 6);
    std::memcpy(at(A::RECHNUNGSDATUM), today, 8);
    return store::rewrite_record(store::F_AUFDAT, rec);
  };
  // The callback's own results come back through rc: its -1 means the header already holds the
  // other station's number and date, so the copies at the end must be skipped.
  int rc = store::take_free_running_number(slots::aparams::RECHNUNGSNR, in_use, number, store_on_order);
  if (rc == -1) return 0;  // numbered elsewhere; nothing taken here
  if (rc == store::NUMBER_RANGE_EXHAUSTED || rc == store::NUMBER_COUNTER_DAMAGED) {
    ui::show_error_text(store::running_number_message(rc));
    return NUMBER_REFUSED;
  }
  if (rc != 0) return rc;
  std::memcpy(h.invoice_number, number, 6);
  std::memcpy(h.reference_date2, today, 8);
  return 0;
}

// "160001" with "05.03.24" gives "16/03/0001". The precisions bound each read, so the number needs
// no terminator.
std::string printed_invoice_number(const char* number6, const char* date8) {
  char out[16];
  std::snprintf(out, sizeof out, "%2.2s/%2.2s/%4.4s", number6, date8 + 3, number6 + 2);
  return out;
}

const char* number_month_date(int kind, const calc::OrderHeader& h, const char* print_date) {
  if (is_cancellation(kind) && static_cast<unsigned char>(h.reference_date2[0]) > ' ') return h.reference_date2;
  return print_date;
}

// 9 gives '9' and 10 gives 'K' (65 + 10), so 'A' to 'J' do not occur; a negative n counts as 0.
char deposit_count_character(int n) { return n <= 9 ? char('0' + (n < 0 ? 0 : n)) : char(65 + n); }

// Order "123456" with n = 0 gives "3456A0". The first two characters are dropped, so orders that
// differ only there share the same numbers.
void deposit_number(const char* order_number6, int n, char* out6) {
  std::memcpy(out6, order_number6 + 2, 4);
  out6[4] = 'A';
  out6[5] = deposit_count_character(n);
}

// The count character is not compared, and a match does not prove the order, as other orders can
// end in the same four characters.
bool deposit_number_of(const char* receivable_number6, const char* order_number6) {
  return std::memcmp(receivable_number6, order_number6 + 2, 4) == 0 && receivable_number6[4] == 'A';
}

}  // namespace invoicing
