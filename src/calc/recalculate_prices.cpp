/*
 * Derives the net purchase price and the four sale prices of the current article and puts them
 * back into its working record, without saving that record. A state letter and a factor come
 * first, from the article's own discounts or else from its discount group. Together with the group
 * entries "000 " and "DEG " they decide which stored price the net price starts from, and the
 * markups then build the sale prices on it. The article and the company parameters must be in
 * their working records before the call.
 */
#include "calc/recalculate_prices.h"

#include <cmath>
#include <cstring>
#include <string>

#include "calc/money.h"
#include "slots/aartikel.h"
#include "slots/aparams.h"
#include "slots/rabatt.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"

namespace calc {

namespace {

namespace art = slots::aartikel;
namespace rab = slots::rabatt;

// A missing group, a slot that is not a double and a non-finite value all read as 0, so callers
// need no null check.
double group_double(const uint8_t* group, int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_RABATT, slot);
  if (!group || !d || d->type != store::FT_DOUBLE) return 0;
  double v;
  std::memcpy(&v, group + d->offset, sizeof v);
  return std::isfinite(v) ? v : 0;
}

// Control bytes and blanks count as no letter; the unsigned comparison keeps bytes above 127 from
// being taken for them.
char group_letter(const uint8_t* group) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_RABATT, rab::KENNZEICHEN);
  if (!group || !d) return ' ';
  char c = char(group[d->offset]);
  return uint8_t(c) < '!' ? ' ' : c;
}

double article(int slot) {
  double v = store::get_double(store::F_AARTIKEL, slot);
  return std::isfinite(v) ? v : 0;
}

// The three discount rules in their order, a later one overriding the
// factor: multiplier (as a factor up to 10, else in hundredths), discount
// percent, surcharge percent.
void apply_discounts(double multiplier, double discount, double surcharge, double& f, char& state) {
  // The rules replace the factor and do not multiply: multiplier 65 gives 0.65, a discount of 30
  // then makes it 0.70, and a surcharge of 20 makes it 1.20 and moves the base to the net price
  // with 'N'.
  if (amount_present(multiplier)) {
    f = multiplier <= 10 ? multiplier : multiplier * 0.01;
    state = 'B';
  }
  if (amount_present(discount)) {
    f = (100 - discount) * 0.01;
    state = 'B';
  }
  if (amount_present(surcharge)) {
    f = (100 + surcharge) * 0.01;
    state = 'N';
  }
}

// Articles numbered from "40000 " to "48800 " prefer the third price
// under a pricing letter.
bool in_third_price_range(const uint8_t* number) {
  // Compares characters, not numbers: "41    " lies inside the range although it is short,
  // "48800A" lies outside.
  return std::memcmp(number, "40000 ", 6) >= 0 && std::memcmp(number, "48800 ", 6) <= 0;
}

// On false `net` is untouched, and the caller goes on to net_by_state.
bool net_by_letter(char letter, double& net) {
  double list3 = article(art::PREIS3), netto = article(art::NETTOPREIS);
  if (letter == 'W') {
    if (!amount_present(list3)) return false;
    net = list3;
    return true;
  }
  const uint8_t* number = store::field_ptr(store::F_AARTIKEL, art::ARTIKELNR);
  if (number && in_third_price_range(number) && amount_present(list3)) {
    net = list3;
    return true;
  }
  if (amount_present(netto)) {
    net = netto;
    return true;
  }
  return false;
}

bool net_by_state(char state, double f, double& net) {
  double price = 0;
  switch (state) {
    case 'B': price = article(art::LISTENPREIS); break;
    case 'N': price = article(art::NETTOPREIS); break;
    case 'W': price = article(art::PREIS3); break;
    default:
      price = article(art::NETTOPREIS);
      if (!amount_present(price)) price = article(art::LISTENPREIS);
  }
  if (!amount_present(price)) return false;
  net = price * f;
  return true;
}

}  // namespace

void recalculate_article_prices(double percent, double step, const DiscountGroupSource& groups) {
  constexpr int A = store::F_AARTIKEL;
  // The stored prices are loaded first, so a price that finds no new basis keeps its old value.
  double net = article(art::EK_NETTO);
  double sale[4], markup[4];
  for (int i = 0; i < 4; ++i) {
    sale[i] = article(art::VK1 + i);
    markup[i] = store::get_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK1 + i);
  }
  char state = ' ';
  double f = 0;

  double general = group_double(groups("000 "), rab::MULTIPLIKATOR) * 0.01;
  char letter = group_letter(groups("DEG "));

  std::string code = store::get_text(A, art::RABATTGRUPPE);
  // This image is used down to the markups and must stay valid that long; the two earlier ones are
  // read at once and dropped.
  const uint8_t* own_group = groups(code);
  double m = article(art::MULTIPLIKATOR), d = article(art::RABATT_EIGEN), s = article(art::AUFSCHLAG_EIGEN);
  if (amount_present(m) || amount_present(d) || amount_present(s)) {
    apply_discounts(m, d, s, f, state);
  } else if (!own_group) {
    state = 'N';
    f = 1;
  } else {
    apply_discounts(group_double(own_group, rab::MULTIPLIKATOR), group_double(own_group, rab::RABATT),
                    group_double(own_group, rab::AUFSCHLAG), f, state);
    // A group without any rule leaves f at 0, which would wipe out the price; 1 takes it
    // unchanged.
    if (f <= 0.009) f = 1;
  }
  if (own_group) {
    for (int i = 0; i < 4; ++i) {
      double k = group_double(own_group, rab::AUFSCHLAG_VK1 + i);
      if (amount_present(k)) markup[i] = k;
    }
    // The group's letter wins even over the state from the article's own discounts: own discount
    // 30 with letter 'N' gives 0.70 of the net price, not of the list price.
    char l = group_letter(own_group);
    if (l != ' ') state = l;
  }

  double netto = article(art::NETTOPREIS);
  // The general multiplier bypasses f: a net price of 200 with 90 in "000 " gives 180, whatever
  // the discounts say.
  if (general > 0.009 && netto > 0.009 && state != 'W') net = netto * general;
  else if (letter != ' ' && net_by_letter(letter, net)) {}
  else (void)net_by_state(state, f, net);  // no price to take: the net price stays

  if (amount_present(percent)) net *= (100 + percent) * 0.01;
  double factor = article(art::FAKTOR_NETTO);
  if (factor > 0.01) net = round_cents(factor * net);

  if (amount_present(net)) {
    // Net 100 with 5 % material cost is 105, and a markup of 20 makes that 126. Without a markup
    // the first price is the cost itself and the second keeps its old value.
    double cost = net + net * 0.01 * store::get_double(store::F_APARAMS, slots::aparams::MATERIALKOSTEN);
    auto marked = [&](int i) { return cost + cost * 0.01 * markup[i]; };
    sale[0] = amount_present(markup[0]) ? marked(0) : cost;
    if (amount_present(markup[1])) sale[1] = marked(1);
    double list3 = article(art::PREIS3), list = article(art::LISTENPREIS);
    if (amount_present(markup[2])) sale[2] = marked(2);
    else if (amount_present(list3)) sale[2] = list3;
    if (amount_present(markup[3])) sale[3] = marked(3);
    else if (amount_present(list)) sale[3] = list;
  } else if (amount_present(percent)) {
    for (double& v : sale) v *= (100 + percent) * 0.01;
  }

  // Rounding to the step comes last, so the markups work on the finer net price.
  store::set_double(A, art::EK_NETTO, round_to_step(net, step));
  for (int i = 0; i < 4; ++i) store::set_double(A, art::VK1 + i, round_to_step(sale[i], step));
}

void recalculate_article_prices(double percent, double step) {
  std::string supplier = store::get_text(store::F_AARTIKEL, art::LIEFERANT);
  static thread_local uint8_t image[2][store::WORK_RECORD_SIZE];
  int used = 0;
  recalculate_article_prices(percent, step, [&](std::string_view group) -> const uint8_t* {
    // Results alternate between two buffers per thread: an image survives one further lookup and
    // is overwritten by the second. Any read error counts as a missing group.
    uint8_t* out = image[used++ % 2];
    std::string code(group);
    code.resize(4, ' ');
    int rc = store::read_by_fields(store::F_RABATT, 1,
                                   {{rab::LIEFERANT, supplier.data(), 5}, {rab::RABATTGRUPPE, code.data(), 4}}, out);
    return rc == 0 ? out : nullptr;
  });
}

}  // namespace calc
