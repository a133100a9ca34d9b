#include "orders/f9_functions.h"

#include "tools/tools.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace orders {

bool special_functions_with(const char* own_item, unsigned help_base) {
  const char* const table[] = {
      "Sonderfunktionen",          "Terminkalender bearbeiten", "Taschenrechner einblenden", "Lieferanten wechseln",
      "Kunden offene Posten anzeigen", "Kunden Informationen",  own_item,
  };
  int choice = ui::pull_down_menu(table, 6, 1, 8, 20, ui::MENU_SPECIAL, help_base);
  // The popup goes first: the function sees the caller's screen.
  ui::close_window();
  if (tools::run_special_function(choice)) return false;
  switch (choice) {
    case 6: return true;
    default: break;
  }
  return false;
}

}  // namespace orders
