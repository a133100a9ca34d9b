#pragma once
// The first column of the empty line: the search term the article lookup
// fills the line from.
#include "orders/order_session.h"

namespace orders {

// Returned when a Jumbo was chosen and waits for its expansion.
constexpr int FIRST_COLUMN_COMMAND_JUMBO = -7;

// Edits the term (`width` characters) on the current row; the field
// editor's result. A filled line goes on to its quantity (the session's
// column says where).
int first_column_entry(OrderSession& s, int width, int variant);

}  // namespace orders
