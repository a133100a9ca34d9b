// Sale prices on the article form: recalculated when a price-relevant
// field was changed, or the table of the stored prices shown.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "master/article_prices.h"
#include "master/master_internal.h"
#include "master/record_form.h"
#include "master/record_lookup.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/screen.h"

namespace master {

namespace {

using store::F_AARTIKEL;

// aartikel slots
constexpr int A_KIND = 2, A_MINUTES = 4, A_NET = 5, A_SALE_1 = 6, A_DISCOUNT_GROUP = 21, A_SUPPLIER_NET = 23,
              A_NET_FACTOR = 35, A_SUPPLIER = 30;
// Slots of F_RABATT, the two values from which the key of a discount record is built.
constexpr int G_GROUP = 0, G_SUPPLIER = 10;
// Descriptors of the article form whose change sets the net price first.
constexpr int D_MINUTES = 8, D_SUPPLIER_NET = 17, D_NET_FACTOR = 24;
// Slots of F_APARAMS. P_MARKUP_1 is the first of four in a row, 10 to 13, one for each sale price.
constexpr int P_MINUTE_RATE = 14, P_MARKUP_1 = 10;
// The table beside the sale price fields (rows 13-16, prices at column 26).
constexpr int TABLE_ROW = 13, TOTAL_COL = 38, PROFIT_COL = 48, MARGIN_COL = 58,
              COST_COL = 70;

// Only the first four characters count, and they must be capitals.
bool labour_item() {
  const uint8_t* kind = store::field_ptr(F_AARTIKEL, A_KIND);
  return kind && std::memcmp(kind, "LOHN", 4) == 0;
}

// The discount group of the article's supplier into `group`; false when
// the article has none on file.
bool read_discount_group(uint8_t* group) {
  // False covers three cases alike: no group on the article, an index or field missing from the
  // dictionary, and no matching record.
  if (store::text_empty(F_AARTIKEL, A_DISCOUNT_GROUP)) return false;
  int key_no = store::key_number(store::F_RABATT, 1);
  const store::FieldDescriptor* g = store::field_descriptor(store::F_RABATT, G_GROUP);
  const store::FieldDescriptor* s = store::field_descriptor(store::F_RABATT, G_SUPPLIER);
  if (!key_no || !g || !s) return false;
  uint8_t image[store::WORK_RECORD_SIZE];
  std::memset(image, ' ', sizeof image);
  // An article without a supplier of its own is looked up under the current supplier. The key is
  // built in a blank scratch image, so the working record of F_RABATT is not needed for it.
  const void* supplier = store::text_empty(F_AARTIKEL, A_SUPPLIER) ? static_cast<const void*>(current_supplier())
                                                                    : store::field_ptr(F_AARTIKEL, A_SUPPLIER);
  std::memcpy(image + s->offset, supplier, 5);
  std::memcpy(image + g->offset, store::field_ptr(F_AARTIKEL, A_DISCOUNT_GROUP), 4);
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  (void)store::build_key(key_no, image, key);
  // `group` receives a whole record and must hold WORK_RECORD_SIZE bytes.
  return store::read_equal(key_no, key, group) == 0;
}

// Without a discount record price_basis gets a null pointer, never the unfilled buffer.
PriceBasis basis_of_article() {
  uint8_t group[store::WORK_RECORD_SIZE];
  return price_basis(read_discount_group(group) ? group : nullptr);
}

// `format` must take exactly one double.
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

// Draws on the page that holds the net price and then returns to the page selected before. The
// sale price fields are redrawn from the record, so new prices must be stored before the call.
void show_table(const PriceTable& t) {
  int keep = ui::output_page();
  const store::FieldDescriptor* net = store::field_descriptor(F_AARTIKEL, A_NET);
  ui::select_output_page(net ? form_page(*net) : 0);
  ui::set_colours(1, 7);
  for (int i = 0; i < 4; ++i) {
    int row = TABLE_ROW + i;
    put(row, TOTAL_COL, "%9.2f", t.total[i]);
    put(row, PROFIT_COL, "%9.2f", t.profit[i]);
    ui::set_cursor(row, MARGIN_COL);
    if (t.margin_shown[i]) put(row, MARGIN_COL, "%5.1f%%", t.margin[i]);
    else ui::write_text("      ");
    // The cost column is blanked in every row, because the lines below fill only some of them and
    // figures of the previous article would remain.
    ui::set_cursor(row, COST_COL);
    ui::write_text("         ");
  }
  // Material goes to row 13, labour cost to row 14 and the total to row 16. A labour item has no
  // material line and shows its cost in rows 14 and 16.
  if (!t.labour) {
    put(TABLE_ROW, COST_COL, "%9.2f", t.material);
    put(TABLE_ROW + 1, COST_COL, "%9.2f", t.labour_cost);
  } else {
    put(TABLE_ROW + 1, COST_COL, "%9.2f", t.cost);
  }
  put(TABLE_ROW + 3, COST_COL, "%9.2f", t.cost);
  field_colours();
  ui::select_output_page(keep);
  for (int i = 0; i < 4; ++i) show_field_of(A_SALE_1 + i);
}

// Article amounts pass through usable_price before they enter a calculation; the company's rates
// are read directly.
double get(int slot) { return usable_price(store::get_double(F_AARTIKEL, slot)); }

}  // namespace

RoleResult article_price_role(Editor& e, int k, bool changed) {
  if (!changed || e.file != F_AARTIKEL) return ROLE_GO_ON;
  // The D_ constants number descriptors of the dictionary, so the position `k` is translated
  // through the editor's order first.
  int descriptor = e.order[size_t(k)];
  bool labour = labour_item();
  if (labour && descriptor == D_MINUTES) {
    // 30 minutes at a rate of 0.80 give a net price of 24.00.
    store::set_double(F_AARTIKEL, A_NET, round_cents(get(A_MINUTES) * store::get_double(store::F_APARAMS, P_MINUTE_RATE)));
    show_field_of(A_NET);
  } else if (!labour && get(A_NET_FACTOR) > 0.009 && (descriptor == D_SUPPLIER_NET || descriptor == D_NET_FACTOR)) {
    // A supplier net of 120.00 with factor 0.5 gives 60.00. With a factor of 0.009 or less the net
    // price stays as entered.
    store::set_double(F_AARTIKEL, A_NET, round_cents(get(A_NET_FACTOR) * get(A_SUPPLIER_NET)));
    show_field_of(A_NET);
  }
  // The net price is read back from the record, so it has to be set before this point.
  PriceTable t = calculate_sale_prices(labour, get(A_NET), get(A_MINUTES), basis_of_article());
  for (int i = 0; i < 4; ++i) store::set_double(F_AARTIKEL, A_SALE_1 + i, t.sale[i]);
  show_table(t);
  return ROLE_GO_ON;
}

// Only displays: the stored sale prices are passed on as they are and nothing is written to the
// record.
void show_stored_price_table() {
  double sale[4];
  for (int i = 0; i < 4; ++i) sale[i] = get(A_SALE_1 + i);
  show_table(stored_price_table(labour_item(), get(A_NET), get(A_MINUTES), sale, basis_of_article()));
}

// List price and discount in slots 17 and 18 of a record that holds both
// as numbers: the net price and the four sale prices at the company
// markups. A form whose slots 17 and 18 are something else is left alone.
RoleResult list_price_role(Editor& e) {
  // The article's slot numbers for net and sale prices are applied here to whichever file is being
  // edited, hence the type checks.
  const store::FieldDescriptor* list = store::field_descriptor(e.file, 17);
  const store::FieldDescriptor* discount = store::field_descriptor(e.file, 18);
  const store::FieldDescriptor* net = store::field_descriptor(e.file, A_NET);
  if (!list || !discount || !net || list->type != store::FT_DOUBLE || discount->type != store::FT_DOUBLE ||
      net->type != store::FT_DOUBLE)
    return ROLE_GO_ON;
  double l = store::get_double(e.file, 17), d = store::get_double(e.file, 18);
  auto zero = [](double v) { return v < 0.01 && v > -0.01; };
  // Without a list price or a discount the net and sale prices stay untouched.
  if (zero(l) || zero(d)) return ROLE_GO_ON;
  // A list price of 200.00 less 15 percent gives 170.00; a markup of 50 percent then makes a sale
  // price of 255.00.
  double n = round_cents(l - l * d / 100);
  store::set_double(e.file, A_NET, n);
  if (placed(*net)) show_field(e.file, *net);
  for (int i = 0; i < 4; ++i) {
    const store::FieldDescriptor* s = store::field_descriptor(e.file, A_SALE_1 + i);
    // A sale price slot that is missing or not a number is passed over, and the remaining ones are
    // still calculated.
    if (!s || s->type != store::FT_DOUBLE) continue;
    store::set_double(e.file, A_SALE_1 + i,
                      round_cents(n + n * store::get_double(store::F_APARAMS, P_MARKUP_1 + i) / 100));
    if (placed(*s)) show_field(e.file, *s);
  }
  return ROLE_GO_ON;
}

}  // namespace master
