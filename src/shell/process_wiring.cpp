#include "shell/process_wiring.h"

#include "calc/order_calculation.h"
#include "documents/order_store.h"
#include "invoice_entry/invoice_entry.h"
#include "einvoice/einvoice_print.h"
#include "invoicing/invoicing_state.h"
#include "layouts/document_print.h"
#include "master/record_lookup.h"
#include "master/single_record.h"
#include "master/text_editor.h"
#include "measurement/measured_quantities.h"
#include "measurement/measurement_state.h"
#include "orders/lines_commands.h"
#include "orders/lines_editor.h"
#include "orders/order_session.h"
#include "payments/payments.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/exit.h"
#include "platform/headless.h"
#include "platform/keyboard_state.h"
#include "platform/sound.h"
#include "print/output_sink.h"
#include "print/print_engine.h"
#include "print/printer_forms_editor.h"
#include "print/printer_table_editor.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/keyed_store.h"
#include "store/linked_records.h"
#include "store/record_access.h"
#include "tools/tools.h"
#include "tools/tools_state.h"
#include "ui/box_scope.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "ui/selection_list.h"
#include "work_papers/work_papers.h"

namespace shell {

namespace {

// The linked-record store's status reports: at the top left of the
// screen until a key is pressed, then the rows as they were.
void show_link_store_status(const char* first, const char* second) {
  ui::BoxScope keep;  // cursor and colours
  ui::enter_full_screen();
  ui::set_cursor(0, 0);
  ui::save_row();
  ui::write_text(first);
  if (second) {
    ui::set_cursor(1, 0);
    ui::save_row();
    ui::write_text(second);
  }
  ui::read_key_word();
  if (second) {
    ui::set_cursor(1, 0);
    ui::restore_row();
  }
  ui::set_cursor(0, 0);
  ui::restore_row();
  ui::leave_full_screen();
}

void show_link_store_full() { (void)ui::show_error_message(400); }  // "Link-Datei voll !!!!"

// The payment history names the workstation by the status-line tag.
const char* workstation_tag() { return shell_state().command_line_tag; }

}  // namespace

void wire_module_hooks() {
  store::set_link_store_messages({show_link_store_full, show_link_store_status});
  init_status_line();
  master::init_record_lookup(tools::customer_search_dialog);
  status_line().choose_supplier = master::choose_supplier;
  tools::init_special_functions();
  master::install_text_editors();
  master::set_printer_output_editor(print::edit_printer_table);
  master::set_printer_forms_editor(print::edit_printer_forms);
  // Loaded lines are priced in restore mode by the calculation core (the
  // save sums through the core itself).
  documents::order_store_state().hooks.price_restored = calc::price_restored_line;
  payments::payments_state().workstation = workstation_tag;
  // Lines loaded for measuring: only positions carry measurements.
  documents::order_store_state().hooks.measurement_line = measurement::measurement_line_loaded;
  // The invoice run numbers and records what the document printer prints.
  invoicing::install_print_hooks();
  // The cover sheet and summary sheet of the documents, then the working
  // papers (which wrap the layout hook installed before them).
  layouts::install_sheet_hooks();
  work_papers::install_work_paper_hooks();
  // The invoice entry edits its lines with the order entry's editor.
  invoice_entry::invoice_entry_hooks() = {orders::edit_order_lines, orders::run_lines_command};
  // Invoices carry their legal lines and leave the customer's e-invoice.
  einvoice::install_print_hooks();
}

void reset_process_state() {
  // Top down, so nothing above is left pointing at state already reset.
  reset_shell_state();
  reset_status_line();
  payments::reset_payments_state();
  tools::reset_tools_state();
  measurement::reset_measurement_state();
  documents::reset_order_store_state();
  invoice_entry::reset_invoice_entry_hooks();
  invoicing::reset_invoicing_state();
  work_papers::reset_work_papers_state();
  einvoice::reset_einvoice_state();
  layouts::reset_document_print_state();
  print::reset_print_state();
  print::reset_print_engine();
  master::reset_single_record_hooks();
  calc::reset_calc_state();
  orders::reset_search_state();
  master::set_supplier_status({});
  ui::reset_selection_list_state();  // also forgets the customer search hook
  ui::reset_message_state();
  ui::reset_input_state();
  ui::reset_screen_state();
  ui::global_functions() = {};
  // Closing a set that is not open only reports that nothing was open.
  if (store::file_set_open()) (void)store::close_file_set();
  store::reset_link_store();
  store::reset_company_settings();
  store::reset_record_access();
  store::reset_working_records();
  platform::set_time_source(nullptr);
  platform::set_millis_source(nullptr);
  platform::reset_beep_count();
  platform::reset_keyboard();
  platform::headless_reset();
  platform::reset_display();
  platform::reset_exit_state();
}

}  // namespace shell
