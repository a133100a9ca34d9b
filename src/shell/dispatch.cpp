/*
 * Turns the ItemAction of a chosen menu item into one call to a module entry point, passing its
 * args along. run_action first offers the action to an observer, then keeps the item's text in the
 * shared shell state for as long as the module runs. After a single record has been edited, the
 * company settings are derived afresh, so later modules calculate with the new values. The exit
 * action leaves the program from inside the switch and does not return to the menu.
 */
#include "shell/dispatch.h"

#include "platform/exit.h"
#include "shell/module_entries.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "store/company_settings.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "calc/order_calculation.h"
#include "store/record_access.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace shell {

// The record is read first because both derivations build on it. A failed read is reported to the
// user, and the derivations run all the same.
void rederive_parameters() {
  if (store::read_single_record(store::F_APARAMS) != 0) ui::report_file_error(store::F_APARAMS);
  store::derive_company_settings();
  calc::load_calc_company_settings();
}

namespace {
// Being noreturn is what lets the EXIT case in run_action stand without a break: control cannot
// run on into the case below it.
[[noreturn]] void end_program() {
  ui::set_colours(7, 0);
  ui::set_cursor(0, 0);
  ui::clear_window();
  platform::exit_program(0);
}
}  // namespace

void run_action(const ItemAction& a, const char* item_text) {
  ShellState& s = shell_state();
  // An observer that returns true has taken the action over: no module runs and running_item keeps
  // its former value. One that returns false only watches.
  if (s.action_observer && s.action_observer(a, item_text)) return;
  // Set before the switch because module_not_in_this_build reads it to name the item in its box;
  // cleared again once the module returns.
  s.running_item = item_text;
  using A = Action;
  // There is no default label, so a compiler that checks switches over enums can point out an
  // Action added without a case.
  switch (a.action) {
    case A::ORDERS: enter_orders(a.arg); break;
    case A::DOCUMENT_HUB: print_single_document(a.arg); break;
    case A::MEASUREMENTS: enter_measurements(a.arg); break;
    case A::INVOICES: enter_invoices(a.arg); break;
    case A::TODAY_DATE: prompt_today_date(); break;
    case A::PRINT_BATCH: print_batch(a.arg); break;
    case A::AUFMASS_SPOOL: print_aufmass_spool(); break;
    case A::DEPOSIT_REQUEST: print_deposit_request(a.arg); break;
    case A::ORDER_OVERVIEW: order_overview(); break;
    case A::LIST: run_list(a.arg); break;
    case A::PAYMENTS: enter_payments(a.arg); break;
    case A::DUNNING: dunning(a.arg); break;
    case A::CLOSING: period_closing(a.arg); break;
    case A::MASTER_MODE: edit_master_file(a.arg, a.arg2, a.arg3); break;
    case A::TEXT_FILES: text_file_menu(a.arg, a.arg2); break;
    // edit_single_record returns nothing, so it is not known whether or what the user changed; the
    // settings are derived again after each edit, whichever file arg names.
    case A::SINGLE_RECORD:
      edit_single_record(a.arg);
      (void)store::flush_disk_buffers();  // the record's write committed and told its own result
      rederive_parameters();
      break;
    case A::MATCHCODE_LIST: print_matchcode_list(a.arg); break;
    case A::STOCK_MOVEMENT: stock_movement_entry(a.arg); break;
    case A::ARTICLE_PRICES: change_article_prices(); break;
    case A::ARTICLE_MATCHCODES: change_article_matchcodes(); break;
    case A::JUMBO_MATCHCODES: change_jumbo_matchcodes(); break;
    case A::DATANORM: import_datanorm(); break;
    case A::ZVEH: import_zveh(); break;
    case A::ARTICLE_SUPPLIER: change_article_supplier(); break;
    case A::JUMBO_COMPONENTS: replace_jumbo_components(); break;
    case A::AVERAGE_PRICE: set_average_to_purchase_price(); break;
    case A::BUILD_DISCOUNT_GROUPS: build_discount_groups(); break;
    case A::BUILD_PRODUCT_GROUPS: build_product_groups(); break;
    case A::ASSIGN_DISCOUNT_GROUP: assign_discount_group(); break;
    case A::ASSIGN_PRODUCT_GROUP: assign_product_group(); break;
    case A::MATCHCODE_BY_KEYWORD: set_matchcode_by_keyword(); break;
    case A::TIME_SHEETS: time_sheets(); break;
    case A::EXIT: end_program();
    // run_pull_down opens these menus itself, so they do nothing if they arrive here.
    case A::MASTER_FILE: case A::ARTICLE_LISTS: case A::MATCHCODE_LISTS: break;  // second levels
  }
  s.running_item = "";
}

}  // namespace shell
