/*
 * Keeps line kinds, title numbers and the header's title slots in step. When a title comes or
 * goes, the slots have to be shifted first; recount_titles then numbers the lines and prices them
 * from the slots now in place. Counting and shifting both stop at LAST_TITLE.
 */
#include "orders/line_rules.h"

#include "calc/order_calculation.h"

namespace orders {

using calc::KIND_ALTERNATIVE_OFFSET;
using calc::KIND_ITEM;
using calc::KIND_SPECIAL;

bool make_alternative(calc::OrderLine& line) {
  if (line.kind < KIND_ITEM || line.kind > KIND_SPECIAL) return false;
  line.kind = int16_t(line.kind + KIND_ALTERNATIVE_OFFSET);
  return true;
}

bool undo_alternative(calc::OrderLine& line) {
  if (line.kind < KIND_ITEM + KIND_ALTERNATIVE_OFFSET || line.kind > KIND_SPECIAL + KIND_ALTERNATIVE_OFFSET)
    return false;
  line.kind = int16_t(line.kind - KIND_ALTERNATIVE_OFFSET);
  return true;
}

namespace {
bool is_title(const calc::OrderLine& l) { return l.kind == calc::KIND_TITLE || l.kind == calc::KIND_ALT_TITLE; }
}  // namespace

int count_titles(const calc::OrderDocument& doc, size_t skip) {
  int n = 0;
  for (size_t i = 0; i < doc.lines.size(); ++i)
    if (i != skip && is_title(doc.lines[i])) ++n;
  return n;
}

void open_title_slot(calc::OrderHeader& h, int number) {
  if (number < 1 || number > calc::LAST_TITLE) return;
  // Runs from the top down so each value is read before it is overwritten: for number 2, slot 4
  // takes slot 3 before slot 3 takes slot 2. The last slot's old values drop out.
  for (int slot = calc::LAST_TITLE; slot > number; --slot) h.titles[slot] = h.titles[slot - 1];
}

void close_title_slot(calc::OrderHeader& h, int number) {
  if (number < 1 || number > calc::LAST_TITLE) return;
  for (int slot = number; slot < calc::LAST_TITLE; ++slot) h.titles[slot] = h.titles[slot + 1];
}

void recount_titles(calc::OrderDocument& doc) {
  int16_t title = 0;
  for (calc::OrderLine& l : doc.lines) {
    // Lines before the first title get 0.
    if (is_title(l) && title < calc::LAST_TITLE) ++title;
    l.title_number = title;
  }
  (void)calc::renumber_lines(doc);  // a title beyond the slots cannot arise: the count is bounded above
  for (calc::OrderLine& l : doc.lines)
    if (l.kind > calc::KIND_EMPTY && l.kind < calc::KIND_TEXT) calc::price_line(doc.header, l);
}

}  // namespace orders
