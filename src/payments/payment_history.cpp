// The payment history: one azahlung record per booking, keyed by invoice
// number and a running number, so that the lines of an invoice follow each
// other in the order they were booked.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "payments/payment_history_store.h"
#include "payments/payments.h"
#include "slots/azahlung.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace payments {

namespace {

using store::F_AZAHLUNG;
namespace Z = slots::azahlung;
// Widths of the two key parts. next_number cuts found keys at these positions, so they must match
// the field lengths behind the key.
constexpr int INVOICE_WIDTH = 6, NUMBER_WIDTH = 4;

// Untrimmed text keeps the full storage width, which the comparison with a padded invoice number
// in payment_history needs. Trimming takes trailing blanks and zero bytes off; a missing field
// gives an empty string.
std::string text_at(const uint8_t* record, int slot, bool trim) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AZAHLUNG, slot);
  if (!d) return "";
  int width = store::field_storage_size(d->type, d->length);
  std::string s(reinterpret_cast<const char*>(record + d->offset), size_t(width));
  if (trim)
    while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
  return s;
}

double number_at(const uint8_t* record, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(F_AZAHLUNG, slot);
  double v = 0;
  if (d) std::memcpy(&v, record + d->offset, sizeof v);
  return v;
}

// The running number the invoice's next line gets: one past its last.
int next_number(const char* invoice) {
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  // The highest four-digit number, so the search starts above the lines the invoice can have.
  const char* top = "9999";
  if (store::key_of_fields(F_AZAHLUNG, 1, {{Z::RECHNUNGSNR, invoice, INVOICE_WIDTH}, {Z::LAUFNR, top, NUMBER_WIDTH}},
                           key) <= 0)
    return -1;
  int key_no = store::key_number(F_AZAHLUNG, 1);
  uint8_t found[store::KEY_BUFFER_SIZE] = {};
  long pos = store::less_key(key_no, key, found);
  // Nothing below the search key, or a key of another invoice, means that this invoice has no line
  // yet and starts at 1.
  if (pos <= 0 || std::memcmp(found, key, INVOICE_WIDTH) != 0) return 1;
  // The extra zero byte ends the digits for atoi: a last line "0007" makes the next number 8.
  char digits[NUMBER_WIDTH + 1] = {};
  std::memcpy(digits, found + INVOICE_WIDTH, NUMBER_WIDTH);
  return std::atoi(digits) + 1;
}

}  // namespace

int add_history_line(const HistoryEntry& e) {
  int n = next_number(e.invoice);
  if (n < 0) return store::ERR_BAD_FILE;
  // 9998 is the last number given out. A line numbered 9999 would equal the search key in
  // next_number, which looks for a smaller one and would pass over it.
  if (n >= 9999) return store::ERR_DUPLICATE_KEY;  // the invoice's numbers are used up
  char number[NUMBER_WIDTH + 1];
  // The leading zeros keep the text order of the keys equal to the booking order; without them
  // "10" would sort before "9".
  std::snprintf(number, sizeof number, "%04d", n);
  // The line is built in the working record, so what an earlier record left there has to go first.
  store::clear_record(F_AZAHLUNG);
  // Exactly six characters are taken whatever they are, so `invoice` must point to at least that
  // many.
  store::set_text(F_AZAHLUNG, Z::RECHNUNGSNR, std::string(e.invoice, INVOICE_WIDTH));
  store::set_text(F_AZAHLUNG, Z::LAUFNR, number);
  store::set_text(F_AZAHLUNG, Z::ZAHLUNGSDATUM, e.payment_date);
  store::set_double(F_AZAHLUNG, Z::BETRAG, e.amount);
  store::set_double(F_AZAHLUNG, Z::SKONTO, e.cash_discount);
  store::set_text(F_AZAHLUNG, Z::ARBEITSPLATZ, e.workstation);
  store::set_text(F_AZAHLUNG, Z::BUCHUNGSDATUM, e.booked_on);
  store::set_text(F_AZAHLUNG, Z::UHRZEIT, e.booked_at);
  return store::add_record(F_AZAHLUNG, store::record_of(F_AZAHLUNG));
}

std::vector<PaymentLine> payment_history(const std::string& invoice) {
  std::vector<PaymentLine> out;
  std::string number = invoice;
  // Shorter numbers are filled with blanks and longer ones cut, so that the comparison in the loop
  // is one of equal widths.
  number.resize(INVOICE_WIDTH, ' ');
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  if (store::key_of_fields(F_AZAHLUNG, 1, {{Z::RECHNUNGSNR, number.data(), INVOICE_WIDTH}}, key) <= 0) return out;
  int key_no = store::key_number(F_AZAHLUNG, 1);
  uint8_t record[store::WORK_RECORD_SIZE] = {};
  // Any result other than 0 ends the loop, the end of the file as well as an error; the lines
  // collected so far are returned.
  for (int rc = store::read_greater_or_equal(key_no, key, record); rc == 0; rc = store::read_next(key_no, record)) {
    // The invoice leads the key, so the first line of another invoice ends the run.
    if (text_at(record, Z::RECHNUNGSNR, false) != number) break;
    PaymentLine l;
    l.number = text_at(record, Z::LAUFNR, true);
    l.payment_date = text_at(record, Z::ZAHLUNGSDATUM, false);
    l.amount = number_at(record, Z::BETRAG);
    l.cash_discount = number_at(record, Z::SKONTO);
    l.workstation = text_at(record, Z::ARBEITSPLATZ, true);
    l.booked_on = text_at(record, Z::BUCHUNGSDATUM, false);
    l.booked_at = text_at(record, Z::UHRZEIT, false);
    out.push_back(l);
  }
  return out;
}

}  // namespace payments
