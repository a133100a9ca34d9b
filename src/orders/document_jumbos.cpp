// The composition of a document's Jumbo line, edited in the working
// record of ajumbo on the Jumbo form's component lines and kept with the
// document in aufjum. The caller's working records stay as they were.
#include "orders/document_jumbos.h"

#include <cstring>
#include <vector>

#include "calc/order_calculation.h"
#include "master/jumbo_components.h"
#include "master/record_form.h"
#include "master/record_lookup.h"
#include "orders/article_lookup.h"
#include "orders/article_read.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aufjum.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::OrderLine;
using store::F_AJUMBO;
using store::F_AUFJUM;
namespace JU = slots::ajumbo;
namespace AJ = slots::aufjum;

constexpr int SCREEN = 240;
constexpr unsigned HELP_COMPONENT_NUMBER = 28900;
constexpr unsigned HELP_COMPONENT_QUANTITY = 28901;
constexpr int POSITION_ROW = 1, POSITION_COL = 14, JUMBO_COL = 37;
constexpr int TEXT_ROW = 2, TEXT_COL = 14;
constexpr int COMPONENTS_OFFSET = 80;  // the components of ajumbo, as aufjum keeps them
constexpr int COMPONENTS_SIZE = 640;
constexpr int VALUE_FG = 15, VALUE_BG = 1;

// The composition being edited: where it came from and what it was.
struct Composition {
  bool own = false;         // read from aufjum
  int16_t record = 0;       // its record number there (0: not yet stored)
  uint8_t master[COMPONENTS_SIZE] = {};  // the master record's components
  uint8_t loaded[COMPONENTS_SIZE] = {};  // as shown first
};

uint8_t* components() { return store::record_of(F_AJUMBO) + COMPONENTS_OFFSET; }
bool changed(const Composition& c) { return std::memcmp(components(), c.loaded, COMPONENTS_SIZE) != 0; }

// The line's composition into the working record of ajumbo: the
// document's own when it has one, else the master's.
bool load(const calc::OrderHeader& h, const OrderLine& line, Composition& c) {
  c = Composition{};
  const char* jumbo = line.article_number + 1;
  const bool have_master = read_jumbo(jumbo) == 0;
  if (have_master) std::memcpy(c.master, components(), COMPONENTS_SIZE);
  else store::clear_record(F_AJUMBO);
  if (line.jumbo_record != 0) {
    KeepWorkingRecord keep(F_AUFJUM);
    int16_t record = line.jumbo_record;
    if (read_into_working(F_AUFJUM, {{AJ::AUFTRAGSNR, h.order_number, 6}, {AJ::JUMBONR, jumbo, 14},
                                     {AJ::SATZNR, &record, 2}}) == 0) {
      std::memcpy(components(), store::field_ptr(F_AUFJUM, AJ::KOMPONENTEN), COMPONENTS_SIZE);
      c.own = true;
      c.record = record;
    }
  }
  std::memcpy(c.loaded, components(), COMPONENTS_SIZE);
  return have_master || c.own;
}

void show_value(int row, int col, const char* text, int width) {
  ui::set_colours(VALUE_FG, VALUE_BG);
  ui::set_cursor(row, col);
  ui::write_text_n(text, width);
}

void show(const OrderLine& line) {
  (void)ui::show_screen(SCREEN, 1);
  show_value(POSITION_ROW, POSITION_COL, line.position_text, 7);
  show_value(POSITION_ROW, JUMBO_COL, line.article_number + 1, 14);
  show_value(TEXT_ROW, TEXT_COL, line.texts[0].text, calc::TEXT_BLOCK_WIDTH);
  master::show_component_lines();
}

// Stores the composition: a changed own one is rewritten; a new one that
// differs from the master's is added under the document's next record
// number, which the line keeps. 0 or the store's error (shown).
int store_composition(calc::OrderHeader& h, OrderLine& line, Composition& c) {
  KeepWorkingRecord keep(F_AUFJUM);
  int rc = 0;
  if (c.own) {
    store::LockScope lock(2);
    int16_t record = c.record;
    rc = read_into_working(F_AUFJUM, {{AJ::AUFTRAGSNR, h.order_number, 6}, {AJ::JUMBONR, line.article_number + 1, 14},
                                      {AJ::SATZNR, &record, 2}});
    if (rc == 0) {
      store::take_before_image(F_AUFJUM);
      std::memcpy(store::field_ptr(F_AUFJUM, AJ::KOMPONENTEN), components(), COMPONENTS_SIZE);
      rc = store::save_working_record(F_AUFJUM);
    }
  } else if (std::memcmp(components(), c.master, COMPONENTS_SIZE) != 0) {
    const int16_t record = int16_t(h.counters[0] + 1);
    store::clear_record(F_AUFJUM);
    store::take_before_image(F_AUFJUM);
    store::set_text(F_AUFJUM, AJ::AUFTRAGSNR, std::string_view(h.order_number, 6));
    store::set_text(F_AUFJUM, AJ::JUMBONR, std::string_view(line.article_number + 1, 14));
    store::set_int16(F_AUFJUM, AJ::SATZNR, record);
    std::memcpy(store::field_ptr(F_AUFJUM, AJ::KOMPONENTEN), components(), COMPONENTS_SIZE);
    store::SaveRules rules;
    rules.entered_as_new = true;
    rc = store::save_working_record(F_AUFJUM, rules);
    if (rc == 0) {
      h.counters[0] = record;
      line.jumbo_record = record;
      c.own = true;
      c.record = record;
    }
  }
  if (rc != 0) {
    (void)ui::report_file_error(F_AUFJUM);
    return rc;
  }
  line.price_mode = 'A';
  calc::price_line(h, line);
  h.changed = true;
  std::memcpy(c.loaded, components(), COMPONENTS_SIZE);
  return 0;
}

// The next (or previous) Jumbo line of the document from `from`.
bool neighbour_jumbo(const calc::OrderDocument& doc, size_t from, bool forward, size_t& out) {
  if (forward) {
    for (size_t i = from + 1; i < doc.lines.size(); ++i)
      if (document_jumbo_line(doc.lines[i])) return out = i, true;
  } else {
    for (size_t i = from; i-- > 0;)
      if (document_jumbo_line(doc.lines[i])) return out = i, true;
  }
  return false;
}

// F7 on a number: the article list of the current supplier from what
// stands there; the chosen article's number and supplier.
void choose_article(int line) {
  KeepWorkingRecord keep(store::F_AARTIKEL);
  store::clear_record(store::F_AARTIKEL);
  std::memcpy(store::field_ptr(store::F_AARTIKEL, slots::aartikel::ARTIKELNR),
              store::field_ptr(F_AJUMBO, master::component_number_slot(line)), 15);
  if (master::browse_records(store::F_AARTIKEL, 1, 0) != 0) return;
  std::memcpy(store::field_ptr(F_AJUMBO, master::component_number_slot(line)),
              store::field_ptr(store::F_AARTIKEL, slots::aartikel::ARTIKELNR), 15);
  (void)master::take_typed_component(line);
}

enum class Leave { STAY, END, NEXT, PREVIOUS };

// One field of the component lines: field k is line k / 2, its number
// (even) or quantity (odd).
Leave edit_components(calc::OrderDocument& doc, OrderLine& line, Composition& c) {
  constexpr int FIELDS = 2 * master::JUMBO_LINES;
  int k = 0;
  for (;;) {
    const int comp = k / 2;
    const bool number = k % 2 == 0;
    const int slot = number ? master::component_number_slot(comp) : master::component_quantity_slot(comp);
    const store::FieldDescriptor* d = store::field_descriptor(F_AJUMBO, slot);
    if (!d) return Leave::END;
    ui::FieldSpec f = master::field_spec(F_AJUMBO, *d);
    const int r = ui::edit_field(f);
    if (number && f.changed) (void)master::take_typed_component(comp);
    switch (r) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN: k = (k + 1) % FIELDS; break;
      case ui::EDIT_UP: k = (k + FIELDS - 1) % FIELDS; break;
      case ui::EDIT_F3: master::remove_component_line(comp); break;
      case ui::EDIT_F4: (void)master::open_component_line(comp); break;
      case ui::EDIT_F7:
        if (number) choose_article(comp);
        break;
      case ui::EDIT_HELP: (void)ui::show_help(number ? HELP_COMPONENT_NUMBER : HELP_COMPONENT_QUANTITY); break;
      case ui::EDIT_F1:
        (void)store_composition(doc.header, line, c);  // a failure is shown; the form stays as typed
        break;
      case ui::EDIT_PGDN:
      case ui::EDIT_CTRL_PGDN:
      case ui::EDIT_PGUP:
      case ui::EDIT_CTRL_PGUP: {
        const bool forward = r == ui::EDIT_PGDN || r == ui::EDIT_CTRL_PGDN;
        if (changed(c) && ui::ask_yes_no("Änderung speichern (J/N) ?"_cp, 'J') == 'J' &&
            store_composition(doc.header, line, c) != 0)
          break;
        return forward ? Leave::NEXT : Leave::PREVIOUS;
      }
      case ui::EDIT_ESC:
        if (!changed(c) || ui::ask_yes_no("Wirklich beenden (J/N) ?", 'N') == 'J') return Leave::END;
        break;
      default: break;
    }
  }
}

}  // namespace

bool document_jumbo_line(const OrderLine& line) { return line.completed && line.article_number[0] == 'J'; }

void edit_document_jumbos(OrderSession& s) {
  if (s.current >= s.doc.lines.size() || !document_jumbo_line(s.doc.lines[s.current])) {
    ui::sound_tone(30, 10);
    return;
  }
  KeepWorkingRecord keep_jumbos(F_AJUMBO);
  char supplier[5];
  std::memcpy(supplier, master::current_supplier(), sizeof supplier);
  ui::save_cursor_position();
  ui::save_attribute();
  ui::save_page(0);
  for (;;) {
    OrderLine& line = s.doc.lines[s.current];
    Composition c;
    if (!load(s.doc.header, line, c)) {
      show_message("Jumbo nicht gefunden !");
      break;
    }
    show(line);
    const Leave how = edit_components(s.doc, line, c);
    if (how == Leave::END) break;
    size_t next = s.current;
    if (neighbour_jumbo(s.doc, s.current, how == Leave::NEXT, next)) s.current = next;
    else ui::sound_tone(30, 10);
  }
  ui::restore_page(0);
  ui::restore_attribute();
  ui::restore_cursor_position();
  if (std::memcmp(supplier, master::current_supplier(), 5) != 0)
    master::make_current_supplier(reinterpret_cast<const uint8_t*>(supplier));
}

}  // namespace orders
