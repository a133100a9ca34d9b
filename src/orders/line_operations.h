#pragma once
// The operations of the lines editor on the document in memory, without
// the screen: inserting, appending and deleting lines, alternative
// positions around them and the typed unit price. Every operation keeps
// the trailing empty line last and the position texts renumbered. The
// rules they share with the article lookup are in orders/line_rules.h.
#include <cstddef>
#include <cstdint>

#include "calc/order_document.h"

namespace orders {

// Kinds of lines that carry prices (1-4, 11-14).
inline bool priced_kind(int16_t k) { return k > calc::KIND_EMPTY && k < calc::KIND_TEXT; }
// Kinds whose row shows a quantity and prices and whose quantity is typed.
bool shows_quantity(int16_t k);
// Kinds a typed quantity completes: those that take one, the alternatives
// among them too (a line after an alternative could not be reached else).
inline bool quantity_completes(int16_t k) { return shows_quantity(k); }
inline bool title_kind(int16_t k) { return k == calc::KIND_TITLE || k == calc::KIND_ALT_TITLE; }

// An empty line before line `i` (with its title number); an alternative at
// `i` turns back into 1-4 since no "ALT " line stands before it any more.
// -1 (nothing changed) when no memory could be had.
int insert_line_before(calc::OrderDocument& doc, size_t i);
// An empty line after the last one, with the title number of the line
// before. -1 when no memory could be had.
int append_empty_line(calc::OrderDocument& doc);

// What deleting line `i` involved beyond the line itself.
struct DeletedLine {
  bool deleted = false;
  int16_t jumbo_record = 0;  // the line's own Jumbo composition (aufjum), 0 none
  char article_number[15] = {};
};
// Deletes line `i` when it has a successor (the trailing empty line is
// never deleted). An "ALT " line gives back the next line's kind, a title
// moves the four values of the titles after it down by one slot (every
// line then gets its title number again and the priced lines are priced
// again); a "ZU  " line is counted off.
DeletedLine delete_line(calc::OrderDocument& doc, size_t i);

// The copied lines [at, at + count) are in the document: the titles among
// them take slots of their own with the values their title lines carry,
// the titles after them move up; every line gets its title number again.
void take_copied_titles(calc::OrderDocument& doc, size_t at, size_t count);

// The unit price X typed for a priced line: kind 3 takes it as labour,
// the others split it by their material and labour parts (all material
// when both are 0); a line without a purchase price gets its sale prices
// derived back from the material part. The line is fixed ('Z').
// `markups` are the company's four sales markups in percent.
void set_unit_price(const calc::OrderHeader& h, calc::OrderLine& line, double x, const double markups[4]);

// The document after a change of its lines: trailing empty line and
// position numbering. The number of titles numbering refused.
int lines_changed(calc::OrderDocument& doc);

}  // namespace orders
