#pragma once
// The first column of a line: the search term the article lookup fills
// the line from. On the empty line Enter always searches (an empty term
// repeats the last one); on a filled line a typed term fills it anew and
// Enter alone goes on to the next column. A free position ("*") takes its
// description here instead.
#include "orders/order_session.h"

namespace orders {

// Returned when a Jumbo was chosen and waits for its expansion.
constexpr int FIRST_COLUMN_COMMAND_JUMBO = -7;

// Edits the column on the current row (`width`: the search mode's term);
// the field editor's result, or EDIT_LEFT_BY_GLOBAL when a lookup ran (the
// session's column then says where the input goes on).
int first_column_entry(OrderSession& s, int width);

}  // namespace orders
