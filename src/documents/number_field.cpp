/*
 * Shows, edits and fills a six-character number held in the caller's own buffer. Showing and
 * editing both switch back to the screen's colours at the end, so whatever is written next needs
 * no colour change of its own.
 */
#include "documents/number_field.h"

#include <cstring>

#include "documents/order_search.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/screen.h"

namespace documents {

ui::FieldSpec number_field_input(char* number6, int row, int column) {
  return ui::field_input_at(number6, row, column, ui::FIELD_UPPER, 6);
}

void show_number_field(const char* number6, int row, int column) {
  ui::set_colours(0, 3);
  ui::set_cursor(row, column);
  ui::write_text_n(number6, 6);
  ui::set_colours(0, 7);
}

int edit_number_field(char* number6, int row, int column) {
  ui::FieldSpec f = number_field_input(number6, row, column);
  ui::set_colours(0, 3);
  const int key = ui::edit_field(f);
  ui::set_colours(0, 7);
  return key;
}

bool choose_order_number(char* number6) {
  if (search_order() != 0) return false;
  // Six bytes are copied and no terminating zero is added; after a search left without a choice
  // the buffer stays as it was.
  std::memcpy(number6, store::field_ptr(store::F_AUFDAT, slots::aufdat::AUFTRAGSNR), 6);
  return true;
}

}  // namespace documents
