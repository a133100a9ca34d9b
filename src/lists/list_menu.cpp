// The selection dialog of the lists and the run with progress and ESC.
#include "lists/list_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lists/list_types.h"
#include "master/record_lookup.h"
#include "print/output_sink.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace lists {
namespace {

constexpr int KEY_ESCAPE = 27;

const char* const ORDER_MENU[] = {"Sortierung", "Nach    Nummer     sortiert", "Nach Name/Bezeich. sortiert"};

struct DialogField {
  std::string* text;
  int row, col, width;
  int16_t type;
};

// The filter question of a list, or nullptr when it has none.
const char* filter_label(int type, int& width) {
  if (type == 1 || type == 2) {
    width = 10;
    return "F\x81r Kundengruppe";
  }
  if (type >= 3 && type <= 6) {
    width = 4;
    return "F\x81r Kennzeichen ";
  }
  if (type >= 10 && type <= 19) {
    width = 15;
    return "F\x81r Matchcode    ";
  }
  width = 0;
  return nullptr;
}

bool edit_text_field(DialogField& f, int& result) {
  char buf[64];
  std::memset(buf, ' ', sizeof buf);
  std::memcpy(buf, f.text->data(), std::min(f.text->size(), size_t(f.width)));
  buf[f.width] = 0;
  ui::FieldSpec input;
  input.data = buf;
  input.row = int16_t(f.row);
  input.column = int16_t(f.col);
  input.type = f.type;
  input.width = int16_t(f.width);
  result = ui::edit_field(input);
  *f.text = std::string(buf, size_t(f.width));
  return result != ui::EDIT_ESC;
}

// F7 in a range field: the record chosen from the file's list by the
// walk's key gives the field its value; false on ESC in the list.
bool pick_range_key(const ListDefinition& list, const ListDefinition::Order& order, DialogField& f) {
  if (master::browse_records(list.file, order.key_slot, 0) != 0) return false;
  std::string value = store::get_text(list.file, order.field_slot);
  value.resize(size_t(f.width), ' ');
  *f.text = value;
  return true;
}

}  // namespace

bool ask_list_range(const ListDefinition& list, ListSelection& s, const RangeQuestions& q, bool& csv) {
  csv = false;
  s.key_slot = list.orders.empty() ? 1 : list.orders.front().key_slot;
  if (list.orders.size() >= 2) {
    int choice = 0;
    const int depth = ui::window_depth();
    do {
      choice = ui::pull_down_menu(ORDER_MENU, 2, 1, 8, 25, 0, 8000);
      // The menu leaves its window to the caller; a tool reached from it by
      // a function key may have left one more: the screen is given back as
      // it was before the menu either way.
      while (ui::window_depth() > depth) ui::close_window();
      if (choice == ui::MENU_CANCEL) return false;
    } while (choice != 1 && choice != 2);  // sideways keys have no neighbour menu here
    s.key_slot = list.orders[size_t(choice - 1)].key_slot;
  }
  int width = 15;
  const ListDefinition::Order* order = nullptr;
  for (const auto& o : list.orders)
    if (o.key_slot == s.key_slot) {
      width = std::min(o.width, 40);
      order = &o;
    }
  ui::BoxScope box;
  if (!box.open(3, 2, 18, 77, 15, 1, 1, false, ui::SHADOW_ON)) return false;
  ui::set_cursor(1, 2);
  ui::write_text(list.title.c_str());
  ui::set_cursor(5, 2);
  ui::write_text("von   :");
  ui::set_cursor(7, 2);
  ui::write_text("bis   :");
  const int filter_width = q.filter_width;
  const char* filter = q.filter_label;
  if (filter) {
    ui::set_cursor(9, 2);
    ui::write_text(filter);
  }
  std::string output = "D";
  const bool ask_output = q.ask_output;
  if (ask_output) {
    ui::set_cursor(11, 2);
    ui::write_text("Ausgabe  D = Drucker  B = Bildschirm  C = CSV-Datei :");
  }
  s.first.assign(size_t(width), ' ');
  s.last.assign(size_t(width), ' ');
  s.filter.assign(size_t(std::max(filter_width, 1)), ' ');
  std::vector<DialogField> fields = {{&s.first, 5, 12, width, ui::FIELD_UPPER}, {&s.last, 7, 12, width, ui::FIELD_UPPER}};
  if (filter) fields.push_back({&s.filter, 9, 22, filter_width, ui::FIELD_UPPER});
  if (ask_output) fields.push_back({&output, 11, 57, 1, ui::FIELD_UPPER});
  size_t i = 0;
  for (;;) {
    int result = 0;
    if (!edit_text_field(fields[i], result)) return false;
    if (result == ui::EDIT_UP) {
      if (i > 0) --i;
      continue;
    }
    if (result == ui::EDIT_F7 && i < 2 && order && q.key_list) {
      // ESC in the list keeps the entry; the field is edited again.
      if (pick_range_key(list, *order, fields[i])) {
        ui::set_cursor(fields[i].row, fields[i].col);  // the editor shows an entry only as it is typed
        ui::write_text_n(fields[i].text->data(), fields[i].width);
      }
      continue;
    }
    if (result != ui::EDIT_F1 && i + 1 < fields.size()) {
      ++i;
      continue;
    }
    // The output is asked until one of the offered letters is typed.
    if (ask_output && output[0] != 'D' && output[0] != 'B' && output[0] != 'C') {
      ui::sound_tone(30, 10);
      i = fields.size() - 1;
      continue;
    }
    break;
  }
  s.output = output[0] == 'B' ? Output::SCREEN : Output::PRINTER;
  csv = output[0] == 'C';
  return true;
}

namespace {

// Fills the selection; false when ESC cancelled. `csv` is set when the
// output chosen is a CSV file.
bool select_list_range(int type, const ListDefinition& list, ListSelection& s, bool& csv) {
  RangeQuestions q;
  q.filter_label = filter_label(type, q.filter_width);
  q.ask_output = !always_printed(type);
  q.key_list = !(type >= 3 && type <= 6);  // maintenance contracts have no list
  return ask_list_range(list, s, q, csv);
}


void notice(const std::string& text) {
  ui::BoxScope box;
  int width = int(text.size()) + 4;
  int left = std::max(0, (80 - width) / 2);
  if (!box.open(10, left, 14, left + width, 0, 3, 3, false, ui::SHADOW_ON)) return;
  ui::set_cursor(0, 1);
  ui::write_text(text.c_str());
  ui::set_cursor(2, 1);
  ui::write_text("Bitte eine Taste dr\x81" "cken");
  if (ui::read_key() == 0) (void)ui::read_key();  // the scan code's second half
}

}  // namespace

bool escape_ends_output() {
  if (!ui::key_available()) return false;
  int k = ui::read_key();
  if (k == 0) {
    (void)ui::read_key();  // the scan code of a function key: not ESC
    return false;
  }
  if (k != KEY_ESCAPE) return false;
  return ui::ask_yes_no(" Ausdruck beenden (J/N) : ", 'N') == 'J';
}

bool runs_list(int type) {
  ListDefinition l;
  return list_definition(type, l);
}

void run_list(int type) {
  ListDefinition list;
  if (!list_definition(type, list)) return;
  ListSelection selection;
  bool csv = false;
  if (!select_list_range(type, list, selection, csv)) return;
  if (csv) {
    char name[32];
    std::snprintf(name, sizeof name, "LISTE%02d.CSV", type);
    std::string error;
    long rows = 0;
    if (!write_list_csv(list, selection, name, error, &rows)) {
      (void)ui::show_error_text(error.c_str());
      return;
    }
    notice(std::string("CSV-Datei ") + name + " geschrieben: " + std::to_string(rows) + " Zeilen");
    return;
  }
  ui::BoxScope box;
  const bool paper = selection.output == Output::PRINTER;
  if (paper && box.open(8, 24, 12, 56, 15, 4, 1, false, ui::SHADOW_ON)) {
    ui::set_cursor(0, 1);
    ui::write_text("  Mit der ESC-Taste k\x94nnen   ");
    ui::set_cursor(1, 1);
    ui::write_text("   Sie den Druck abbrechen   ");
  }
  RunControl control;
  control.progress = [paper](long records) {
    if (!paper || records % 25 != 0) return;
    ui::set_cursor(2, 1);
    ui::print_at_cursor("   %8ld Datens\x84tze", records);
  };
  control.stop_requested = escape_ends_output;
  // A failed delivery has been told by the device dialog already.
  (void)run_list_output(list, selection, control);
}

}  // namespace lists
