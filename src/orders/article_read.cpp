/*
 * Reads articles and Jumbo compositions through the store's working records and turns them into
 * the figures of a line. read_into_working replaces a working record, so read_article wraps its
 * read in a KeepWorkingRecord, while read_jumbo leaves its record in place for
 * components_of_working_jumbo to unpack. absorb_component then adds a component's figures to
 * running totals.
 */
#include "orders/article_read.h"

#include <cstring>

#include "calc/money.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/keyed_store.h"
#include "ui/messages.h"

namespace orders {

namespace AR = slots::aartikel;

KeepWorkingRecord::KeepWorkingRecord(int file) : file_(file) {
  std::memcpy(saved_, store::record_of(file), sizeof saved_);
}
KeepWorkingRecord::~KeepWorkingRecord() { std::memcpy(store::record_of(file_), saved_, sizeof saved_); }

// The record goes into a local buffer first, so a failed read leaves the working record as it was.
int read_into_working(int file, std::initializer_list<store::FieldValue> values) {
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_by_fields(file, 1, values, rec);
  if (rc == 0) std::memcpy(store::record_of(file), rec, store::WORK_RECORD_SIZE);
  return rc;
}

int read_article(const char* number, const char* supplier, ArticleValues& out) {
  KeepWorkingRecord keep(store::F_AARTIKEL);
  int rc = read_into_working(store::F_AARTIKEL, {{AR::LIEFERANT, supplier, 5}, {AR::ARTIKELNR, number, 15}});
  if (rc != 0) return rc;
  const int16_t unit = store::get_int16(store::F_AARTIKEL, AR::PREISEINHEIT);
  // A price unit of 100 and a price of 250.00 give 2.50 per unit; units of 1 and below divide by
  // 1.
  const double divisor = unit > 1 ? unit : 1;
  const int price_slots[5] = {AR::EK_NETTO, AR::VK1, AR::VK2, AR::VK3, AR::VK4};
  for (int i = 0; i < 5; ++i)
    out.prices[i] = ui::checked_float(store::get_double(store::F_AARTIKEL, price_slots[i]) / divisor);
  out.minutes = ui::checked_float(store::get_double(store::F_AARTIKEL, AR::MINUTEN));
  out.kind = calc::line_kind_of(reinterpret_cast<const char*>(store::field_ptr(store::F_AARTIKEL, AR::ART)));
  out.per_jumbo = store::field_ptr(store::F_AARTIKEL, AR::JE_JUMBO)[0] == 'J';
  return 0;
}

// The cast keeps characters above 127 from comparing as negative and so as blank.
bool blank_component(const JumboComponent& c) { return uint8_t(c.number[0]) < '!'; }
bool nested_jumbo(const JumboComponent& c) { return c.number[0] == 'J'; }

std::vector<JumboComponent> components_of_working_jumbo() {
  namespace JU = slots::ajumbo;
  std::vector<JumboComponent> out(JUMBO_COMPONENTS);
  for (int c = 0; c < JUMBO_COMPONENTS; ++c) {
    JumboComponent& k = out[size_t(c)];
    // Numbers and quantities alternate in the slots, hence the step of 2; the suppliers follow one
    // another.
    std::memcpy(k.number, store::field_ptr(store::F_AJUMBO, JU::ARTIKEL01 + 2 * c), sizeof k.number);
    std::memcpy(k.supplier, store::field_ptr(store::F_AJUMBO, JU::LIEFERANT01 + c), sizeof k.supplier);
    k.quantity = store::get_double(store::F_AJUMBO, JU::MENGE01 + 2 * c);
  }
  return out;
}

int read_jumbo(const char* number14) {
  char number[15];
  std::memcpy(number, number14, 14);
  number[14] = ' ';
  return read_into_working(store::F_AJUMBO, {{slots::ajumbo::NUMMER, number, 15}});
}

void absorb_component(double prices[5], double& minutes, double quantity, const ArticleValues& a, double multiplier) {
  // 3 pieces at 2.00 counted once for 4 Jumbos add 6.00 / 4 = 1.50 per Jumbo. Without a multiplier
  // nothing is divided.
  const bool once = a.per_jumbo && calc::amount_present(multiplier);
  for (int i = 0; i < 5; ++i)
    prices[i] += once ? calc::round_cents(quantity * a.prices[i]) / multiplier : quantity * a.prices[i];
  minutes += double(a.minutes) * quantity;
}

}  // namespace orders
