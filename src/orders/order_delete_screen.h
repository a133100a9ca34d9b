#pragma once
// "Aufträge/Angebote löschen": an order or quotation chosen by number (or
// from the order list) is shown and, once confirmed, deleted with
// everything stored under its number.
#include "platform/cp437.h"

namespace orders {

constexpr int DELETE_SCREEN = 201;
constexpr unsigned HELP_DELETE_ORDER = 26300;

void delete_orders();

// The second question for a document that was invoiced, naming its state.
constexpr const char* DELETE_QUESTION = " Auftrag/Rechnung wirklich löschen (J/N) : "_cp;
constexpr const char* INVOICED_QUESTION = " Beleg ist %s (Status %c) ! Trotzdem löschen (J/N) : "_cp;

}  // namespace orders
