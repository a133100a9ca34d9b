// Writing a stock booking: the movement is applied again to the article
// as it is on file at the moment of writing, not to the figures the
// screen read, so two workstations booking the same article both count.
#include <cstring>

#include "articles/stock_movements.h"
#include "slots/aartikel.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace articles {

namespace {

using store::F_AARTIKEL;
namespace A = slots::aartikel;

double number_at(const uint8_t* record, int slot) {
  const uint8_t* base = store::record_of(F_AARTIKEL);
  const uint8_t* p = store::field_ptr(F_AARTIKEL, slot);
  double v = 0;
  if (p) std::memcpy(&v, record + (p - base), sizeof v);
  return v;
}

void put_number(uint8_t* record, int slot, double v) {
  const uint8_t* base = store::record_of(F_AARTIKEL);
  const uint8_t* p = store::field_ptr(F_AARTIKEL, slot);
  if (p) std::memcpy(record + (p - base), &v, sizeof v);
}

int16_t price_unit_at(const uint8_t* record) {
  const uint8_t* base = store::record_of(F_AARTIKEL);
  const uint8_t* p = store::field_ptr(F_AARTIKEL, A::PREISEINHEIT);
  int16_t v = 0;
  if (p) std::memcpy(&v, record + (p - base), sizeof v);
  return v;
}

}  // namespace

int book_stock(const uint8_t* article, const StockBooking& booking, StockFigures& stored) {
  uint8_t fresh[store::WORK_RECORD_SIZE] = {};
  // Held from the read to the write: nobody books in between.
  store::LockScope lock(2);
  int rc = store::read_by_primary_key(F_AARTIKEL, article, fresh);
  if (rc != 0) return rc;
  int unit = price_unit_at(fresh);
  StockFigures now = loaded_figures(number_at(fresh, A::BESTAND), number_at(fresh, A::EK_DURCHSCHNITT), unit);
  if (!booking.calculated) {
    stored = now;
    return 0;
  }
  StockFigures after = figures_after(booking.movement, now, booking.quantity, booking.price, unit, booking.edited);
  put_number(fresh, A::BESTAND, after.stock);
  put_number(fresh, A::EK_DURCHSCHNITT, after.average);
  if (booking.movement == Movement::intake) put_number(fresh, A::EK_NETTO, booking.price);
  rc = store::rewrite_record(F_AARTIKEL, fresh);
  if (rc == 0) stored = after;
  return rc;
}

}  // namespace articles
