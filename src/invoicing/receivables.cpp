// The receivable entry of an invoice and the customer's sums.
#include <cstring>

#include "calc/money.h"
#include "invoicing/invoice_kinds.h"
#include "invoicing/invoice_recording.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "tools/working_record.h"

namespace invoicing {

namespace R = slots::arebu;
using store::F_AKUNDEN;
using store::F_AREBU;

double gross_amount(const DocumentTotals& t) { return calc::round_cents(t.net_after_discount + t.vat_amount); }
// Starts from the rounded gross: 1000.00 net and 190.00 VAT less 300.00 deposits and 23.80 cash
// discount leave 866.20.
double payable_amount(const DocumentTotals& t) {
  return calc::round_cents(gross_amount(t) - t.deposit_paid - t.cash_discount_amount);
}

namespace {

// Adds `amount` to the month's and the year's turnover of the customer;
// a customer not on file is left alone.
int add_to_customer(const char* customer5, double amount) {
  // A reprint with unchanged figures comes here with a difference of 0 and does not touch the
  // customer record.
  if (calc::amount_is_zero(amount)) return 0;
  tools::KeepWorkingRecord keep(F_AKUNDEN);
  // Taken before the read, so that reading, adding and rewriting happen under one lock and no
  // other booking falls between them.
  store::LockScope lock(2);
  int rc = store::read_by_fields(F_AKUNDEN, 1, {{slots::akunden::NUMMER, customer5, 5}}, store::record_of(F_AKUNDEN));
  if (rc == store::ERR_NOT_FOUND) return 0;
  if (rc != 0) return rc;
  for (int slot : {slots::akunden::UMSATZ_MONAT, slots::akunden::UMSATZ_JAHR})
    store::set_double(F_AKUNDEN, slot, calc::round_cents(store::get_double(F_AKUNDEN, slot) + amount));
  return store::rewrite_record(F_AKUNDEN, store::record_of(F_AKUNDEN));
}

}  // namespace

double amount_paid(const char* invoice_number6) {
  // A buffer of its own keeps this lookup out of the working record. The value is copied out with
  // memcpy because its offset need not be aligned for a double.
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  if (store::read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, invoice_number6, 6}}, rec) != 0) return 0;
  double paid = 0;
  std::memcpy(&paid, rec + store::field_descriptor(F_AREBU, R::BEZAHLT)->offset, sizeof paid);
  return paid;
}

int record_invoice(const calc::OrderHeader& h, int kind, const DocumentTotals& t, const char* print_date,
                   const char* today) {
  tools::KeepWorkingRecord keep(F_AREBU);
  store::LockScope lock(2);
  uint8_t* rec = store::record_of(F_AREBU);
  // Read beside the working record first; `rec` is filled from it only when the entry exists and
  // is cleared otherwise.
  uint8_t stored[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_by_fields(F_AREBU, 1, {{R::RECHNUNGSNR, h.invoice_number, 6}}, stored);
  const bool exists = rc == 0;
  if (rc != 0 && rc != store::ERR_NOT_FOUND) return rc;
  char former_customer[5];
  double former_net = 0, paid = 0;
  if (exists) {
    // Former customer, net and payments must be taken before the fields below are overwritten. The
    // copy also carries over what a reprint does not set, such as the settled mark and the dunning
    // level. With 866.20 due and 200.00 paid, 666.20 stays open.
    std::memcpy(rec, stored, store::WORK_RECORD_SIZE);
    std::memcpy(former_customer, store::field_ptr(F_AREBU, R::KUNDENNR), 5);
    former_net = store::get_double(F_AREBU, R::NETTO_RABATT);
    paid = store::get_double(F_AREBU, R::BEZAHLT);
  }

  if (is_cancellation(kind)) {
    // What the invoice added to its customer goes again; without an entry
    // the cancellation's own (negative) net serves.
    if (!exists) return add_to_customer(h.customer_number, t.net_after_discount);
    // delete_record is given no number; it relies on the entry read above.
    if ((rc = store::delete_record(F_AREBU)) != 0) return rc;
    // Booked to the customer in the entry, since the header may name another by now. An entry with
    // 1000.00 net takes 1000.00 off again.
    return add_to_customer(former_customer, -former_net);
  }

  if (!exists) store::clear_record(F_AREBU);
  // Entries of the remaining kinds carry a blank order number.
  const bool from_order = kind == KIND_INVOICE || kind == KIND_DELIVERY_INVOICE || kind == KIND_DEPOSIT;
  store::set_text(F_AREBU, R::RECHNUNGSNR, std::string_view(h.invoice_number, 6));
  store::set_text(F_AREBU, R::AUFTRAGSNR, from_order ? std::string_view(h.order_number, 6) : "      ");
  store::set_text(F_AREBU, R::KUNDENNR, std::string_view(h.customer_number, 5));
  store::set_text(F_AREBU, R::KUNDENNAME, std::string_view(h.address_lines[0], 40));
  store::set_text(F_AREBU, R::RECHNUNGSDATUM, std::string_view(print_date, 8));
  store::set_double(F_AREBU, R::NETTO, calc::round_cents(t.net_before_discount));
  store::set_double(F_AREBU, R::RABATT, calc::round_cents(t.discount_amount));
  store::set_double(F_AREBU, R::NETTO_RABATT, calc::round_cents(t.net_after_discount));
  store::set_double(F_AREBU, R::MWST, calc::round_cents(t.vat_amount));
  store::set_double(F_AREBU, R::RECHNUNGSBETRAG, gross_amount(t));
  store::set_double(F_AREBU, R::SKONTO, calc::round_cents(t.cash_discount_amount));
  store::set_double(F_AREBU, R::AKONTO, calc::round_cents(t.deposit_paid));
  store::set_double(F_AREBU, R::ZAHLBETRAG, payable_amount(t));
  // Printed again: what was paid stays paid.
  store::set_double(F_AREBU, R::OFFEN, calc::round_cents(payable_amount(t) - paid));
  store::set_text(F_AREBU, R::STATUSDATUM, std::string_view(today, 8));
  // Start values for a new entry only; setting them on a reprint would wipe payments and dunning.
  if (!exists) {
    store::set_double(F_AREBU, R::BEZAHLT, 0);
    store::set_text(F_AREBU, R::ERLEDIGT, "N");
    store::set_text(F_AREBU, R::MAHNSTUFE, "0");
  }
  // A deposit's first entry gets 'K'; a zero letter leaves the stored one standing.
  if (char letter = kind == KIND_DEPOSIT && !exists ? 'K' : receivable_kind_letter(kind))
    store::set_text(F_AREBU, R::RECHNUNGSART, std::string_view(&letter, 1));
  rc = exists ? store::rewrite_record(F_AREBU, rec) : store::add_record(F_AREBU, rec);
  if (rc != 0 || kind == KIND_DEPOSIT) return rc;  // a deposit is turnover only with the final invoice

  // The customer changed between two prints: with 1000.00 before and 1200.00 now, the former one
  // loses 1000.00 and the new one gains 1200.00.
  if (exists && std::memcmp(former_customer, h.customer_number, 5) != 0) {
    if ((rc = add_to_customer(former_customer, -former_net)) != 0) return rc;
    return add_to_customer(h.customer_number, t.net_after_discount);
  }
  // For a new entry former_net is 0 and the full net is added; a reprint at 1200.00 after 1000.00
  // adds only 200.00.
  return add_to_customer(h.customer_number, t.net_after_discount - former_net);
}

}  // namespace invoicing
