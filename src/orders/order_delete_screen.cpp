/*
 * Runs the dialog that deletes stored orders one after the other. A number is typed or chosen from
 * the list, its record is shown, and the deletion follows only after confirmation. The working
 * record of aufdat links the steps: show_order and confirmed read from it, so it must hold the
 * chosen order before either is called. After each order shown, the record and the display are
 * cleared for the next number.
 */
#include "orders/order_delete_screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "documents/order_delete.h"
#include "documents/number_field.h"
#include "platform/cp437.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using store::F_AUFDAT;
namespace A = slots::aufdat;

constexpr int NUMBER_ROW = 3, VALUE_COL = 18;

void show_value(int row, int slot, int width) {
  std::string text = store::get_text(F_AUFDAT, slot);
  // Padding or cutting to the exact width overwrites whatever the previous order left in the
  // field.
  text.resize(size_t(width), ' ');
  ui::set_cursor(row, VALUE_COL);
  ui::write_text_n(text.data(), width);
}

// The values of the order in the working record of aufdat, or blanks.
void show_order(bool shown) {
  // Clearing the record lets the same show_value calls below print blanks.
  if (!shown) store::clear_record(F_AUFDAT);
  ui::set_colours(0, 7);
  show_value(6, A::KUNDENNR, 5);
  show_value(7, A::NAME, 40);
  show_value(8, A::STRASSE, 40);
  show_value(9, A::ORT, 40);
  show_value(12, A::BAUSTELLE, 40);
  show_value(13, A::BAUSTELLE1, 40);
  show_value(14, A::BAUSTELLENTEXT, 40);
  show_value(17, A::STATUS, 1);
  show_value(18, A::RECHNUNGSNR, 6);
  ui::set_cursor(19, VALUE_COL);
  // The amount needs its own blank case, since a cleared number would print as 0.00.
  if (shown) ui::print_at_cursor("%10.2f", store::get_double(F_AUFDAT, A::BRUTTO));
  else ui::repeat_char(' ', 10);
}

// Asks, naming the state of an invoiced document a second time.
bool confirmed() {
  // Any answer other than J counts as a refusal.
  if (ui::ask_yes_no(DELETE_QUESTION, 'N') != 'J') return false;
  // Taken from the working record, so it is the state of the order on display.
  const char state = char(store::field_ptr(F_AUFDAT, A::STATUS)[0]);
  if (!documents::state_is_invoiced(state)) return true;
  char question[100];
  std::snprintf(question, sizeof question, INVOICED_QUESTION, documents::invoiced_state_name(state), state);
  return ui::ask_yes_no(question, 'N') == 'J';
}

// The order under the number into the working record. 0 or the store's
// error (101 told as "Auftrag nicht vorhanden !").
int read_order(const char* number) {
  // Read into a local buffer first; the working record is overwritten only when the read succeeds.
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, rec);
  if (rc == 0) std::memcpy(store::record_of(F_AUFDAT), rec, size_t(store::record_length(F_AUFDAT)));
  else if (rc == store::ERR_NOT_FOUND) (void)ui::show_error_text("Auftrag nicht vorhanden !");
  else (void)ui::report_file_error(F_AUFDAT);
  return rc;
}

}  // namespace

void delete_orders() {
  if (ui::show_screen(DELETE_SCREEN, 1) != 0) {
    ui::sound_tone(30, 10);
    return;
  }
  char number[6];
  // Six characters without a terminator; all blanks stand for no number.
  std::memset(number, ' ', sizeof number);
  for (;;) {
    int r = documents::edit_number_field(number, NUMBER_ROW, VALUE_COL);
    if (r == ui::EDIT_ESC) return;
    if (r == ui::EDIT_HELP) {
      (void)ui::show_help(HELP_DELETE_ORDER);
      continue;
    }
    bool found = false;
    if (r == ui::EDIT_F7) {
      // No read follows on this path, so the choice itself must leave the order in the working
      // record.
      found = documents::choose_order_number(number);
      documents::show_number_field(number, NUMBER_ROW, VALUE_COL);
    } else if (r == ui::EDIT_ENTER || r == ui::EDIT_F1) {
      // A number that begins with a blank is not looked up at all.
      found = number[0] > ' ' && read_order(number) == 0;
    }
    // Other keys, a cancelled choice and a failed read all lead back to the number field.
    if (!found) continue;
    show_order(true);
    if (confirmed()) {
      int rc = documents::delete_order(number);
      if (rc == store::ERR_NOT_FOUND) (void)ui::show_error_text("Auftrag nicht vorhanden !");
      // Blanked only after a successful deletion; after a refusal or an error the number stays in
      // the field.
      if (rc == 0) std::memset(number, ' ', sizeof number);
    }
    show_order(false);
    documents::show_number_field(number, NUMBER_ROW, VALUE_COL);
  }
}

}  // namespace orders
