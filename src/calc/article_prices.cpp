/*
 * Works out the four sale prices of an article with the cost, totals, profits and margins behind
 * them. price_basis gathers the rates from the company record and the discount group; the
 * calculations then use only that basis and their arguments. Both table functions set the labour
 * flag, run costs and then fill_totals, in that order, because each step reads what the one before
 * left in the table.
 */
#include "calc/article_prices.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "slots/aparams.h"
#include "slots/rabatt.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace calc {

namespace {

// The four markups follow each other in both files.
static_assert(slots::aparams::AUFSCHLAG_VK4 == slots::aparams::AUFSCHLAG_VK1 + 3);
static_assert(slots::rabatt::AUFSCHLAG_VK4 == slots::rabatt::AUFSCHLAG_VK1 + 3);

// A missing group, an unknown or non-numeric field and a damaged number all give 0, which
// price_basis treats as no value of the group's own.
double group_value(const uint8_t* group, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_RABATT, slot);
  if (!group || !d || d->type != store::FT_DOUBLE) return 0;
  double v;
  std::memcpy(&v, group + d->offset, sizeof v);
  return std::isfinite(v) ? v : 0;
}

// Profit as a share of the total, not of the cost: 25 on a total of 125 is 20 percent. Totals of
// zero or less give 0 instead of a division.
double margin_of(double profit, double total) { return total > 0.009 ? profit * 100 / total : 0; }

void fill_totals(PriceTable& t, const double sale[4], const PriceBasis& b, bool stored) {
  for (int i = 0; i < 4; ++i) {
    // A labour item's sale price is already its total. A material item adds its labour: labour
    // cost 10 with 20 percent surcharge and a sale price of 30 make 42.
    t.total[i] = t.labour ? sale[i] : t.labour_cost + t.labour_cost * b.labour_surcharge / 100 + sale[i];
    t.profit[i] = t.total[i] - t.cost;
    t.margin[i] = margin_of(t.profit[i], t.total[i]);
    t.margin_shown[i] = !stored || t.profit[i] > 0.009;
  }
}

// M, L and K of an article.
void costs(PriceTable& t, double net, double minutes, const PriceBasis& b) {
  double overheads = b.overhead1 + b.overhead2;
  if (t.labour) {
    // For labour items the minutes play no part: net 40 with overheads of 10 and 15 percent costs
    // 50.
    t.cost = net + net * overheads / 100;
    return;
  }
  t.labour_cost = b.minute_rate * minutes + b.minute_rate * minutes * overheads / 100;
  t.material = net + net * b.material_surcharge / 100;
  t.cost = t.labour_cost + t.material;
}

}  // namespace

PriceBasis price_basis(const uint8_t* group) {
  using store::get_double;
  PriceBasis b;
  b.minute_rate = get_double(store::F_APARAMS, slots::aparams::MINUTENSATZ);
  b.overhead1 = get_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN1);
  b.overhead2 = get_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN2);
  b.labour_surcharge = get_double(store::F_APARAMS, slots::aparams::ZUSCHLAG_LOHN);
  double m = group_value(group, slots::rabatt::ZUSCHLAG_MATERIAL);
  // Zero means "not set", so a group cannot put a value of 0 against a company default.
  b.material_surcharge = amount_present(m) ? m : get_double(store::F_APARAMS, slots::aparams::MATERIALKOSTEN);
  for (int i = 0; i < 4; ++i) {
    double k = group_value(group, slots::rabatt::AUFSCHLAG_VK1 + i);
    b.markup[i] = amount_present(k) ? k : get_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i);
  }
  return b;
}

PriceTable calculate_sale_prices(bool labour, double net, double minutes, const PriceBasis& b) {
  PriceTable t;
  t.labour = labour;
  net = usable_price(net);
  costs(t, net, minutes, b);
  double unrounded[4];
  for (int i = 0; i < 4; ++i) {
    // Labour items sell at cost in prices 1 to 3, and only price 4 bears the surcharge. Material
    // markups go on the material cost without labour, which fill_totals adds: material 110 with a
    // markup of 50 percent gives 165.
    if (labour) unrounded[i] = i < 3 ? t.cost : t.cost + t.cost * b.labour_surcharge / 100;
    else unrounded[i] = t.material + t.material * b.markup[i] / 100;
    t.sale[i] = round_cents(unrounded[i]);
  }
  // The totals take the sale prices before rounding.
  fill_totals(t, unrounded, b, false);
  return t;
}

PriceTable stored_price_table(bool labour, double net, double minutes, const double sale[4], const PriceBasis& b) {
  PriceTable t;
  t.labour = labour;
  costs(t, usable_price(net), minutes, b);
  double prices[4];
  // The limit applies to each stored price too, so an absurd one counts as 0 in its total.
  for (int i = 0; i < 4; ++i) prices[i] = t.sale[i] = usable_price(sale[i]);
  fill_totals(t, prices, b, true);
  return t;
}

double labour_minute_rate(double base_rate, double overhead1, double overhead2) {
  return round_cents(base_rate + (overhead1 + overhead2) * base_rate * 0.01);
}

double net_of_list_price(double list_price, double discount_percent) {
  return round_cents(list_price - list_price * discount_percent / 100);
}

double marked_up(double net, double markup_percent) { return round_cents(net + net * markup_percent / 100); }

}  // namespace calc
