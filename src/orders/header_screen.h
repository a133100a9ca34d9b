#pragma once
// The header screen of the order entry ("Auftragskopf"): number, customer,
// address, site, references and the conditions of the document.
#include "orders/order_session.h"

namespace orders {

constexpr int HEADER_SCREEN = 200;
constexpr int HEADER_FIELDS = 26;
constexpr int HEADER_MESSAGE_ROW = 22;

// Help numbers: the fields 26000 + field; the special functions' own
// items (6-10) base + 100 x item.
constexpr unsigned HELP_HEADER_FIELDS = 26000;
constexpr unsigned HELP_HEADER_FUNCTIONS = 25960;

// Mode 0 enters a document (its number first), mode 1 comes back from the
// lines. Returns HEADER_LEAVE, HEADER_TO_LINES, HEADER_SAVE_AS_NEW or
// HEADER_SAVE; every command but leaving has a chosen number.
int edit_order_header(OrderSession& s, int mode);

// Draws the screen with every value of the header.
bool draw_order_header(const OrderSession& s);

// Travel time per day and direction: 0 <= t < 240 (the working day of
// 480 minutes less both ways must stay above 0).
bool travel_minutes_valid(double t);

}  // namespace orders
