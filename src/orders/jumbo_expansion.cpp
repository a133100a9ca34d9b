// A Jumbo into lines: component by component from the current line on,
// each filled from its article under its own supplier.
#include "orders/jumbo_expansion.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "master/record_lookup.h"
#include "orders/article_lookup.h"
#include "orders/article_read.h"
#include "orders/line_rules.h"
#include "ui/input.h"
#include "store/file_table.h"
#include "ui/messages.h"

namespace orders {

namespace {

using calc::OrderLine;

// The expansion goes two levels deep: the Jumbo and the Jumbos in it.
constexpr int DEEPEST_NESTING = 1;

struct Expansion {
  OrderSession& s;
  int filled = 0;
};

void name_in_message(const char* format, const char* number, int width) {
  char text[96];
  std::snprintf(text, sizeof text, format, width, number);
  show_message(text);
}

void make_supplier_current(const char* supplier) {
  if (uint8_t(supplier[0]) < '!') return;  // a component without one stays with the current supplier
  if (std::memcmp(supplier, master::current_supplier(), 5) != 0)
    master::make_current_supplier(reinterpret_cast<const uint8_t*>(supplier));
}

OrderLine empty_line(int16_t title_number) {
  OrderLine l;
  l.title_number = title_number;
  return l;
}

// On to the line for the next component: the next one when it is still
// empty, else a new empty line there.
void next_line(Expansion& e) {
  std::vector<OrderLine>& lines = e.s.doc.lines;
  const int16_t title = lines[e.s.current].title_number;
  ++e.s.current;
  if (e.s.current >= lines.size()) lines.push_back(empty_line(title));
  else if (lines[e.s.current].kind != calc::KIND_EMPTY)
    lines.insert(lines.begin() + std::ptrdiff_t(e.s.current), empty_line(title));
}

// The components after `first` that a service line takes in: articles
// (services counting as such) until a nested Jumbo or another kind. The
// index of the first component not taken.
size_t absorb(const std::vector<JumboComponent>& comps, size_t first, double multiplier, OrderLine& line) {
  double prices[5], minutes = line.minutes;
  for (int i = 0; i < 5; ++i) prices[i] = line.prices[i];
  size_t c = first;
  for (; c < comps.size(); ++c) {
    const JumboComponent& comp = comps[c];
    if (nested_jumbo(comp)) break;
    if (blank_component(comp)) continue;
    OrderLine probe;
    bool per_jumbo = false;
    if (read_component_article(probe, comp.number, comp.supplier, per_jumbo) != 0) {
      name_in_message("Jumbo-Artikel %.*s nicht gefunden !", comp.number, 15);
      continue;
    }
    if (!item_kind(probe.kind)) break;
    ArticleValues a;
    a.minutes = probe.minutes;
    std::memcpy(a.prices, probe.prices, sizeof a.prices);
    a.kind = probe.kind;
    a.per_jumbo = per_jumbo;
    absorb_component(prices, minutes, comp.quantity, a, multiplier);
  }
  for (int i = 0; i < 5; ++i) line.prices[i] = ui::checked_float(prices[i]);
  line.minutes = ui::checked_float(minutes);
  return c;
}

void expand(Expansion& e, const char* jumbo_article, double multiplier, int nesting) {
  OrderSession& s = e.s;
  if (read_jumbo(jumbo_article + 1) != 0) {
    name_in_message("Jumbo %.*s nicht gefunden !", jumbo_article + 1, 14);
    return;
  }
  const std::vector<JumboComponent> comps = components_of_working_jumbo();
  for (size_t c = 0; c < comps.size(); ++c) {
    const JumboComponent& comp = comps[c];
    if (blank_component(comp)) continue;
    if (nested_jumbo(comp)) {
      if (nesting >= DEEPEST_NESTING) {
        name_in_message("Jumbo %.*s in dritter Ebene wird nicht aufgelöst !"_cp, comp.number + 1, 14);
        continue;
      }
      expand(e, comp.number, calc::round_cents(multiplier * comp.quantity), nesting + 1);
      continue;
    }
    make_supplier_current(comp.supplier);
    int16_t article_kind = calc::KIND_ITEM;
    const int rc = fill_component_line(s, comp.number, article_kind);
    if (rc == FILL_NOT_FOUND) name_in_message("Jumbo-Artikel %.*s nicht gefunden !", comp.number, 15);
    if (rc != FILL_DONE) continue;
    OrderLine& line = s.doc.lines[s.current];
    line.quantity = ui::checked_float(calc::round_cents(multiplier * comp.quantity));
    line.completed = 1;
    if (std::fabs(line.quantity) <= 0.0009f) {
      ui::sound_tone(30, 10);
      float q = 0;
      if (ask_line_quantity(s, q, false)) line.quantity = q;
    }
    if (is_service_kind(article_kind)) {
      std::memcpy(line.article_number, jumbo_article, sizeof line.article_number);
      c = absorb(comps, c + 1, multiplier, line) - 1;
    }
    calc::price_line(s.doc.header, line);
    (void)offer_customer_price(s.doc.header, line);
    ++e.filled;
    next_line(e);
  }
}

}  // namespace

int expand_jumbo(OrderSession& s) {
  std::vector<OrderLine>& lines = s.doc.lines;
  if (s.current >= lines.size()) return 0;
  char jumbo[15];
  std::memcpy(jumbo, lines[s.current].article_number, sizeof jumbo);
  if (jumbo[0] != 'J') return 0;
  char supplier[5];
  std::memcpy(supplier, master::current_supplier(), sizeof supplier);
  // The chosen Jumbo's line is where its first component goes.
  lines[s.current] = empty_line(lines[s.current].title_number);

  Expansion e{s};
  {
    KeepWorkingRecord keep_articles(store::F_AARTIKEL);
    KeepWorkingRecord keep_jumbos(store::F_AJUMBO);
    expand(e, jumbo, s.jumbo_multiplier, 0);
  }

  if (std::memcmp(supplier, master::current_supplier(), 5) != 0)
    master::make_current_supplier(reinterpret_cast<const uint8_t*>(supplier));
  if (lines[s.current].kind == calc::KIND_EMPTY && s.current + 1 < lines.size())
    lines.erase(lines.begin() + std::ptrdiff_t(s.current));
  if (s.current > 0 && lines[s.current - 1].kind == calc::KIND_ALT && make_alternative(lines[s.current]))
    calc::price_line(s.doc.header, lines[s.current]);
  calc::ensure_trailing_empty_line(s.doc);
  (void)calc::renumber_lines(s.doc);  // fewer titles than slots: none refused
  s.doc.header.changed = true;
  s.jumbo_multiplier = 0;
  s.column = 0;
  return e.filled;
}

}  // namespace orders
