// Which part of the key and which fields a selection list shows, by file.
#include "master/record_lookup.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"
#include "slots/apers.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "slots/aufmat.h"
#include "slots/kunpreis.h"
#include "slots/langtext.h"
#include "slots/rabatt.h"
#include "slots/wartung.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"

namespace master {

namespace {

using namespace store;

int offset_of(int file, int slot) {
  const FieldDescriptor* d = field_descriptor(file, slot);
  return d ? d->offset : -1;
}

bool is_text(int file, int slot) {
  const FieldDescriptor* d = field_descriptor(file, slot);
  return d && (d->type == FT_TEXT || d->type == FT_UPPER || d->type == FT_DATE || d->type == FT_TIME);
}

int key_field_width(int file, int key_slot) {
  const FileDictionary& d = working_records().dict[file];
  if (key_slot < 1 || key_slot > 5 || d.key_fields[key_slot].empty()) return 0;
  return d.key_fields[key_slot][0].length;
}

constexpr int DEFAULT_COLUMN_SLOT = 1;

void column(ui::ListRequest& r, int which, int slot, int width, int skip = 0) {
  // A number's bytes are no description.
  if (!is_text(r.file, slot) || width <= 0) return;
  int offset = offset_of(r.file, slot) + skip;
  if (which == 1) r.first_offset = offset, r.first_width = width;
  else r.second_offset = offset, r.second_width = width;
}

}  // namespace

ui::ListRequest list_columns(int file, int key_slot, bool browse) {
  ui::ListRequest r;
  r.file = file;
  r.key_slot = key_slot;
  r.key_offset = scoped_prefix_growth(file, key_slot);
  if (file == F_WARTUNG) r.key_offset = 0;  // its keys begin with the customer, which is shown
  r.key_width = key_field_width(file, key_slot);
  switch (file) {
    case F_AKUNDEN: column(r, 1, slots::akunden::NAME, 30); column(r, 2, slots::akunden::STRASSE, 30); break;
    case F_AARTIKEL: r.key_width = 15; column(r, 1, slots::aartikel::TEXT1, 50); break;
    case F_APERS: column(r, 1, slots::apers::NAME, 30); break;
    case F_AREBU:  // customer number and name lie side by side
      column(r, 1, slots::arebu::AUFTRAGSNR, 6); column(r, 2, slots::arebu::KUNDENNR, 45); break;
    case F_AUFDAT: column(r, 1, slots::aufdat::NAME, 30); column(r, 2, slots::aufdat::STRASSE, 30); break;
    case F_LANGTEXT: column(r, 1, slots::langtext::ZEILE, 70); break;
    case F_ALIEFER: column(r, 1, slots::aliefer::NAME, 40); column(r, 2, slots::aliefer::TELEFON, 20); break;
    case F_WARTUNG: column(r, 1, slots::wartung::ANLAGE, 40); column(r, 2, slots::wartung::ANLAGE_STRASSE, 40); break;
    case F_KUNPREIS:
      r.key_width = 15; column(r, 1, slots::kunpreis::ARTIKELNR, 15); column(r, 2, slots::kunpreis::TEXT, 50); break;
    case F_AUFMAT:  // the article number behind the supplier
      r.key_width = 15; column(r, 1, slots::aufmat::LIEFERANT, 15, 5); column(r, 2, slots::aufmat::TEXT, 50); break;
    // Its slot 1 is a number; the description is what the list can show.
    case F_RABATT: column(r, 1, slots::rabatt::TEXT, 40); break;
    // Slot 1 of the others: the name or description, the line of a text.
    default: column(r, 1, DEFAULT_COLUMN_SLOT, browse ? 40 : key_field_width(file, 2)); break;
  }
  return r;
}

}  // namespace master
