/*
 * Draws the fields of a working record at their form positions and prepares them for the field
 * editor. show_record passes each descriptor to show_field, which skips those on_form rejects and
 * prints numbers through format_number. field_spec points the editor at the same record bytes that
 * show_field reads.
 */
#include "master/record_form.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "store/dictionary.h"
#include "ui/screen.h"

namespace master {

int form_page(const store::FieldDescriptor& d) { return d.page >= 0 && d.page < 4 ? d.page : 0; }

// A field the form does not place stays at row 0, column 0 (the title row
// of every form): it is neither shown nor edited.
bool on_form(const store::FieldDescriptor& d) {
  return d.type >= store::FT_TEXT && d.type <= store::FT_TIME && d.length > 0 && d.row >= 0 && d.row < 25 &&
         d.col >= 0 && d.col < 80 && (d.row > 0 || d.col > 0);
}

ui::FieldSpec field_spec(int file, const store::FieldDescriptor& d) {
  ui::FieldSpec s;
  s.data = store::field_ptr(file, d.slot);
  s.row = d.row;
  s.column = d.col;
  s.page = d.page;
  s.mode = d.mode;
  s.type = d.type;
  s.width = d.length;
  s.decimals = d.decimals;
  return s;
}

void format_number(char* out, int size, double value, int width, int decimals) {
  if (width >= size) width = size - 1;
  char text[64];
  int n = std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  // printf widens rather than cuts, so n above width means no fit: with width 5 and 2 decimals 3.5
  // gives " 3.50", but 1234.5 needs 7 characters and gives "*****".
  if (!std::isfinite(value) || n < 0 || n > width) {
    std::memset(out, '*', size_t(width));
    out[width] = 0;
    return;
  }
  std::memcpy(out, text, size_t(n) + 1);
}

void show_field(int file, const store::FieldDescriptor& d) {
  if (!on_form(d)) return;
  const uint8_t* p = store::field_ptr(file, d.slot);
  if (!p) return;
  // Fields of one record can lie on different pages, so the caller's output page is restored at
  // the end.
  int keep = ui::output_page();
  ui::select_output_page(form_page(d));
  ui::set_cursor(d.row, d.col);
  char number[64];
  switch (d.type) {
    case store::FT_INT16:
      format_number(number, sizeof number, store::get_int16(file, d.slot), d.length, 0);
      ui::write_text(number);
      break;
    case store::FT_FLOAT:
      format_number(number, sizeof number, store::get_float(file, d.slot), d.length, d.decimals);
      ui::write_text(number);
      break;
    case store::FT_DOUBLE:
      format_number(number, sizeof number, store::get_double(file, d.slot), d.length, d.decimals);
      ui::write_text(number);
      break;
    default:
      // Zero bytes become blanks, so an empty field still overwrites its full width.
      for (int i = 0; i < d.length; ++i) ui::write_char(p[i] ? p[i] : ' ');
      break;
  }
  ui::select_output_page(keep);
}

void show_record(int file) {
  for (const store::FieldDescriptor& d : store::working_records().dict[file].fields) show_field(file, d);
}

}  // namespace master
