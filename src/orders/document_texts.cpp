#include "orders/document_texts.h"

#include <algorithm>
#include <string>

#include "master/text_editor.h"
#include "master/text_record.h"
#include "platform/cp437.h"
#include "print/page_state.h"
#include "print/text_blocks.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

struct TextChoice {
  int16_t kind;
  print::TextRole role;
};
constexpr TextChoice CHOICES[] = {
    {print::kind::QUOTATION, print::TextRole::HEAD},          {print::kind::QUOTATION, print::TextRole::FOOT},
    {print::kind::ORDER_CONFIRMATION, print::TextRole::HEAD}, {print::kind::ORDER_CONFIRMATION, print::TextRole::FOOT},
    {print::kind::INVOICE, print::TextRole::HEAD},            {print::kind::INVOICE, print::TextRole::FOOT},
    {print::kind::DELIVERY_NOTE, print::TextRole::HEAD},      {print::kind::DELIVERY_NOTE, print::TextRole::FOOT},
};

// The default text of the kind under the document's key, when the
// document has no text of its own there yet.
void start_from_default(const std::string& own, const TextChoice& c) {
  master::TextRecord mine;
  if (!master::init_text(mine, store::F_AUFTEXT, own.data(), print::TEXT_KEY_LENGTH)) return;
  if (master::read_text(mine) != store::ERR_NOT_FOUND) return;  // its own one (or an error the editor shows)
  std::string number = print::default_text_number(c.kind, c.role);
  if (number.empty()) return;
  number.resize(print::TEXT_KEY_LENGTH, ' ');
  master::TextRecord general;
  if (!master::init_text(general, store::F_LANGTEXT, number.data(), print::TEXT_KEY_LENGTH)) return;
  if (master::read_text(general) != 0) return;  // no default: the editor starts blank
  mine.bytes = general.bytes;
  std::copy(own.begin(), own.end(), mine.bytes.begin());
  if (master::replace_stored_text(mine) != 0) (void)ui::report_file_error(store::F_AUFTEXT);
}

}  // namespace

void edit_document_texts(const calc::OrderHeader& h) {
  const char* const table[] = {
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
  int choice = 1;
  for (;;) {
    choice = ui::pull_down_menu(table, 8, choice, 6, 20, 0, HELP_DOCUMENT_TEXTS);
    ui::close_window();
    if (choice < 1 || choice > 8) return;
    const TextChoice& c = CHOICES[choice - 1];
    std::string key = print::own_text_key(h, c.kind, c.role);
    if (key.size() != size_t(print::TEXT_KEY_LENGTH)) return;
    start_from_default(key, c);
    if (master::edit_text(store::F_AUFTEXT, key.data(), print::TEXT_KEY_LENGTH, master::HEAD_FOOT_WINDOW) < 0)
      ui::show_error_message(100);
  }
}

void edit_kind_texts(const calc::OrderHeader& h, int16_t kind) {
  const char* const table[] = {"Kopf-und Fußtexte"_cp, "Kopftext", "Fußtext"_cp};
  int choice = 1;
  for (;;) {
    choice = ui::pull_down_menu(table, 2, choice, 6, 20, 0, HELP_KIND_TEXTS);
    ui::close_window();
    if (choice < 1 || choice > 2) return;
    const TextChoice c{kind, choice == 1 ? print::TextRole::HEAD : print::TextRole::FOOT};
    std::string key = print::own_text_key(h, c.kind, c.role);
    if (key.size() != size_t(print::TEXT_KEY_LENGTH)) return;
    start_from_default(key, c);
    if (master::edit_text(store::F_AUFTEXT, key.data(), print::TEXT_KEY_LENGTH, master::HEAD_FOOT_WINDOW) < 0)
      ui::show_error_message(100);
  }
}

}  // namespace orders
