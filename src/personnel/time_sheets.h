#pragma once
// The time sheets of orders: choose an order (F7: the order search), a
// staff member (F7: the personnel list), book his hours on up to 18
// working days of the order, and see the sums of the staff member and of
// the order and who else worked on it. F8 prints the bonus settlement of
// the order.
namespace personnel {

constexpr int TIME_SHEET_SCREEN = 321;
constexpr int TIME_SHEET_HELP = 32000;  // + 1 order, + 2 staff member, + 3 hours

// The screen behind its menu item; returns when it is left with ESC.
void time_sheet_entry();

}  // namespace personnel
