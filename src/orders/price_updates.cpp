// Price updates of a document. Article and composition reads go through
// the working records of aartikel, ajumbo and aufjum; each read keeps the
// working record it found, so a caller's record (an editor's) survives.
#include "orders/price_updates.h"

#include "orders/article_read.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "calc/money.h"
#include "documents/order_store.h"
#include "calc/order_calculation.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aufjum.h"
#include "slots/aufmat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/box_scope.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::OrderDocument;
using calc::OrderHeader;
using calc::OrderLine;
namespace AR = slots::aartikel;

constexpr int COMPONENTS = 18;
constexpr int JUMBO_NUMBER_WIDTH = 14;
constexpr int COMPONENTS_OFFSET = 80;  // where the components lie in ajumbo
constexpr int COMPONENTS_SIZE = 640;

bool is_jumbo_number(const char* article_number) { return article_number[0] == 'J'; }
bool blank_number(const char* number) { return uint8_t(number[0]) < '!'; }

struct Component {
  char number[15];
  char supplier[5];
  double quantity = 0;
};

// The composition of a Jumbo line: the order's own copy when the line has
// one, else the master record. Empty when neither is on file.
std::optional<std::vector<Component>> read_composition(const OrderHeader& h, const OrderLine& line) {
  KeepWorkingRecord keep_jumbo(store::F_AJUMBO);
  const char* jumbo = line.article_number + 1;
  bool found = false;
  if (line.jumbo_record != 0) {
    KeepWorkingRecord keep_copy(store::F_AUFJUM);
    int16_t record = line.jumbo_record;
    if (read_into_working(store::F_AUFJUM, {{slots::aufjum::AUFTRAGSNR, h.order_number, 6},
                                            {slots::aufjum::JUMBONR, jumbo, JUMBO_NUMBER_WIDTH},
                                            {slots::aufjum::SATZNR, &record, 2}}) == 0) {
      store::clear_record(store::F_AJUMBO);
      std::memcpy(store::record_of(store::F_AJUMBO) + COMPONENTS_OFFSET,
                  store::field_ptr(store::F_AUFJUM, slots::aufjum::KOMPONENTEN), COMPONENTS_SIZE);
      found = true;
    }
  }
  if (!found) {
    char number[15];
    std::memcpy(number, jumbo, JUMBO_NUMBER_WIDTH);
    number[14] = ' ';
    if (read_into_working(store::F_AJUMBO, {{slots::ajumbo::NUMMER, number, 15}}) != 0) return std::nullopt;
  }
  std::vector<Component> out(COMPONENTS);
  for (int c = 0; c < COMPONENTS; ++c) {
    std::memcpy(out[size_t(c)].number, store::field_ptr(store::F_AJUMBO, slots::ajumbo::ARTIKEL01 + 2 * c), 15);
    std::memcpy(out[size_t(c)].supplier, store::field_ptr(store::F_AJUMBO, slots::ajumbo::LIEFERANT01 + c), 5);
    out[size_t(c)].quantity = store::get_double(store::F_AJUMBO, slots::ajumbo::MENGE01 + 2 * c);
  }
  return out;
}

// One component as the rebuild takes it.
struct Priced {
  ArticleValues article;
  double purchase = 0;  // the object price when asked for
};

enum class Rebuild { ARTICLE_PRICES, OBJECT_PURCHASE };

int price_component(const OrderHeader& h, const Component& c, Rebuild what, Priced& out) {
  if (int rc = read_article(c.number, c.supplier, out.article)) return rc;
  out.purchase = out.article.prices[0];
  if (what == Rebuild::OBJECT_PURCHASE) {
    OrderLine probe;
    std::memcpy(probe.article_number, c.number, 15);
    if (object_purchase_price(h, probe, c.supplier, out.purchase) != 0) return -1;
  }
  return 0;
}


// The Jumbo line's prices built anew: the service component with the
// items that follow it, as the expansion took them in (the components
// before the service and from the first other kind on became lines of
// their own). Committed into the line only when every component taken in
// was found; 0 or -1.
int rebuild_jumbo_line(const OrderHeader& h, OrderLine& line, Rebuild what) {
  std::optional<std::vector<Component>> comps = read_composition(h, line);
  if (!comps) return -1;
  size_t c = 0;
  Priced service;
  for (; c < comps->size(); ++c) {
    const Component& comp = (*comps)[c];
    if (blank_number(comp.number) || is_jumbo_number(comp.number)) continue;
    ArticleValues probe;
    if (read_article(comp.number, comp.supplier, probe) != 0) return -1;
    if (is_service_kind(probe.kind)) break;
  }
  if (c == comps->size() || price_component(h, (*comps)[c], what, service) != 0) return -1;
  // The multiplier of the expansion: the line's quantity is that many
  // times the service's.
  const double service_quantity = (*comps)[c].quantity;
  const double multiplier = calc::amount_present(service_quantity) && std::fabs(line.quantity) > 0.0009
                                ? double(line.quantity) / service_quantity : 1.0;
  double prices[5], purchase = service.purchase, minutes = service.article.minutes;
  for (int i = 0; i < 5; ++i) prices[i] = service.article.prices[i];
  for (++c; c < comps->size(); ++c) {
    const Component& comp = (*comps)[c];
    if (is_jumbo_number(comp.number)) break;
    if (blank_number(comp.number)) continue;
    Priced p;
    if (price_component(h, comp, what, p) != 0) return -1;
    if (!item_kind(kind_inside_jumbo(p.article.kind))) break;
    auto share = [&](double price) {
      return p.article.per_jumbo ? calc::round_cents(comp.quantity * price) / multiplier : comp.quantity * price;
    };
    for (int i = 0; i < 5; ++i) prices[i] += share(p.article.prices[i]);
    purchase += share(p.purchase);
    minutes += p.article.minutes * comp.quantity;
  }
  if (what == Rebuild::OBJECT_PURCHASE) {
    line.prices[0] = ui::checked_float(purchase);
    return 0;
  }
  for (int i = 0; i < 5; ++i) line.prices[i] = ui::checked_float(prices[i]);
  line.minutes = ui::checked_float(minutes);
  return 0;
}

// "Einen Moment bitte" over what the update does.
class UpdateWindow {
 public:
  UpdateWindow() {
    if (documents::order_store_state().quiet || !box_.open(9, 24, 12, 55, 0, 7, 1, false, ui::SHADOW_ON)) return;
    ui::set_cursor(0, 1);
    ui::write_text("  Preise werden eingelesen   ");
    ui::set_cursor(1, 1);
    ui::write_text("Auftrag wird nicht kalkuliert");
  }

 private:
  ui::BoxScope box_;
};

void clear_figures(OrderHeader& h) {
  calc::reset_order_sums(h);
  h.net_total = h.vat_total = h.gross_total = 0;
}

bool priced_kind(int16_t kind) { return kind > calc::KIND_EMPTY && kind < calc::KIND_TEXT; }

}  // namespace

int refresh_from_article(OrderLine& line, const char* supplier) {
  ArticleValues a;
  if (int rc = read_article(line.article_number, supplier, a)) return rc;
  line.minutes = a.minutes;
  std::memcpy(line.prices, a.prices, sizeof line.prices);
  line.kind = a.kind;
  return 0;
}

int object_purchase_price(const OrderHeader& h, const OrderLine& line, const char* supplier, double& price) {
  {
    KeepWorkingRecord keep(store::F_AUFMAT);
    namespace M = slots::aufmat;
    if (read_into_working(store::F_AUFMAT, {{M::AUFTRAGSNR, h.order_number, 6},
                                            {M::LIEFERANT, supplier, 5},
                                            {M::ARTIKELNR, line.article_number, 15}}) == 0) {
      const double object = store::get_double(store::F_AUFMAT, M::PREIS);
      if (object > 0) {
        price = object;
        return 0;
      }
    }
  }
  ArticleValues a;
  if (read_article(line.article_number, supplier, a) != 0) return -1;
  price = a.prices[0];
  return 0;
}

int update_line_prices(OrderDocument& doc) {
  UpdateWindow window;
  OrderHeader& h = doc.header;
  clear_figures(h);
  int taken = 0;
  for (OrderLine& line : doc.lines) {
    if (!priced_kind(line.kind)) continue;
    if (line.completed) line.price_mode = 'Z';
    if (is_jumbo_number(line.article_number)) {
      if (rebuild_jumbo_line(h, line, Rebuild::ARTICLE_PRICES) == 0) ++taken;
    } else {
      // The kind stays the line's: an alternative position stays one.
      OrderLine fresh = line;
      if (refresh_from_article(fresh, line.supplier_number) == 0) {
        std::memcpy(line.prices, fresh.prices, sizeof line.prices);
        line.minutes = fresh.minutes;
        ++taken;
      }
    }
    calc::price_line(h, line);
  }
  return taken;
}

int update_object_prices(OrderDocument& doc) {
  UpdateWindow window;
  OrderHeader& h = doc.header;
  clear_figures(h);
  int taken = 0;
  for (OrderLine& line : doc.lines) {
    if (!priced_kind(line.kind)) continue;
    line.price_mode = 'Z';
    if (is_jumbo_number(line.article_number)) {
      if (rebuild_jumbo_line(h, line, Rebuild::OBJECT_PURCHASE) == 0) ++taken;
    } else {
      double price = 0;
      if (object_purchase_price(h, line, line.supplier_number, price) == 0) {
        line.prices[0] = ui::checked_float(price);
        ++taken;
      }
    }
    calc::price_line(h, line);
  }
  return taken;
}

int update_stored_order_prices(const char* order_number6, PriceSource source) {
  // The load and the save in one transaction: no other workstation
  // changes the order between them.
  store::LockScope lock(2);
  if (int rc = store::begin_batch()) return rc;
  OrderDocument doc;
  int rc = documents::load_order(doc, order_number6);
  if (rc != 0) {
    (void)store::cancel_batch();  // nothing was written; the read-only batch just ends
    return rc;
  }
  if (source == PriceSource::ARTICLES) (void)update_line_prices(doc);
  else (void)update_object_prices(doc);
  doc.header.changed = true;
  rc = documents::save_order(doc);
  if (rc != 0) {
    (void)store::cancel_batch();  // the save undid itself; this only ends the batch
    return rc;
  }
  return store::end_batch();
}

}  // namespace orders
