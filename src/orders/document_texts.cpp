/*
 * Offers a document's head and foot texts in a menu, opens the chosen one in the text editor and
 * shows the menu again until it is left. Both menus turn the choice into a kind of printout and a
 * role, from which print::own_text_key makes the key of the record in auftext. The order header is
 * only read.
 */
#include "orders/document_texts.h"

#include <string>

#include "master/text_editor.h"
#include "orders/lines_help.h"
#include "platform/cp437.h"
#include "print/page_state.h"
#include "print/text_blocks.h"
#include "store/file_table.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace orders {

namespace {

struct DocumentText {
  int16_t kind;
  print::TextRole role;
};
const char* const ITEMS[] = {
    "Kopf-und Fußtexte"_cp,
    "Angebot              Kopftext",
    "Angebot              Fußtext"_cp,
    "Auftragsbestätigung  Kopftext"_cp,
    "Auftragsbestätigung  Fußtext"_cp,
    "Rechnung             Kopftext",
    "Rechnung             Fußtext"_cp,
    "Lieferschein         Kopftext",
    "Lieferschein         Fußtext"_cp,
};
// In the order of ITEMS without its title, because choice n is looked up as TEXTS[n - 1]: choice
// 4, the foot text of the order confirmation, is TEXTS[3]. A change to one table needs the same
// change in the other and in COUNT.
constexpr DocumentText TEXTS[] = {
    {print::kind::QUOTATION, print::TextRole::HEAD},          {print::kind::QUOTATION, print::TextRole::FOOT},
    {print::kind::ORDER_CONFIRMATION, print::TextRole::HEAD}, {print::kind::ORDER_CONFIRMATION, print::TextRole::FOOT},
    {print::kind::INVOICE, print::TextRole::HEAD},            {print::kind::INVOICE, print::TextRole::FOOT},
    {print::kind::DELIVERY_NOTE, print::TextRole::HEAD},      {print::kind::DELIVERY_NOTE, print::TextRole::FOOT},
};
constexpr int COUNT = 8;

}  // namespace

void edit_document_texts(const calc::OrderHeader& h) {
  int choice = 1;
  for (;;) {
    choice = ui::pull_down_menu(ITEMS, COUNT, choice, 6, 24, 0, HELP_DOCUMENT_TEXTS);
    ui::close_window();
    // Leaving the menu ends the loop here, which also keeps the index into TEXTS within 0 to 7.
    if (choice < 1 || choice > COUNT) return;
    const DocumentText& t = TEXTS[choice - 1];
    const std::string key = print::own_text_key(h, t.kind, t.role);
    // The editor is told to take TEXT_KEY_LENGTH bytes, so a key of another length is not opened
    // and the menu comes back.
    if (key.size() == size_t(print::TEXT_KEY_LENGTH))
      (void)master::edit_text(store::F_AUFTEXT, key.data(), print::TEXT_KEY_LENGTH, master::HEAD_FOOT_WINDOW);
  }
}

void edit_kind_texts(const calc::OrderHeader& h, int16_t kind) {
  const char* const table[] = {"Kopf-und Fußtexte"_cp, "Kopftext", "Fußtext"_cp};
  int choice = 1;
  for (;;) {
    choice = ui::pull_down_menu(table, 2, choice, 6, 20, 0, HELP_KIND_TEXTS);
    ui::close_window();
    if (choice < 1 || choice > 2) return;
    const std::string key = print::own_text_key(h, kind, choice == 1 ? print::TextRole::HEAD : print::TextRole::FOOT);
    if (key.size() == size_t(print::TEXT_KEY_LENGTH))
      (void)master::edit_text(store::F_AUFTEXT, key.data(), print::TEXT_KEY_LENGTH, master::HEAD_FOOT_WINDOW);
  }
}

}  // namespace orders
