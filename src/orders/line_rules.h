#pragma once
// Rules over the lines of a document that the lines editor and the
// article lookup share: alternative positions and the title slots.
#include <cstddef>

#include "calc/order_document.h"
#include "platform/cp437.h"

namespace orders {

// Only priced kinds 1-4 become alternatives (11-14) and back; the empty
// line, texts and titles never do. True when the kind changed.
bool make_alternative(calc::OrderLine& line);
bool undo_alternative(calc::OrderLine& line);

// A document holds at most this many titles.
constexpr int MAX_DOCUMENT_TITLES = 28;
constexpr const char* TOO_MANY_DOCUMENT_TITLES = "Mehr als 28 Titel sind nicht möglich !"_cp;

// The title lines ("TIT ", "ATIT") of the document, the line at `skip`
// not counted (SIZE_MAX: all).
int count_titles(const calc::OrderDocument& doc, size_t skip = SIZE_MAX);
// A new title `number` (1 ...): the four values of it and of every title
// after it move up one slot; slot `number` keeps its values for the new one.
void open_title_slot(calc::OrderHeader& h, int number);
// Title `number` is gone: the values of the titles after it move down.
void close_title_slot(calc::OrderHeader& h, int number);
// Every line's title number counted anew over the document, positions
// renumbered, and every priced line priced again for its title.
void recount_titles(calc::OrderDocument& doc);

}  // namespace orders
