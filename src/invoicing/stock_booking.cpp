// The stock and the sales counters of the articles of a printed document.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calc/money.h"
#include "calc/order_document.h"
#include "invoicing/invoice_recording.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aufjum.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "tools/working_record.h"

namespace invoicing {

namespace AR = slots::aartikel;
namespace J = slots::ajumbo;
using store::F_AARTIKEL;
using store::F_AJUMBO;
using store::F_AUFJUM;

StockLine::StockLine() {
  std::memset(article_number, ' ', sizeof article_number);
  std::memset(supplier_number, ' ', sizeof supplier_number);
}

namespace {

constexpr int COMPONENTS = 18;
constexpr int JUMBO_NUMBER_WIDTH = 14;

struct Component {
  char number[15];
  char supplier[5];
  double quantity = 0;
};

// The composition of a Jumbo position: the order's own copy when the
// position has one, else the master record. False when neither is on file.
bool read_composition(const calc::OrderHeader& h, const StockLine& line, std::vector<Component>& out) {
  tools::KeepWorkingRecord keep_jumbo(F_AJUMBO);
  const char* jumbo = line.article_number + 1;
  bool found = false;
  if (line.jumbo_record != 0) {
    tools::KeepWorkingRecord keep_copy(F_AUFJUM);
    int16_t record = line.jumbo_record;
    if (store::read_by_fields(F_AUFJUM, 1,
                              {{slots::aufjum::AUFTRAGSNR, h.order_number, 6},
                               {slots::aufjum::JUMBONR, jumbo, JUMBO_NUMBER_WIDTH},
                               {slots::aufjum::SATZNR, &record, 2}},
                              store::record_of(F_AUFJUM)) == 0) {
      // The copy holds the components as the Jumbo record lays them out.
      store::clear_record(F_AJUMBO);
      const int from = store::field_descriptor(F_AJUMBO, J::ARTIKEL01)->offset;
      const store::FieldDescriptor* copy = store::field_descriptor(F_AUFJUM, slots::aufjum::KOMPONENTEN);
      std::memcpy(store::record_of(F_AJUMBO) + from, store::field_ptr(F_AUFJUM, slots::aufjum::KOMPONENTEN),
                  size_t(copy->length));
      found = true;
    }
  }
  if (!found) {
    char number[15];
    std::memcpy(number, jumbo, JUMBO_NUMBER_WIDTH);
    number[14] = ' ';
    if (store::read_by_fields(F_AJUMBO, 1, {{J::NUMMER, number, 15}}, store::record_of(F_AJUMBO)) != 0) return false;
  }
  out.assign(COMPONENTS, Component{});
  for (int c = 0; c < COMPONENTS; ++c) {
    std::memcpy(out[size_t(c)].number, store::field_ptr(F_AJUMBO, J::ARTIKEL01 + 2 * c), 15);
    std::memcpy(out[size_t(c)].supplier, store::field_ptr(F_AJUMBO, J::LIEFERANT01 + c), 5);
    out[size_t(c)].quantity = store::get_double(F_AJUMBO, J::MENGE01 + 2 * c);
  }
  return true;
}

// Books `quantity` and `value` on the article; an article not on file or
// of another kind than an article or a SOND article is left alone. With
// `value_of_price` the value is that quantity at the article's price of
// that index instead, less the discount share `discount_factor`.
int book_article(const char* number15, const char* supplier5, double quantity, double value,
                 int value_of_price, double discount_factor) {
  store::LockScope lock(2);
  int rc = store::read_by_fields(F_AARTIKEL, 1, {{AR::LIEFERANT, supplier5, 5}, {AR::ARTIKELNR, number15, 15}},
                                 store::record_of(F_AARTIKEL));
  if (rc == store::ERR_NOT_FOUND) return 0;
  if (rc != 0) return rc;
  int16_t kind = calc::line_kind_of(reinterpret_cast<const char*>(store::field_ptr(F_AARTIKEL, AR::ART)));
  if (kind != calc::KIND_ITEM && kind != calc::KIND_SPECIAL) return 0;
  if (value_of_price >= 0) {
    const int slot = value_of_price == 0 ? AR::EK_NETTO : AR::VK1 + (value_of_price - 1);
    value = calc::round_cents(calc::round_cents(quantity * store::get_double(F_AARTIKEL, slot)) * discount_factor);
  }
  auto add = [](int slot, double v) { store::set_double(F_AARTIKEL, slot, store::get_double(F_AARTIKEL, slot) + v); };
  add(AR::BESTAND, -quantity);
  add(AR::MENGE_MONAT, quantity);
  add(AR::MENGE_JAHR, quantity);
  store::set_double(F_AARTIKEL, AR::UMSATZ_MONAT, calc::round_cents(store::get_double(F_AARTIKEL, AR::UMSATZ_MONAT) + value));
  store::set_double(F_AARTIKEL, AR::UMSATZ_JAHR, calc::round_cents(store::get_double(F_AARTIKEL, AR::UMSATZ_JAHR) + value));
  return store::rewrite_record(F_AARTIKEL, store::record_of(F_AARTIKEL));
}

}  // namespace

int book_stock(const calc::OrderHeader& h, const std::vector<StockLine>& lines, double sign, RecordingNotes& notes) {
  tools::KeepWorkingRecord keep(F_AARTIKEL);
  const double discount = calc::amount_present(h.discount_percent) ? h.discount_percent : 0;
  for (const StockLine& line : lines) {
    const double q = line.quantity * sign;
    const double g = line.total * sign;
    if (q == 0 && g == 0) continue;
    if (line.article_number[0] == 'J') {
      std::vector<Component> parts;
      if (!read_composition(h, line, parts)) {
        notes.missing_jumbos.emplace_back(line.article_number + 1, JUMBO_NUMBER_WIDTH);
        continue;
      }
      // The position's discount is shared by its components alike, so the
      // components' values add up to the position's value after discount.
      const int index = line.price_index < 0 || line.price_index > 4 ? 0 : line.price_index;  // as the lines price
      for (const Component& c : parts) {
        if (static_cast<unsigned char>(c.number[0]) <= ' ') continue;
        if (int rc = book_article(c.number, c.supplier, q * c.quantity, 0, index, 1 - discount * 0.01)) return rc;
      }
      continue;
    }
    const double value = g - calc::round_cents(g * 0.01 * discount);
    if (int rc = book_article(line.article_number, line.supplier_number, q, value, -1, 1)) return rc;
  }
  return 0;
}

}  // namespace invoicing
