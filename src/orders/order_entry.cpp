#include "orders/order_entry.h"

#include <memory>
#include <new>

#include "orders/header_screen.h"
#include "orders/jumbo_expansion.h"
#include "orders/lines_commands.h"
#include "orders/lines_editor.h"
#include "orders/order_document_flow.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

constexpr const char* REALLY_LEAVE = " wirklich beenden (J/N) : ";

// Another document instead of this one: unsaved changes are asked for,
// this one is left, the header starts with a fresh number.
int load_other(OrderSession& s) {
  if (s.doc.header.changed && ui::ask_yes_no(REALLY_LEAVE, 'N') != 'J') return HEADER_TO_LINES;
  leave_document(s);
  start_new_document(s);
  return edit_order_header(s, 0);
}

}  // namespace

int act_on_lines_command(OrderSession& s, int command) {
  switch (command) {
    case LINES_LEAVE: return HEADER_LEAVE;
    case LINES_TO_HEADER: return edit_order_header(s, 1);
    case LINES_LOAD_OTHER: return load_other(s);
    case LINES_SAVE: return HEADER_SAVE;
    case LINES_SAVE_AS_NEW: return HEADER_SAVE_AS_NEW;
    case LINES_EXPAND_JUMBO: (void)expand_jumbo(s); return HEADER_TO_LINES;
    default: (void)run_lines_command(s, command); return HEADER_TO_LINES;  // a refusal beeped
  }
}

void enter_orders(int variant) {
  std::unique_ptr<OrderSession> session(new (std::nothrow) OrderSession);
  if (!session) {
    ui::sound_tone(30, 10);
    return;
  }
  OrderSession& s = *session;
  start_new_document(s);
  ui::save_cursor_position();
  ui::save_attribute();
  ui::save_page(0);  // the menu's screen comes back at the end
  int command = edit_order_header(s, 0);
  while (command != HEADER_LEAVE) {
    if (command == HEADER_SAVE || command == HEADER_SAVE_AS_NEW)
      (void)save_document(s, command);  // a failure was shown; the document stays open as it is
    command = act_on_lines_command(s, edit_order_lines(s, variant));
  }
  leave_document(s);
  ui::restore_page(0);
  ui::restore_attribute();
  ui::restore_cursor_position();
}

}  // namespace orders
