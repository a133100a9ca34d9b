#pragma once
// The document's own head and foot texts (auftext), chosen by the kind of
// printout they belong to.
#include "calc/order_document.h"

namespace orders {

constexpr unsigned HELP_DOCUMENT_TEXTS = 26150;  // menu items base + 100 x item

// The menu of the eight texts (head and foot of quotation, order
// confirmation, invoice, delivery note) and the editor on the chosen one.
// A text the document does not have yet starts as a copy of the default
// text assigned to that kind, so that the editor shows what would print.
void edit_document_texts(const calc::OrderHeader& h);

// The head and foot text of one kind of printout (the stand-alone
// invoices' own texts), with the same start from the default text.
constexpr unsigned HELP_KIND_TEXTS = 34000;  // items 1 and 2: + 100 x item
void edit_kind_texts(const calc::OrderHeader& h, int16_t kind);

}  // namespace orders
