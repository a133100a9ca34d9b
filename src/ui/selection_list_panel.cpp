// The "Weitere Informationen" panel of customer, article and product group
// lists: details of the highlighted record below the rows.
#include <cstring>

#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "slots/aliefer.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/list_window.h"
#include "ui/screen.h"

namespace ui::list {

namespace {

constexpr int VALUE_COL = 13;

struct PanelLine {
  const char* label;
  int slot;   // field of the listed record; -1: the supplier's name
  int width;
};

struct Panel {
  int header_row;
  const char* header;
  PanelLine lines[3];
  int count;
};

const Panel* panel_of(int file) {
  static const Panel CUSTOMERS = {19, "Weitere Informationen zum unterlegten Kunden",
                                  {{"Telefax    :", slots::akunden::TELEFAX, 20},
                                   {"Telefon    :", slots::akunden::TELEFON, 20}}, 2};
  static const Panel ARTICLES = {18, "Weitere Informationen zum unterlegten Artikel",
                                 {{"Dimension  :", slots::aartikel::TEXT2, 50}, {"Match-Code :", slots::aartikel::MATCHCODE, 15},
                                  {"Lieferant  :", -1, 40}}, 3};
  static const Panel GROUPS = {19, "Weitere Informationen zur Warengruppe", {{"Lieferant  :", -1, 40}}, 1};
  switch (file) {
    case store::F_AKUNDEN: return &CUSTOMERS;
    case store::F_AARTIKEL: return &ARTICLES;
    case store::F_WGRUPPE: return &GROUPS;
    default: return nullptr;
  }
}

const uint8_t* field_in(const uint8_t* record, int file, int slot, int width) {
  const store::FieldDescriptor* d = store::field_descriptor(file, slot);
  if (!d || d->offset < 0 || d->offset + width > store::WORK_RECORD_SIZE) return nullptr;
  return record + d->offset;
}

void put_value(int row, const uint8_t* bytes, int width, int room) {
  set_cursor(row, VALUE_COL);
  repeat_char(' ', room);
  if (!bytes) return;
  for (int i = 0; i < width && i < room; ++i) write_char(bytes[i] < ' ' ? ' ' : bytes[i]);
}

// The supplier record of a listed article or product group, read into a
// buffer of its own so that no working record changes.
bool read_supplier(const uint8_t* number, uint8_t* supplier) {
  if (!number) return false;
  return store::read_by_fields(store::F_ALIEFER, 1, {{slots::aliefer::NUMMER, number, 5}}, supplier) == 0;
}

}  // namespace

void draw_panel(const ListWindow& w, int file) {
  const Panel* p = panel_of(file);
  if (!p) return;
  // The blanks carry the head's colours: the whole row is the head.
  set_colours(15, 4);
  set_cursor(p->header_row, 0);
  repeat_char(' ', w.width - 1);
  set_cursor(p->header_row, 1);
  write_text(p->header);
  set_colours(ColourScheme::LIST_FG, ColourScheme::LIST_BG);
  for (int i = 0; i < p->count; ++i) {
    set_cursor(p->header_row + 1 + i, 0);
    write_text(p->lines[i].label);
  }
}

void show_panel(const ListWindow& w, int file, const uint8_t* record) {
  const Panel* p = panel_of(file);
  if (!p) return;
  int room = w.width - 1 - VALUE_COL;
  int supplier_slot = store::supplier_slot(file);
  for (int i = 0; i < p->count; ++i) {
    const PanelLine& line = p->lines[i];
    int row = p->header_row + 1 + i;
    if (line.slot >= 0) {
      put_value(row, field_in(record, file, line.slot, line.width), line.width, room);
      continue;
    }
    uint8_t supplier[store::WORK_RECORD_SIZE];
    bool found = read_supplier(field_in(record, file, supplier_slot, 5), supplier);
    (void)store::set_lock_mode(1);
    put_value(row, found ? field_in(supplier, store::F_ALIEFER, slots::aliefer::NAME, 40) : nullptr, 40, room);
    if (file == store::F_WGRUPPE)  // the second line of the supplier's address below its name
      put_value(row + 1, found ? field_in(supplier, store::F_ALIEFER, slots::aliefer::ORT, 40) : nullptr, 40, room);
  }
}

}  // namespace ui::list
