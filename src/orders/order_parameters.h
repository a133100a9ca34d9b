#pragma once
// The order parameter window and the choice of the engineer office and
// the architect of an order.
#include "calc/order_document.h"

namespace orders {

constexpr int PARAMETER_WINDOW = 200;
constexpr int PLANNER_WINDOW = 201;
constexpr unsigned HELP_PARAMETER_FIELDS = 26100;  // + field
constexpr unsigned HELP_PLANNER = 26200;

constexpr int PLANNER_ENGINEER = 1;
constexpr int PLANNER_ARCHITECT = 2;

// "Auftragsparameter bearbeiten": 14 fields; F1 or ESC end.
void edit_order_parameters(calc::OrderHeader& h);

// Shows the planner's number with name, street and town of that customer;
// a typed number is looked up, F7 opens the customer list, F1 stores the
// number as engineer office (kind 1) or architect (kind 2), ESC leaves it
// as it was. True when a number was stored.
bool select_planner(calc::OrderHeader& h, int kind);

}  // namespace orders
