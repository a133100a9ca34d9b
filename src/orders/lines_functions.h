#pragma once
// "Sonderfunktionen" (F9) of the lines editor.
#include "orders/order_session.h"

namespace orders {

// The menu; a command for the flow (long texts, header, copy lines, search
// mode, calculation) or 0 when the chosen function ran here.
int lines_functions(OrderSession& s);

}  // namespace orders
