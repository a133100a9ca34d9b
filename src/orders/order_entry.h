#pragma once
// "Aufträge/Angebote erfassen/ändern": the header, the lines, the
// calculation, saving and leaving of one document after the other.
#include "orders/order_session.h"

namespace orders {

// The module entry; the menu passes 1.
void enter_orders(int variant);

// One command of the lines editor as the flow carries it out; the next
// header command, or HEADER_TO_LINES to go on in the lines.
int act_on_lines_command(OrderSession& s, int command);

}  // namespace orders
