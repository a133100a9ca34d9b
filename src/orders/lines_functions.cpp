#include "orders/lines_functions.h"

#include "master/master_editor.h"
#include "orders/document_texts.h"
#include "orders/lines_help.h"
#include "orders/lines_screen.h"
#include "platform/cp437.h"
#include "store/file_table.h"
#include "tools/tools.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace orders {

namespace {

constexpr int MENU_TOP = 4, MENU_LEFT = 20;

const char* const FUNCTIONS[] = {
    "Sonderfunktionen",
    "Terminkalender bearbeiten",
    "Taschenrechner einblenden",
    "Lieferanten wechseln",
    "Kunden offene Posten anzeigen",
    "Kunden Informationen",
    "Langtexte bearbeiten",
    "Zum Auftragskopf",
    "Kopf-und Fußtexte bearbeiten"_cp,
    "Auftragszeilen einkopieren",
    "Suche umschalten",
    "Auftrag/Titel/Zeilen kalkulieren",
    "Artikel erfassen",
};
constexpr int ITEMS = 12;

}  // namespace

int lines_functions(OrderSession& s) {
  const int choice = ui::pull_down_menu(FUNCTIONS, ITEMS, 1, MENU_TOP, MENU_LEFT, ui::MENU_SPECIAL, HELP_LINES_FUNCTIONS);
  // The popup goes first: the function sees the editor's screen.
  ui::close_window();
  switch (choice) {
    case 1: (void)tools::appointment_calendar("     "); break;
    case 2: tools::pocket_calculator(nullptr, 0); break;
    case 3:
      if (ui::global_functions().change_current_supplier) ui::global_functions().change_current_supplier();
      break;
    case 4: tools::customer_open_items(); break;
    case 5: tools::customer_information(); break;
    case 6: return LINES_LONG_TEXTS;
    case 7: return LINES_TO_HEADER;
    case 8:
      edit_document_texts(s.doc.header);
      break;
    case 9: return LINES_COPY_LINES;
    case 10: return LINES_CHOOSE_SEARCH;
    case 11: return LINES_CALCULATE;
    case 12:
      master::edit_master_file(store::F_AARTIKEL, store::F_ARTTEXT, master::MODE_NEW);
      draw_lines_screen(s);
      break;
    default: break;
  }
  return 0;
}

}  // namespace orders
