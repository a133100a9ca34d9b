#pragma once
// A file's form: the fields of its working record at the screen positions
// its dictionary gives, shown and edited page by page.
#include "store/dictionary.h"
#include "ui/input.h"

namespace master {

// Fields stand out from the form in these colours (the forms mark their
// cells the same way).
constexpr int FIELD_FG = 0, FIELD_BG = 3;

// Screen page (0..3) a descriptor's field stands on.
int form_page(const store::FieldDescriptor& d);
// Fields the form shows and edits (types 0..6 with a width).
bool on_form(const store::FieldDescriptor& d);

// The field editor's arguments for a descriptor, on the field's bytes in
// the working record of `file`.
ui::FieldSpec field_spec(int file, const store::FieldDescriptor& d);

// One field / every field of the working record at its form position, on
// its page: text, date and time as stored, numbers right-aligned in their
// width with the dictionary's decimals.
void show_field(int file, const store::FieldDescriptor& d);
void show_record(int file);

// Fits a number into `width` cells as the form shows it; "*" when it does
// not fit.
void format_number(char* out, int size, double value, int width, int decimals);

}  // namespace master
