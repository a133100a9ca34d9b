#pragma once
// The lines editor of an order or quotation: the rows of its lines, the
// four columns of the current line (first column, quantity, unit price,
// position text) and the keys that end in a command for the entry's flow
// (LinesCommand; run_lines_command carries out those on the lines).
#include "orders/order_session.h"

namespace orders {

// Edits from the session's current line and column until a key or menu
// item gives a command; returns it. The header's current title is then
// the current line's. `variant` is the entry's (1 orders and quotations).
int edit_order_lines(OrderSession& s, int variant);

}  // namespace orders
