#include "orders/header_fields.h"

#include "ui/screen.h"

namespace orders {

void header_field_colours() { ui::set_colours(0, 3); }
void header_text_colours() { ui::set_colours(0, 7); }

void draw_header_value(const HeaderField& f) {
  header_field_colours();
  ui::set_cursor(f.row, f.col);
  switch (f.type) {
    case ui::FIELD_DOUBLE: ui::print_at_cursor("%*.*f", f.width, f.decimals, *static_cast<double*>(f.data)); break;
    case ui::FIELD_INT: ui::print_at_cursor("%*d", f.width, int(*static_cast<int16_t*>(f.data))); break;
    default: {
      const char* text = static_cast<const char*>(f.data);
      for (int i = 0; i < f.width; ++i) ui::write_char(uint8_t(text[i] < ' ' ? ' ' : text[i]));
    }
  }
  header_text_colours();
}

ui::FieldSpec header_field_input(const HeaderField& f) {
  ui::FieldSpec input;
  input.data = f.data;
  input.row = int16_t(f.row);
  input.column = int16_t(f.col);
  input.type = int16_t(f.type);
  input.width = int16_t(f.width);
  input.decimals = int16_t(f.decimals);
  return input;
}

void show_header_message(int row, const char* text) {
  ui::set_colours(15, 4);
  ui::set_cursor(row, 0);
  ui::repeat_char(' ', 80);
  ui::set_cursor(row, 1);
  ui::write_text(text);
  header_text_colours();
}

void clear_header_message(int row) {
  header_text_colours();
  ui::set_cursor(row, 0);
  ui::repeat_char(' ', 80);
}

}  // namespace orders
