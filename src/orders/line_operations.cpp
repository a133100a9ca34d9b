/*
 * Changes the document's line list and then repairs what depends on it: the trailing empty line,
 * the position texts, the title numbers, the header's title slots and the prices. Inserting and
 * deleting end in lines_changed; copied or deleted titles also go through recount_titles, which
 * prices the lines against the shifted slots. The slots must therefore be moved before the
 * recount. A typed unit price works on one line and leaves the list as it is.
 */
#include "orders/line_operations.h"

#include <cstring>
#include <new>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "orders/line_rules.h"

namespace orders {

using calc::OrderDocument;
using calc::OrderHeader;
using calc::OrderLine;

bool shows_quantity(int16_t k) {
  return priced_kind(k) || k == calc::KIND_PAGE_NUMBER ||
         (k >= calc::KIND_SURCHARGE && k <= calc::KIND_BLOCK_SURCHARGE_W) || k == calc::KIND_INCLUSIVE_START;
}

namespace {

// The slot of the title at line `i` by its place among the titles (hand
// numbering leaves title numbers as they were).
int title_slot_at(const OrderDocument& doc, size_t i) {
  int n = 0;
  for (size_t j = 0; j <= i && j < doc.lines.size(); ++j)
    if (title_kind(doc.lines[j].kind)) ++n;
  return n;
}

void lower_alternative(OrderDocument& doc, size_t i) {
  if (i < doc.lines.size() && undo_alternative(doc.lines[i])) calc::price_line(doc.header, doc.lines[i]);
}

}  // namespace

int insert_line_before(OrderDocument& doc, size_t i) {
  if (i > doc.lines.size()) i = doc.lines.size();
  try {
    OrderLine empty;
    empty.title_number = i < doc.lines.size() ? doc.lines[i].title_number : 0;
    doc.lines.insert(doc.lines.begin() + std::ptrdiff_t(i), std::move(empty));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // The line that stood at `i` is now at i + 1; after an append that index is past the end and
  // lower_alternative ignores it.
  lower_alternative(doc, i + 1);
  (void)lines_changed(doc);
  return 0;
}

int append_empty_line(OrderDocument& doc) {
  try {
    OrderLine empty;
    empty.title_number = doc.lines.empty() ? 0 : doc.lines.back().title_number;
    doc.lines.push_back(std::move(empty));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

DeletedLine delete_line(OrderDocument& doc, size_t i) {
  DeletedLine d;
  if (i + 1 >= doc.lines.size()) return d;
  OrderHeader& h = doc.header;
  const OrderLine& line = doc.lines[i];
  d.deleted = true;
  d.jumbo_record = line.jumbo_record;
  std::memcpy(d.article_number, line.article_number, sizeof d.article_number);
  // Kind and slot are taken before the erase, since `line` refers to the successor afterwards.
  const int16_t kind = line.kind;
  const int slot = title_kind(kind) ? title_slot_at(doc, i) : 0;
  if (kind == calc::KIND_SURCHARGE && h.surcharge_lines > 0) --h.surcharge_lines;
  if (kind == calc::KIND_ALT) lower_alternative(doc, i + 1);
  doc.lines.erase(doc.lines.begin() + std::ptrdiff_t(i));
  if (slot > 0) {
    close_title_slot(h, slot);
    recount_titles(doc);
  }
  (void)lines_changed(doc);
  h.changed = true;
  return d;
}

void take_copied_titles(OrderDocument& doc, size_t at, size_t count) {
  int before = 0, copied = 0;
  for (size_t i = 0; i < doc.lines.size() && i < at + count; ++i) {
    if (!title_kind(doc.lines[i].kind)) continue;
    if (i < at) ++before;
    else ++copied;
  }
  // Each call opens one slot at the same place: with 2 titles before and 2 copied, old title 3
  // moves to 4, then to 5, leaving 3 and 4 for the copies.
  for (int k = 0; k < copied; ++k) open_title_slot(doc.header, before + 1);
  int16_t title = 0;
  for (size_t i = 0; i < doc.lines.size() && i < at + count; ++i) {
    OrderLine& l = doc.lines[i];
    if (title_kind(l.kind) && title < calc::LAST_TITLE) ++title;
    // A copied title brings its values along (title lines carry them).
    if (i >= at && l.kind == calc::KIND_TITLE && title > before) {
      l.title_number = title;
      calc::title_params_from_line(doc.header, l);
    }
  }
  recount_titles(doc);
  (void)lines_changed(doc);
}

void set_unit_price(const OrderHeader& h, OrderLine& line, double x, const double markups[4]) {
  if (!priced_kind(line.kind)) return;
  if (calc::labour_only_kind(line.kind)) {
    line.labour_price = float(x);
  } else {
    const double s = double(line.material_price) + double(line.labour_price);
    if (calc::amount_present(s)) {
      // Labour takes the remainder, so the rounded parts still add up to x: 10 and 20 with x = 100
      // become 33.33 and 66.67.
      const double m = calc::round_cents(double(line.material_price) / s * x);
      line.material_price = float(m);
      line.labour_price = float(calc::round_cents(x - m));
    } else {
      line.material_price = float(x);
    }
  }
  if (calc::amount_is_zero(line.prices[0])) {
    const calc::TitleParams& tp = h.titles[calc::title_slot(line.title_number)];
    const double surcharge = tp.material_surcharge + 100, cost = tp.material_cost + 100;
    // A surcharge or material cost of -100 % leaves the sale prices alone
    // instead of dividing by 0.
    if (calc::amount_present(surcharge) && calc::amount_present(cost)) {
      // Takes surcharge and cost rate out again to reach the purchase price: 120 with 20 %
      // surcharge and 25 % cost gives 100, then 80. Each sale price goes forward from there: 1.25
      // × 80 = 100, and a 30 % markup makes 130.
      double ek = calc::round_cents(double(line.material_price) / surcharge * 100);
      ek = calc::round_cents(ek / cost * 100);
      for (int i = 1; i <= 4; ++i) {
        const double p = calc::round_cents(cost * 0.01 * ek);
        line.prices[i] = float(calc::round_cents((markups[i - 1] + 100) * 0.01 * p));
      }
    }
  }
  line.price_mode = 'Z';
  calc::price_line(h, line);
}

int lines_changed(OrderDocument& doc) {
  calc::ensure_trailing_empty_line(doc);
  return calc::renumber_lines(doc);
}

}  // namespace orders
