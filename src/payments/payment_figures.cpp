// The receivable's amounts and the rules that tie them together.
#include "payments/payment_figures.h"

#include <cstring>

#include "calc/money.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace payments {

namespace {

namespace R = slots::arebu;

// Gives 0 when the dictionary has no such field. The value is copied bytewise because a record
// offset need not be aligned for a double.
double number_at(const uint8_t* record, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AREBU, slot);
  double v = 0;
  if (d) std::memcpy(&v, record + d->offset, sizeof v);
  return v;
}

void put_number(uint8_t* record, int slot, double v) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AREBU, slot);
  if (d) std::memcpy(record + d->offset, &v, sizeof v);
}

// The amount due is rounded before the open amount is taken from it, so the two stored amounts
// differ by exactly what was paid. Total 1000.00, deposits 200.00 and cash discount 30.00 give
// 770.00 due; with 500.00 paid, 270.00 stays open.
ReceivableFigures derived(ReceivableFigures f) {
  f.due = calc::round_cents(f.total - f.deposits - f.cash_discount);
  f.open = calc::round_cents(f.due - f.paid);
  return f;
}

}  // namespace

ReceivableFigures figures_of(const uint8_t* receivable) {
  ReceivableFigures f;
  f.total = number_at(receivable, R::RECHNUNGSBETRAG);
  f.cash_discount = number_at(receivable, R::SKONTO);
  f.deposits = number_at(receivable, R::AKONTO);
  // Amount due and open amount are taken as stored and not derived, so an amount due that departs
  // from the rule survives loading.
  f.due = number_at(receivable, R::ZAHLBETRAG);
  f.paid = number_at(receivable, R::BEZAHLT);
  f.open = number_at(receivable, R::OFFEN);
  return f;
}

void put_figures(uint8_t* receivable, const ReceivableFigures& f) {
  put_number(receivable, R::SKONTO, f.cash_discount);
  put_number(receivable, R::ZAHLBETRAG, f.due);
  put_number(receivable, R::BEZAHLT, f.paid);
  put_number(receivable, R::OFFEN, f.open);
}

ReceivableFigures with_payment(const ReceivableFigures& loaded, double payment) {
  ReceivableFigures f = loaded;
  // Counting from the loaded amount lets a payment be corrected: with 100.00 loaded, typing 50.00
  // and then 60.00 ends at 160.00, not 210.00. The cash discount also comes from `loaded`, so a
  // newly entered one has to be applied after this call.
  f.paid = calc::round_cents(loaded.paid + payment);
  f.open = calc::round_cents(f.due - f.paid);
  return f;
}

ReceivableFigures with_cash_discount(const ReceivableFigures& current, double cash_discount) {
  ReceivableFigures f = current;
  f.cash_discount = calc::round_cents(cash_discount);
  return derived(f);
}

ReceivableFigures merged_figures(const ReceivableFigures& on_file, const ReceivableFigures& loaded,
                                 const ReceivableFigures& entered) {
  ReceivableFigures f = on_file;
  // If 100.00 was loaded, 150.00 entered and 120.00 is on file by now, 170.00 is stored.
  f.paid = calc::round_cents(on_file.paid + (entered.paid - loaded.paid));
  f.cash_discount = calc::round_cents(on_file.cash_discount + (entered.cash_discount - loaded.cash_discount));
  // Without a change of the cash discount here the amount due is left as
  // the record holds it (an invoice run may have set it).
  if (calc::amount_is_zero(entered.cash_discount - loaded.cash_discount)) {
    f.open = calc::round_cents(f.due - f.paid);
    return f;
  }
  return derived(f);
}

// The limit lies just under one cent, so rounding residue counts as nothing open: 0.01 open gives
// no offer, an overpaid -5.00 does.
bool offer_settling(double open, char settled_flag) { return open <= 0.009 && settled_flag != 'J'; }

bool due_for_dunning(const uint8_t* receivable) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AREBU, R::ERLEDIGT);
  if (!d || receivable[d->offset] == 'J') return false;
  return number_at(receivable, R::OFFEN) > 0.009;
}

}  // namespace payments
