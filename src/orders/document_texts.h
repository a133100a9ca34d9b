#pragma once
// "Kopf-und Fußtexte bearbeiten": the document's own head and foot texts
// (auftext, under its number and the code of the printout they belong to).
#include "calc/order_document.h"

namespace orders {

// A menu of the printouts' head and foot texts; the chosen one opens in
// the text editor. The printouts take a document's own text before the
// default one of the text assignments.
void edit_document_texts(const calc::OrderHeader& h);

// The head and foot text of one kind of printout (the stand-alone
// invoices' own texts), with the same start from the default text.
constexpr unsigned HELP_KIND_TEXTS = 34000;  // items 1 and 2: + 100 x item
void edit_kind_texts(const calc::OrderHeader& h, int16_t kind);

}  // namespace orders
