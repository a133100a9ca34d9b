#pragma once
// What the entry's flow does with the lines editor's commands that work on
// the lines alone: moving, paging, inserting, deleting, long texts, the
// calculation, copying lines and the search mode. The others (load another
// document, leave, expand a Jumbo, header, save) are the flow's own.
#include <cstddef>

#include "orders/order_session.h"

namespace orders {

constexpr int COMMAND_DONE = 0;
constexpr int COMMAND_REFUSED = -1;  // beeped: nothing changed
constexpr int COMMAND_NOT_LINES = 1; // a command of the flow

// Carries out command `command` of edit_order_lines on the session; the
// screen is drawn anew by the next edit_order_lines.
int run_lines_command(OrderSession& s, int command);

// Command 97 on the document: the lines of another document chosen in the
// order search, inserted before the current line. The number of lines
// copied, 0 when none was chosen, -1 when nothing could be read.
int copy_lines_from_other(OrderSession& s);
}  // namespace orders
