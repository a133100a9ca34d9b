#pragma once
// The two popups of the invoice entry: the price basis with the minute
// rate, and the purchase price with a markup for the current line.
#include "calc/order_document.h"

namespace invoice_entry {

constexpr int BASIS_WINDOW = 320;
constexpr int PURCHASE_WINDOW = 321;
constexpr unsigned HELP_BASIS_FIELDS = 34100;     // + field (1, 2)
constexpr unsigned HELP_PURCHASE_FIELDS = 34150;  // + field (1, 2)

// Field 1 the price basis (one digit; 5 and above beep and are asked
// again), field 2 the minute rate; F9 the special functions. Leaving
// prices every line again.
void edit_invoice_basis(calc::OrderDocument& doc);

// The purchase price ("%7.2f") and a markup of the line; F1 takes them
// (the line's chosen price becomes the marked-up purchase price), ESC
// leaves the line as it was. True when taken.
bool edit_line_purchase_price(calc::OrderLine& line, calc::OrderHeader& h);

// The price basis with its letter and the minute rate where the invoice
// screens show them (row 5 and 6, column 66).
void show_basis(const calc::OrderHeader& h);

}  // namespace invoice_entry
