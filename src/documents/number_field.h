#pragma once
// The field where a screen asks for a six-character order or invoice
// number: shown and edited in the input colours (black on cyan), the
// screen's black on grey after, and F7's order list filling it.
#include "ui/input.h"

namespace documents {

// The field editor's description of the number at (row, column).
ui::FieldSpec number_field_input(char* number6, int row, int column);

void show_number_field(const char* number6, int row, int column);
// The key the field was left with.
int edit_number_field(char* number6, int row, int column);

// The order list: true when an order was taken, its number then in
// `number6` (and its record in the working record of aufdat).
bool choose_order_number(char* number6);

}  // namespace documents
