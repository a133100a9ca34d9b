// The "Sonderfunktionen" popup and the registration of the tools behind
// the program-wide keys.
#include <iterator>
#include <vector>

#include "tools/tools.h"
#include "tools/working_record.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/selection_list.h"

namespace tools {

namespace {

constexpr int MENU_TOP = 8, MENU_LEFT = 20;
constexpr unsigned HELP_BASE = 40000;
constexpr const char* NO_OWNER = "     ";

const char* const SPECIAL_FUNCTIONS[] = {
    "Sonderfunktionen",
    "Terminkalender bearbeiten",
    "Taschenrechner einblenden",
    "Lieferanten wechseln",
    "Kunden offene Posten anzeigen",
    "Kunden Informationen",
};

void special_functions() { special_functions_menu(5); }
void calendar(const char* owner) { appointment_calendar(owner); }

}  // namespace

int special_functions_with_items(const std::vector<const char*>& own_items, int top, int left, unsigned help_base) {
  std::vector<const char*> table(std::begin(SPECIAL_FUNCTIONS), std::end(SPECIAL_FUNCTIONS));
  table.insert(table.end(), own_items.begin(), own_items.end());
  const int choice = ui::pull_down_menu(table.data(), int(table.size()) - 1, 1, top, left, ui::MENU_SPECIAL, help_base);
  // The popup goes before the function runs, so the function sees the
  // screen of the caller.
  ui::close_window();
  if (run_special_function(choice)) return 0;
  return choice > 5 ? choice : 0;
}

void special_functions_menu(int items) {
  if (items < 1 || items > 5) items = 5;
  int choice = ui::pull_down_menu(SPECIAL_FUNCTIONS, items, 1, MENU_TOP, MENU_LEFT, ui::MENU_SPECIAL, HELP_BASE);
  // The popup goes before the function runs, so the function sees the
  // screen of the caller.
  ui::close_window();
  (void)run_special_function(choice);  // another choice: the menu was left
}

void special_functions_keeping(int file) {
  KeepWorkingRecord keep(file);
  special_functions_menu(5);
}

bool run_special_function(int choice) {
  switch (choice) {
    case 1: appointment_calendar(NO_OWNER); return true;
    case 2: pocket_calculator(nullptr, 0); return true;
    case 3:
      if (ui::global_functions().change_current_supplier) ui::global_functions().change_current_supplier();
      return true;
    case 4: customer_open_items(); return true;
    case 5: customer_information(); return true;
    default: return false;
  }
}

void init_special_functions() {
  ui::GlobalFunctions& g = ui::global_functions();
  g.special_functions = special_functions;
  g.special_functions_menu = special_functions_menu;
  g.appointment_calendar = calendar;
  g.pocket_calculator = pocket_calculator;
  g.customer_open_items = customer_open_items;
  // F7 in the open-invoice search of the payments finds its customer here.
  ui::selection_list_state().customer_search_dialog = customer_search_dialog;
}

}  // namespace tools
