#pragma once
// The fields of a document header screen (the order header and the
// stand-alone invoice's): where each value stands, how it is drawn and
// edited, and the message row under them.
#include "ui/input.h"

namespace orders {

struct HeaderField {
  int row, col;
  ui::FieldKind type;
  int width, decimals;
  void* data;
};

// Input fields stand in black on cyan, the rest of the screen black on grey.
void header_field_colours();
void header_text_colours();

// The value as the field shows it when it is not being edited.
void draw_header_value(const HeaderField& f);
// The field editor's description of the field.
ui::FieldSpec header_field_input(const HeaderField& f);

// A message across `row` (white on red), and the row cleared again.
void show_header_message(int row, const char* text);
void clear_header_message(int row);

}  // namespace orders
