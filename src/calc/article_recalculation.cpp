/*
 * Works out the net purchase price and the four sale prices of the article in the working record.
 * The overload without a group source reads the three discount groups and hands them to the other,
 * which does the calculating: it settles a factor and a state letter, picks the price to start
 * from, applies percent and article factor, and derives the sale prices. The five fields are set
 * only at the end, so every step sees the old values. Both need the article and the company record
 * loaded; saving the article is left to the caller.
 */
#include "calc/article_recalculation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/money.h"
#include "slots/aartikel.h"
#include "slots/aparams.h"
#include "slots/rabatt.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace calc {

namespace {

namespace A = slots::aartikel;
namespace R = slots::rabatt;
using store::F_AARTIKEL;
using store::F_RABATT;

double group_number(const uint8_t* group, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(F_RABATT, slot);
  if (!group || !d || d->type != store::FT_DOUBLE) return 0;
  double v;
  std::memcpy(&v, group + d->offset, sizeof v);
  return std::isfinite(v) ? v : 0;
}

// Blanks and control characters count as no letter. The unsigned comparison keeps bytes above 127
// from looking negative and being dropped.
char group_letter(const uint8_t* group) {
  const store::FieldDescriptor* d = store::field_descriptor(F_RABATT, R::KENNZEICHEN);
  if (!group || !d) return ' ';
  char c = char(group[d->offset]);
  return uint8_t(c) < '!' ? ' ' : c;
}

double art(int slot) {
  double v = store::get_double(F_AARTIKEL, slot);
  return std::isfinite(v) ? v : 0;
}

// Negative values count as absent too.
bool present(double v) { return v > 0.009; }

}  // namespace

void recalculate_article_prices(double percent, double step, const DiscountGroupSource& groups) {
  const uint8_t* general = groups("000 ");
  // Taken out of the image at once, since the next call to the source may overwrite it. The field
  // is a percentage here: 95 becomes 0.95.
  const double factor_general = group_number(general, R::MULTIPLIKATOR) * 0.01;
  const char pricing = group_letter(groups("DEG "));
  // Read last: a source may keep only the image it gave last.
  const uint8_t* own = groups(store::get_text(F_AARTIKEL, A::RABATTGRUPPE));

  double net = art(A::EK_NETTO);
  double sale[4];
  double markup[4];
  for (int i = 0; i < 4; ++i) {
    // The old prices are the starting point, so a sale price that nothing below sets stays as it
    // was.
    sale[i] = art(A::VK1 + i);
    markup[i] = store::get_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i);
  }

  // Purchase factor and state: the article's own discounts, else its group's.
  double f = 0;
  char state = ' ';
  // Later entries win: a surcharge overrides a discount, which overrides a multiplier. A discount
  // of 30 gives 0.7 on the list price (B), a surcharge of 10 gives 1.1 on the net price (N).
  auto apply = [&](double multiplier, double discount, double surcharge) {
    if (present(multiplier)) {
      // Multipliers come as a factor or as a percentage: 0.65 and 65 both mean 0.65.
      f = multiplier <= 10 ? multiplier : multiplier * 0.01;
      state = 'B';
    }
    if (present(discount)) {
      f = (100 - discount) * 0.01;
      state = 'B';
    }
    if (present(surcharge)) {
      f = (100 + surcharge) * 0.01;
      state = 'N';
    }
  };
  const double own_mult = art(A::MULTIPLIKATOR), own_disc = art(A::RABATT_EIGEN), own_surch = art(A::AUFSCHLAG_EIGEN);
  // One value of the article's own is enough to shut out all three of the group's; the two sets
  // are not mixed.
  if (present(own_mult) || present(own_disc) || present(own_surch)) {
    apply(own_mult, own_disc, own_surch);
  } else if (!own) {
    state = 'N';
    f = 1;
  } else {
    apply(group_number(own, R::MULTIPLIKATOR), group_number(own, R::RABATT), group_number(own, R::AUFSCHLAG));
    // A group without any of the three values would otherwise multiply the price by 0.
    if (f <= 0.009) f = 1;
  }
  // The group's markups and letter count even when the factor came from the article's own values,
  // and the letter replaces the state found above.
  if (own) {
    for (int i = 0; i < 4; ++i) {
      double m = group_number(own, R::AUFSCHLAG_VK1 + i);
      if (present(m)) markup[i] = m;
    }
    if (group_letter(own) != ' ') state = group_letter(own);
  }

  const double list = art(A::LISTENPREIS), net_price = art(A::NETTOPREIS), third = art(A::PREIS3);
  // The general factor goes before everything but state W: a net price of 50 at 0.95 gives 47.50.
  if (present(factor_general) && present(net_price) && state != 'W') {
    net = net_price * factor_general;
  } else if (pricing != ' ') {
    if (pricing == 'W') {
      if (present(third)) net = third;
    } else {
      std::string number = store::get_text(F_AARTIKEL, A::ARTIKELNR).substr(0, 6);
      // Compared as text over six characters, so "48800 " still belongs to the band while "48800A"
      // does not.
      bool in_band = number >= "40000 " && number <= "48800 ";
      if (in_band && present(third)) net = third;
      else if (present(net_price)) net = net_price;
    }
  } else {
    double basis = 0;
    switch (state) {
      case 'B': basis = list; break;
      case 'N': basis = net_price; break;
      case 'W': basis = third; break;
      case ' ': basis = present(net_price) ? net_price : list; break;
      // An unknown letter leaves the basis at 0, and the purchase price on file is kept.
      default: break;
    }
    if (present(basis)) net = basis * f;
  }

  // Applies to a purchase price kept from the file as well, so repeating such a run raises it
  // again.
  if (amount_present(percent)) net *= (100 + percent) * 0.01;
  const double factor_net = art(A::FAKTOR_NETTO);
  if (factor_net > 0.01) net = round_cents(factor_net * net);

  if (amount_present(net)) {
    double k = net + net * 0.01 * store::get_double(store::F_APARAMS, slots::aparams::MATERIALKOSTEN);
    auto marked = [&](int i) { return k + k * 0.01 * markup[i]; };
    // Each sale price has its own fallback without a markup: the first takes the material cost,
    // the second stays as it was, the third takes the third supplier price and the fourth the list
    // price. Net 100 with 10 percent material cost and a markup of 50 gives 165.
    sale[0] = present(markup[0]) ? marked(0) : k;
    if (present(markup[1])) sale[1] = marked(1);
    if (present(markup[2])) sale[2] = marked(2);
    else if (present(third)) sale[2] = third;
    if (present(markup[3])) sale[3] = marked(3);
    else if (present(list)) sale[3] = list;
  } else if (amount_present(percent)) {
    // Without a purchase price to build on, the percentage goes straight onto the old sale prices.
    for (int i = 0; i < 4; ++i) sale[i] = art(A::VK1 + i) * (100 + percent) * 0.01;
  }

  store::set_double(F_AARTIKEL, A::EK_NETTO, round_to_step(net, step));
  for (int i = 0; i < 4; ++i) store::set_double(F_AARTIKEL, A::VK1 + i, round_to_step(sale[i], step));
}

int recalculate_article_prices(double percent, double step) {
  const uint8_t* supplier = store::field_ptr(F_AARTIKEL, A::LIEFERANT);
  const uint8_t* code = store::field_ptr(F_AARTIKEL, A::RABATTGRUPPE);
  if (!supplier || !code) return store::ERR_BAD_FILE;
  // The three groups read before anything changes, so that a failed read
  // leaves the prices as they were.
  struct Group {
    bool found = false;
    uint8_t image[store::WORK_RECORD_SIZE] = {};
  };
  Group general, letter, own;
  auto read = [&](const uint8_t* group_code, Group& g) {
    int rc = store::read_by_fields(F_RABATT, 1, {{R::LIEFERANT, supplier}, {R::RABATTGRUPPE, group_code}}, g.image);
    g.found = rc == 0;
    // A group not on file is no error; it reaches the calculation as a null image.
    return rc == store::ERR_NOT_FOUND ? 0 : rc;
  };
  if (int rc = read(reinterpret_cast<const uint8_t*>("000 "), general)) return rc;
  if (int rc = read(reinterpret_cast<const uint8_t*>("DEG "), letter)) return rc;
  if (int rc = read(code, own)) return rc;
  recalculate_article_prices(percent, step, [&](std::string_view g) -> const uint8_t* {
    // Any code but the two fixed ones can only be the article's own, as the calculation asks for
    // no others.
    const Group& found = g == "000 " ? general : g == "DEG " ? letter : own;
    return found.found ? found.image : nullptr;
  });
  return 0;
}

}  // namespace calc
