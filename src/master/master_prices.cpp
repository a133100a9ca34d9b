// Sale prices on the article form: recalculated when a price-relevant
// field was changed, or the table of the stored prices shown.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/article_prices.h"
#include "master/master_internal.h"
#include "master/record_form.h"
#include "master/record_lookup.h"
#include "slots/aartikel.h"
#include "slots/aparams.h"
#include "slots/rabatt.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/screen.h"

namespace master {

namespace {

using calc::PriceTable;
using calc::round_cents;
using calc::usable_price;
using store::F_AARTIKEL;

// The four sale prices and their markups follow each other.
static_assert(slots::aartikel::VK4 == slots::aartikel::VK1 + 3);
static_assert(slots::aparams::AUFSCHLAG_VK4 == slots::aparams::AUFSCHLAG_VK1 + 3);
// The table beside the sale price fields (rows 13-16, prices at column 26).
constexpr int TABLE_ROW = 13, TOTAL_COL = 38, PROFIT_COL = 48, MARGIN_COL = 58,
              COST_COL = 70;

bool labour_item() {
  const uint8_t* kind = store::field_ptr(F_AARTIKEL, slots::aartikel::ART);
  return kind && std::memcmp(kind, "LOHN", 4) == 0;
}

// The discount group of the article's supplier into `group`; false when
// the article has none on file.
bool read_discount_group(uint8_t* group) {
  if (store::text_empty(F_AARTIKEL, slots::aartikel::RABATTGRUPPE)) return false;
  const void* supplier = store::text_empty(F_AARTIKEL, slots::aartikel::LIEFERANT) ? static_cast<const void*>(current_supplier())
                                                                    : store::field_ptr(F_AARTIKEL, slots::aartikel::LIEFERANT);
  return store::read_by_fields(store::F_RABATT, 1,
                               {{slots::rabatt::LIEFERANT, supplier, 5}, {slots::rabatt::RABATTGRUPPE, store::field_ptr(F_AARTIKEL, slots::aartikel::RABATTGRUPPE), 4}},
                               group) == 0;
}

calc::PriceBasis basis_of_article() {
  uint8_t group[store::WORK_RECORD_SIZE];
  return calc::price_basis(read_discount_group(group) ? group : nullptr);
}

void put(int row, int col, const char* format, double v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  ui::set_cursor(row, col);
  ui::write_text(text);
}

void show_field_of(int slot) {
  if (const store::FieldDescriptor* d = store::field_descriptor(F_AARTIKEL, slot))
    if (placed(*d)) show_field(F_AARTIKEL, *d);
}

void show_table(const PriceTable& t) {
  int keep = ui::output_page();
  const store::FieldDescriptor* net = store::field_descriptor(F_AARTIKEL, slots::aartikel::EK_NETTO);
  ui::select_output_page(net ? form_page(*net) : 0);
  ui::set_colours(1, 7);
  for (int i = 0; i < 4; ++i) {
    int row = TABLE_ROW + i;
    put(row, TOTAL_COL, "%9.2f", t.total[i]);
    put(row, PROFIT_COL, "%9.2f", t.profit[i]);
    ui::set_cursor(row, MARGIN_COL);
    if (t.margin_shown[i]) put(row, MARGIN_COL, "%5.1f%%", t.margin[i]);
    else ui::write_text("      ");
    ui::set_cursor(row, COST_COL);
    ui::write_text("         ");
  }
  if (!t.labour) {
    put(TABLE_ROW, COST_COL, "%9.2f", t.material);
    put(TABLE_ROW + 1, COST_COL, "%9.2f", t.labour_cost);
  } else {
    put(TABLE_ROW + 1, COST_COL, "%9.2f", t.cost);
  }
  put(TABLE_ROW + 3, COST_COL, "%9.2f", t.cost);
  field_colours();
  ui::select_output_page(keep);
  for (int i = 0; i < 4; ++i) show_field_of(slots::aartikel::VK1 + i);
}

double get(int slot) { return usable_price(store::get_double(F_AARTIKEL, slot)); }

}  // namespace

RoleResult article_price_role(Editor& e, int k, bool changed) {
  if (!changed || e.file != F_AARTIKEL) return ROLE_GO_ON;
  int slot = e.slot(k);
  bool labour = labour_item();
  if (labour && slot == slots::aartikel::MINUTEN) {
    store::set_double(F_AARTIKEL, slots::aartikel::EK_NETTO,
                      round_cents(get(slots::aartikel::MINUTEN) *
                                  store::get_double(store::F_APARAMS, slots::aparams::MINUTENSATZ)));
    show_field_of(slots::aartikel::EK_NETTO);
  } else if (!labour && get(slots::aartikel::FAKTOR_NETTO) > 0.009 &&
             (slot == slots::aartikel::NETTOPREIS || slot == slots::aartikel::FAKTOR_NETTO)) {
    store::set_double(F_AARTIKEL, slots::aartikel::EK_NETTO,
                      round_cents(get(slots::aartikel::FAKTOR_NETTO) * get(slots::aartikel::NETTOPREIS)));
    show_field_of(slots::aartikel::EK_NETTO);
  }
  PriceTable t = calc::calculate_sale_prices(labour, get(slots::aartikel::EK_NETTO), get(slots::aartikel::MINUTEN), basis_of_article());
  for (int i = 0; i < 4; ++i) store::set_double(F_AARTIKEL, slots::aartikel::VK1 + i, t.sale[i]);
  show_table(t);
  return ROLE_GO_ON;
}

void show_stored_price_table() {
  double sale[4];
  for (int i = 0; i < 4; ++i) sale[i] = get(slots::aartikel::VK1 + i);
  show_table(calc::stored_price_table(labour_item(), get(slots::aartikel::EK_NETTO), get(slots::aartikel::MINUTEN), sale, basis_of_article()));
}

// List price and discount in slots 17 and 18 of a record that holds both
// as numbers: the net price and the four sale prices (in the article's
// slots) at the company markups. A form whose slots 17 and 18 are
// something else is left alone.
RoleResult list_price_role(Editor& e) {
  constexpr int LIST_PRICE_SLOT = 17, DISCOUNT_SLOT = 18;  // no delivered layout has them as numbers
  const store::FieldDescriptor* list = store::field_descriptor(e.file, LIST_PRICE_SLOT);
  const store::FieldDescriptor* discount = store::field_descriptor(e.file, DISCOUNT_SLOT);
  const store::FieldDescriptor* net = store::field_descriptor(e.file, slots::aartikel::EK_NETTO);
  if (!list || !discount || !net || list->type != store::FT_DOUBLE || discount->type != store::FT_DOUBLE ||
      net->type != store::FT_DOUBLE)
    return ROLE_GO_ON;
  double l = store::get_double(e.file, LIST_PRICE_SLOT), d = store::get_double(e.file, DISCOUNT_SLOT);
  if (calc::amount_is_zero(l) || calc::amount_is_zero(d)) return ROLE_GO_ON;
  double n = calc::net_of_list_price(l, d);
  store::set_double(e.file, slots::aartikel::EK_NETTO, n);
  if (placed(*net)) show_field(e.file, *net);
  for (int i = 0; i < 4; ++i) {
    const store::FieldDescriptor* s = store::field_descriptor(e.file, slots::aartikel::VK1 + i);
    if (!s || s->type != store::FT_DOUBLE) continue;
    store::set_double(e.file, slots::aartikel::VK1 + i,
                      calc::marked_up(n, store::get_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i)));
    if (placed(*s)) show_field(e.file, *s);
  }
  return ROLE_GO_ON;
}

}  // namespace master
