// The stock booking screen (screen image 12): find an article by number,
// description, matchcode or product group, type the quantity and the
// price, watch the stock, its value and the average price follow, and
// store with F1.
#include <cstdio>
#include <cstring>
#include <vector>

#include "articles/stock_movements.h"
#include "master/matchcode_list.h"
#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/tools.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace articles {

namespace {

using store::F_AARTIKEL;
namespace A = slots::aartikel;

constexpr int SCREEN = 12;
constexpr int VALUE_COL = 19, UNIT_COL = 30, PRICE_UNIT_COL = 40, TITLE_COL = 11;
constexpr int NUMBER_ROW = 7, QUANTITY_ROW = 12, PRICE_ROW = 13, OLD_STOCK_ROW = 15, NEW_STOCK_ROW = 16,
              VALUE_ROW = 17, AVERAGE_ROW = 19, RESULT_ROW = 21;
constexpr int QUANTITY_FIELD = 4, PRICE_FIELD = 5, LAST_SEARCH_FIELD = 3;
constexpr int NUMBER_WIDTH = 15;
constexpr int FIELD_FG = 0, FIELD_BG = 3, TEXT_FG = 0, TEXT_BG = 7;

const char* const TITLES[] = {"Zugang verbuchen", "Ausgang verbuchen", "Bestand eingeben"};

struct SearchField {
  int slot, row, type, width, key_slot;
};
const SearchField SEARCH_FIELDS[] = {
    {A::ARTIKELNR, 7, ui::FIELD_UPPER, 15, 1},
    {A::TEXT1, 8, ui::FIELD_TEXT, 50, 2},
    {A::MATCHCODE, 9, ui::FIELD_UPPER, 15, 3},
    {A::WARENGRUPPE, 10, ui::FIELD_UPPER, 3, 5},
};

struct Entry {
  Movement movement = Movement::intake;
  bool loaded = false;
  int field = 0;
  int price_unit = 0;
  StockFigures before;  // as read: S0, V0, A0
  StockFigures after;   // S, V, A
  double quantity = 0;  // Q
  double price = 0;     // P
  bool calculated = false;
  EditedField edited = EditedField::quantity;
};

// The help of the article form's field, or of the quantity and price.
uint16_t help_number(int field) {
  if (field == QUANTITY_FIELD) return 191;
  if (field == PRICE_FIELD) return 192;
  return uint16_t(100 * F_AARTIKEL + SEARCH_FIELDS[field].slot + 1);
}

void text_colours() { ui::set_colours(TEXT_FG, TEXT_BG); }
void field_colours() { ui::set_colours(FIELD_FG, FIELD_BG); }

void show_number(int row, double v) {
  field_colours();
  ui::set_cursor(row, VALUE_COL);
  ui::print_at_cursor("%10.2f", v);
}

void show_unit(int row) {
  text_colours();
  ui::set_cursor(row, UNIT_COL);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(F_AARTIKEL, A::EINHEIT)), 4);
}

void show_price_unit(int row, const Entry& e) {
  text_colours();
  ui::set_cursor(row, PRICE_UNIT_COL);
  ui::repeat_char(' ', 15);
  if (e.price_unit <= 0) return;
  ui::set_cursor(row, PRICE_UNIT_COL);
  std::string unit = store::get_text(F_AARTIKEL, A::EINHEIT);
  ui::print_at_cursor("pro %4d %-4.4s", e.price_unit, unit.c_str());
}

void show_search_field(const SearchField& f) {
  field_colours();
  ui::set_cursor(f.row, VALUE_COL);
  ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(F_AARTIKEL, f.slot)), f.width);
}

void show_results(const Entry& e) {
  show_number(NEW_STOCK_ROW, e.after.stock);
  show_number(VALUE_ROW, e.after.value);
  show_number(AVERAGE_ROW, e.after.average);
}

void show_article(const Entry& e) {
  for (const SearchField& f : SEARCH_FIELDS) show_search_field(f);
  show_number(QUANTITY_ROW, e.quantity);
  show_unit(QUANTITY_ROW);
  show_number(PRICE_ROW, e.price);
  show_price_unit(PRICE_ROW, e);
  show_number(OLD_STOCK_ROW, e.before.stock);
  show_unit(OLD_STOCK_ROW);
  show_number(NEW_STOCK_ROW, e.after.stock);
  show_unit(NEW_STOCK_ROW);
  show_number(VALUE_ROW, e.calculated ? e.after.value : e.before.value);
  show_number(AVERAGE_ROW, e.calculated ? e.after.average : e.before.average);
  show_price_unit(AVERAGE_ROW, e);
}

bool draw_screen(const Entry& e) {
  if (ui::show_screen(SCREEN, 1) != 0) return false;
  ui::set_colours(ui::ColourScheme::ALERT_FG, ui::ColourScheme::ALERT_BG);
  ui::set_cursor(0, TITLE_COL);
  ui::print_at_cursor(" %s ", TITLES[int(e.movement)]);
  text_colours();
  return true;
}

void start_afresh(Entry& e) {
  Movement m = e.movement;
  e = Entry{};
  e.movement = m;
  store::blank_record(F_AARTIKEL);
  store::set_text(F_AARTIKEL, A::LIEFERANT, master::current_supplier());
  store::take_before_image(F_AARTIKEL);
}

void load_article(Entry& e) {
  e.loaded = true;
  e.quantity = 0;
  e.calculated = false;
  e.price_unit = store::get_int16(F_AARTIKEL, A::PREISEINHEIT);
  e.price = store::get_double(F_AARTIKEL, A::EK_NETTO);
  e.before = loaded_figures(store::get_double(F_AARTIKEL, A::BESTAND),
                            store::get_double(F_AARTIKEL, A::EK_DURCHSCHNITT), e.price_unit);
  e.after = e.before;
  text_colours();
  ui::set_cursor(RESULT_ROW, 0);
  ui::repeat_char(' ', 80);
  show_article(e);
}

void article_not_found() {
  ui::sound_tone(50, 10);
  store::blank_record(F_AARTIKEL);
  store::set_text(F_AARTIKEL, A::LIEFERANT, master::current_supplier());
  store::take_before_image(F_AARTIKEL);
  // The screen shows what the record holds now: nothing of the search.
  for (const SearchField& f : SEARCH_FIELDS) show_search_field(f);
}

// F7 in a search field. The lists of the number and the matchcode choose
// the article itself: true when one is in the working record. The list of
// the product groups puts the group chosen into its field; `typed` tells
// how many characters count as typed afterwards.
bool search_list(int field, int& typed) {
  switch (field) {
    case 0:
      typed = 0;
      return master::browse_records(F_AARTIKEL, 1, 0) == 0;
    case 2:
      return master::matchcode_list(master::MATCHCODE_ARTICLES, 3) == 0;
    case 3:
      if (master::browse_records(store::F_WGRUPPE, 1, 0) == 0) {
        std::string group = store::get_text(store::F_WGRUPPE, slots::wgruppe::WARENGRUPPE);
        store::set_text(F_AARTIKEL, A::WARENGRUPPE, group.substr(0, 3));
        typed = 3;
      }
      return false;
    default:
      return false;
  }
}

void calculate(Entry& e) {
  e.edited = e.field == QUANTITY_FIELD ? EditedField::quantity : EditedField::price;
  double price = e.movement == Movement::count ? e.after.average : e.price;
  e.after = figures_after(e.movement, e.before, e.quantity, price, e.price_unit, e.edited);
  e.calculated = true;
  show_results(e);
}

// What the write left on file, on the fresh screen: the figures may differ
// from those shown when another workstation booked meanwhile.
void show_stored(const StockFigures& stored, const std::string& number) {
  text_colours();
  ui::set_cursor(RESULT_ROW, 2);
  ui::print_at_cursor("Gespeichert: %s  Bestand %.2f  φ-EK %.2f"_cp, number.c_str(), stored.stock, stored.average);
}

// Deleted at another workstation since it was read: there is nothing to
// book onto, and the store's "not found" would not say so.
void report_article_gone() {
  ui::BoxScope box;
  if (!box.open(10, 10, 13, 60, 0, 7, 1, false, 0)) return;
  ui::sound_tone(100, 50);
  ui::set_cursor(0, 1);
  ui::write_text("Artikel inzwischen gelöscht ! Nicht gespeichert."_cp);
  ui::set_cursor(1, 1);
  ui::write_text("Bitte eine Taste drücken"_cp);
  ui::read_key_word();
}

// F1 with an article: true when it was stored and the screen starts afresh.
bool store_booking(Entry& e) {
  StockBooking b;
  b.movement = e.movement;
  b.calculated = e.calculated;
  b.quantity = e.quantity;
  b.price = e.movement == Movement::count ? e.after.average : e.price;
  b.edited = e.edited;
  StockFigures stored;
  int rc = book_stock(store::record_of(F_AARTIKEL), b, stored);
  if (rc != 0) {
    if (rc == store::ERR_NOT_FOUND) report_article_gone();
    else ui::report_file_error(F_AARTIKEL, rc, store::last_error_file());
    // Nothing was written; the booking stays on screen for another F1 or ESC.
    if (draw_screen(e)) show_article(e);
    return false;
  }
  std::string number = store::get_trimmed(F_AARTIKEL, A::ARTIKELNR);
  start_afresh(e);
  if (draw_screen(e)) show_stored(stored, number);
  return true;
}

bool really_leave() { return ui::ask_yes_no("wirklich beenden (J/N) : ", 0) == 'J'; }

// Results of edit() beside those of the field editor.
constexpr int STAY = -1;       // the field is set already; no key to handle
constexpr int LIST_LEFT = -1;  // lookup_record: ESC in its list

int edit(Entry& e) {
  ui::FieldSpec f;
  if (e.field <= LAST_SEARCH_FIELD) {
    const SearchField& s = SEARCH_FIELDS[e.field];
    f.data = store::field_ptr(F_AARTIKEL, s.slot);
    f.row = int16_t(s.row);
    f.type = int16_t(s.type);
    f.width = int16_t(s.width);
  } else {
    bool average = e.field == PRICE_FIELD && e.movement == Movement::count;
    f.data = e.field == QUANTITY_FIELD ? &e.quantity : average ? &e.after.average : &e.price;
    f.row = int16_t(e.field == QUANTITY_FIELD ? QUANTITY_ROW : average ? AVERAGE_ROW : PRICE_ROW);
    f.type = ui::FIELD_DOUBLE;
    f.width = 10;
    f.decimals = 2;
  }
  f.column = VALUE_COL;
  field_colours();
  int r = ui::edit_field(f);
  text_colours();
  if (e.field <= LAST_SEARCH_FIELD) {
    int typed = f.entered;
    bool chosen = false;
    if (r == ui::EDIT_F7) chosen = search_list(e.field, typed);
    if (chosen || typed > 0 || (r == ui::EDIT_F7 && e.field == 1)) {
      int prefix = e.field == 0 ? NUMBER_WIDTH : typed;
      int rc = chosen ? 0 : master::lookup_record(F_AARTIKEL, SEARCH_FIELDS[e.field].key_slot, prefix);
      if (rc == 0) {
        load_article(e);
        e.field = QUANTITY_FIELD;
        if (r != ui::EDIT_ESC && r != ui::EDIT_F1) return STAY;  // on to the quantity
      } else if (rc == LIST_LEFT) {
        return STAY;  // the list was left with ESC: what was typed stays for another try
      } else {
        article_not_found();
      }
    }
  } else if (f.entered > 0) {
    calculate(e);
  }
  return r;
}

}  // namespace

void stock_movement_entry(int variant) {
  if (variant < 0 || variant > 2) return;
  Entry e;
  e.movement = Movement(variant);
  start_afresh(e);
  if (!draw_screen(e)) {
    ui::sound_tone(30, 10);
    return;
  }
  for (;;) {
    int r = edit(e);
    int first = e.loaded ? QUANTITY_FIELD : 0, last = e.loaded ? PRICE_FIELD : LAST_SEARCH_FIELD;
    switch (r) {
      case STAY:
        break;
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (e.field < last) ++e.field;
        break;
      case ui::EDIT_UP:
        if (e.field > first) --e.field;
        break;
      case ui::EDIT_ESC:
        if (!e.loaded || really_leave()) return;
        break;
      case ui::EDIT_F1:
        if (e.loaded) (void)store_booking(e);  // a failure was shown and the booking stays
        break;
      case ui::EDIT_HELP:
        ui::show_help(help_number(e.field));
        break;
      case ui::EDIT_F9:
        // The tools do not read articles; the record is kept anyway, so
        // that a future one cannot change what F1 writes.
        tools::special_functions_keeping(F_AARTIKEL);
        break;
      default:
        break;
    }
  }
}

}  // namespace articles
