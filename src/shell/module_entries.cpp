// Entry points of the modules the menu reaches. Modules that are not part
// of this build yet show a box naming the menu item; each module replaces
// its entry here when it arrives.
#include "shell/module_entries.h"

#include <cstring>

#include "articles/article_tools.h"
#include "articles/stock_movements.h"
#include "invoice_entry/deposit_request_screen.h"
#include "invoice_entry/invoice_entry.h"
#include "invoicing/print_batch.h"
#include "invoicing/print_screen.h"
#include "lists/list_menu.h"
#include "lists/report_dialog.h"
#include "master/master_editor.h"
#include "master/single_record.h"
#include "master/text_files.h"
#include "payments/payments.h"
#include "orders/order_delete_screen.h"
#include "orders/order_entry.h"
#include "measurement/measurement_state.h"
#include "overview/overview_figures.h"
#include "platform/cp437.h"
#include "closing/period_closing.h"
#include "personnel/time_sheets.h"
#include "print/aufmass_spool.h"
#include "receivables/dunning.h"
#include "receivables/booking_file.h"
#include "shell/shell_state.h"
#include "supplier_import/import_screens.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace shell {

namespace {

// The item text without its inner runs of blanks, for the box.
void compact(const char* text, char* out, int size) {
  // Blanks are only noted when met and written just before the next other character, so trailing
  // ones vanish too. "Material      -                Eingang" becomes "Material - Eingang". size
  // must be at least 1 for the closing zero.
  int o = 0;
  bool blank = false;
  for (const char* p = text; *p && o < size - 1; ++p) {
    if (*p == ' ') {
      // With nothing written yet the blank is dropped, so a text never starts with one.
      blank = o > 0;
      continue;
    }
    // Needs room for the blank, the character after it and the closing zero. With size 60 and o at
    // 58 the blank is left out and the character takes the last free place.
    if (blank && o < size - 2) out[o++] = ' ';
    blank = false;
    out[o++] = *p;
  }
  out[o] = 0;
}

// Takes the name from running_item, so it has to be called while run_action is running the item;
// afterwards the name is empty.
void module_not_in_this_build() {
  char name[60];
  compact(shell_state().running_item, name, sizeof name);
  const char* line2 = "ist in dieser Ausbaustufe noch nicht enthalten !"_cp;
  // The box fits the longer of the two lines. CP437 has one byte per character, so strlen gives
  // columns. With the 48 characters of line2, left is (80 - 52) / 2 = 14 and the right edge 14 +
  // 48 + 3 = 65, which leaves 14 columns free on both sides.
  int width = int(std::strlen(line2));
  if (int(std::strlen(name)) > width) width = int(std::strlen(name));
  int left = (80 - (width + 4)) / 2;
  {
    // The inner block ends the life of the box before the cursor size is set back below.
    ui::BoxScope box;
    ui::set_cursor_size(0);
    ui::sound_tone(50, 10);
    // If the box cannot be opened, no key is waited for either, and the cursor size is still
    // restored.
    if (box.open(9, left, 14, left + width + 3, 0, 3, 3, false, ui::SHADOW_ON)) {
      ui::set_cursor(0, 1);
      ui::write_text(name);
      ui::set_cursor(1, 1);
      ui::write_text(line2);
      ui::set_cursor(3, 1);
      ui::write_text("Bitte eine Taste drücken"_cp);
      int k = ui::read_key();
      // A first value of 0 announces a function or arrow key whose code follows. It is read here
      // as well, or the menu would take it for a key press of its own.
      if (k == 0) ui::read_key();
    }
  }
  ui::set_cursor_size(7);
}

}  // namespace

// The namespace in front of the call matters here and in the entries whose module function has the
// same name: without it the function would call itself.
void enter_orders(int variant) { orders::enter_orders(variant); }
void enter_measurements(int variant) { measurement::enter_measurements(variant); }
void enter_invoices(int variant) { invoice_entry::enter_invoices(variant); }
void print_single_document(int kind) { invoicing::print_single_document(kind); }  // 99: the order deletion screen
void print_batch(int kind) { invoicing::print_batch(kind); }
// The arg from the menu table has no effect, as there is only one deposit request screen.
void print_deposit_request(int) { invoice_entry::print_deposit_request_screen(); }
void print_aufmass_spool() { (void)print::print_aufmass_spool(print::AUFMASS_SPOOL_FILE); }  // it tells the user itself
void order_overview() { overview::order_overview(); }
// The first test that fits wins: 42 is taken out before the lists module is asked, and the order
// and receivable lists come before the general ones, since they also need today's date.
void run_list(int type) {
  if (type == 42) {
    receivables::booking_file_menu();
  } else if (lists::is_order_or_receivable_list(type)) {
    lists::run_order_or_receivable_list(type, ui::today_text());
  } else if (lists::runs_list(type)) {
    lists::run_list(type);
  } else {
    // Reached by a type no module claims; the user sees a box with the item's name instead of
    // nothing happening.
    module_not_in_this_build();
  }
}
void print_matchcode_list(int which) { lists::print_matchcode_list(which); }
void enter_payments(int variant) { payments::enter_payments(variant); }
void dunning(int variant) { receivables::dunning(variant); }
void period_closing(int kind) { closing::period_closing(kind); }
// The order of the args must match the action put together in run_second_level: file, long-text
// file, mode.
void edit_master_file(int file, int long_text_file, int mode) { master::edit_master_file(file, long_text_file, mode); }
// The second arg is dropped; the file alone picks the menu.
void text_file_menu(int file, int) { master::text_file_menu(file); }
void edit_single_record(int file) { master::edit_single_record(file); }
void stock_movement_entry(int variant) { articles::stock_movement_entry(variant); }
// Like the other entries, the article tools return nothing, so the menu cannot tell a finished run
// from an abandoned one and goes to its commit point after both.
void change_article_prices() { articles::price_change_tool(); }
void change_article_matchcodes() { articles::article_matchcode_tool(); }
void change_jumbo_matchcodes() { articles::jumbo_matchcode_tool(); }
void import_datanorm() { supplier_import::import_datanorm(); }
void import_zveh() { supplier_import::import_zveh(); }
void change_article_supplier() { articles::supplier_change_tool(); }
void replace_jumbo_components() { articles::jumbo_replace_tool(); }
void set_average_to_purchase_price() { articles::average_price_tool(); }
void build_discount_groups() { articles::build_discount_groups_tool(); }
void build_product_groups() { articles::build_product_groups_tool(); }
void assign_discount_group() { articles::assign_discount_group_tool(); }
void assign_product_group() { articles::assign_product_group_tool(); }
void set_matchcode_by_keyword() { articles::matchcode_by_keyword_tool(); }
void time_sheets() { personnel::time_sheet_entry(); }

}  // namespace shell
