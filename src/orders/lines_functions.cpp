/*
 * Shows the special functions menu with the editor's own items and either runs the choice on the
 * spot or returns a command. Work that belongs to the flow goes back as a LINES_ value; the
 * editors opened here end in 0, on which the lines editor carries on with the current line.
 */
#include "orders/lines_functions.h"

#include <vector>

#include "master/master_editor.h"
#include "orders/document_jumbos.h"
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

// The editor's own items after the five common ones (items 6 to 13).
const std::vector<const char*> OWN_ITEMS = {
    "Langtexte bearbeiten",
    "Zum Auftragskopf",
    "Kopf-und Fußtexte bearbeiten"_cp,
    "Auftragszeilen einkopieren",
    "Suche umschalten",
    "Auftrag/Titel/Zeilen kalkulieren",
    "Artikel erfassen",
    "Jumbo    anzeigen/ändern"_cp,
};
// The last item only for a completed Jumbo line.
constexpr int JUMBO_ITEM = 13;

}  // namespace

int lines_functions(OrderSession& s) {
  const bool jumbo = s.current < s.doc.lines.size() && document_jumbo_line(s.doc.lines[s.current]);
  // Choices follow the order of OWN_ITEMS: its first entry is choice 6, its fifth choice 10. The
  // Jumbo item can be left out without renumbering the others because it is last.
  const std::vector<const char*> items(OWN_ITEMS.begin(), jumbo ? OWN_ITEMS.end() : OWN_ITEMS.end() - 1);
  const int choice = tools::special_functions_with_items(items, MENU_TOP, MENU_LEFT, HELP_LINES_FUNCTIONS);
  switch (choice) {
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
    case JUMBO_ITEM:
      edit_document_jumbos(s);
      (void)keep_current_visible(s);
      // Drawn after keep_current_visible, so the rows start from the settled top.
      draw_lines_screen(s);
      break;
    default: break;
  }
  return 0;
}

}  // namespace orders
