// The flow of the invoice entry: a fresh invoice, its header, its lines,
// saving and printing, leaving.
#include "invoice_entry/invoice_entry.h"

#include <cstring>
#include <memory>
#include <new>

#include "documents/order_store.h"
#include "invoice_entry/invoice_pricing.h"
#include "invoice_entry/invoice_storage.h"
#include "invoice_entry/invoice_variants.h"
#include "invoicing/invoicing_state.h"
#include "layouts/document_print.h"
#include "orders/order_document_flow.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace invoice_entry {

namespace {

InvoiceEntryHooks g_hooks;

constexpr const char* PRINT_NOW = "sofort drucken (J/N) ? : ";
constexpr const char* REALLY_LEAVE = " wirklich beenden (J/N) : ";

// A new invoice: the company defaults, no number until its first save.
void start_invoice(orders::OrderSession& s) {
  orders::start_new_document(s);
  // Left over from a new invoice of an earlier run with this key.
  if (discard_temporary_records() != 0) (void)ui::report_file_error(store::F_AUFJUM);
  temporary_invoice_key(s.doc.header.order_number);
  std::memset(s.doc.header.invoice_number, ' ', 6);
  s.doc.header.keep_number = true;  // the number comes from the invoice number at the save
}

// Leaving an invoice: a new one never saved takes what it stored with it.
void leave_invoice(orders::OrderSession& s) {
  if (is_temporary_invoice_key(s.doc.header.order_number) && discard_temporary_records() != 0)
    (void)ui::report_file_error(store::F_AUFJUM);
  orders::leave_document(s);
}

// What a command of the lines editor means for the flow.
int act_on_lines_command(orders::OrderSession& s, int command, int variant) {
  switch (command) {
    case orders::LINES_LEAVE: return orders::HEADER_LEAVE;
    case orders::LINES_TO_HEADER: return edit_invoice_header(s, 1, variant);
    case orders::LINES_LOAD_OTHER:
      if (s.doc.header.changed && ui::ask_yes_no(REALLY_LEAVE, 'N') != 'J') return orders::HEADER_TO_LINES;
      leave_invoice(s);
      start_invoice(s);
      return edit_invoice_header(s, 0, variant);
    case orders::LINES_SAVE:
    case orders::LINES_SAVE_AS_NEW: return orders::HEADER_SAVE;  // an invoice keeps its number
    case orders::LINES_CALCULATE: ui::sound_tone(50, 10); return orders::HEADER_TO_LINES;  // no calculation menu
    default:
      if (g_hooks.run_lines_command) (void)g_hooks.run_lines_command(s, command);  // a refusal beeped
      return orders::HEADER_TO_LINES;
  }
}

// The lines, as the order entry edits them; without the editor the header
// stays the place to work from.
int edit_lines(orders::OrderSession& s, int variant) {
  if (!g_hooks.edit_lines) return edit_invoice_header(s, 1, variant);
  int command = g_hooks.edit_lines(s, variant);
  sum_invoice_lines(s.doc);  // the title sums as the lines now stand
  return act_on_lines_command(s, command, variant);
}

// The stored invoice's gross total as the printout computed it (discount
// and all); only that field is merged into the record as stored now.
int store_printed_gross(const calc::OrderHeader& h, double gross) {
  store::LockScope lock(2);
  int rc = store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, h.order_number, 6}},
                                 store::record_of(store::F_AUFDAT));
  if (rc != 0) return rc;
  store::take_before_image(store::F_AUFDAT);
  store::set_double(store::F_AUFDAT, slots::aufdat::BRUTTO, gross);
  return store::save_working_record(store::F_AUFDAT);
}

}  // namespace

InvoiceEntryHooks& invoice_entry_hooks() { return g_hooks; }
void reset_invoice_entry_hooks() { g_hooks = InvoiceEntryHooks{}; }

int print_invoice(orders::OrderSession& s, int variant) {
  invoicing::PrintDateScope dates(ui::today_text());
  if (layouts::print_document(s.doc.header, print_kind_of(variant)) != layouts::DOCUMENT_PRINTED) return 1;
  if (store_printed_gross(s.doc.header, layouts::document_print_state().last.totals.gross_before_deposits) != 0)
    (void)ui::report_file_error(store::F_AUFDAT);
  return 0;
}

int save_and_print(orders::OrderSession& s, int variant) {
  calc::OrderHeader& h = s.doc.header;
  if (static_cast<unsigned char>(h.reference_date2[0]) <= ' ') std::memcpy(h.reference_date2, ui::today_text(), 8);
  if (int rc = save_invoice(s.doc)) return rc;
  s.stored = s.number_chosen = true;
  s.current = s.top = 0;
  if (ui::ask_yes_no(PRINT_NOW, 'J') == 'J') (void)print_invoice(s, variant);  // a failed print leaves it unmarked
  return 0;
}

void enter_invoices(int variant) {
  std::unique_ptr<orders::OrderSession> session(new (std::nothrow) orders::OrderSession);
  if (!session) {
    ui::sound_tone(30, 10);
    return;
  }
  orders::OrderSession& s = *session;
  InvoicePricingScope pricing;
  start_invoice(s);
  ui::save_cursor_position();
  ui::save_attribute();
  ui::save_page(0);
  int command = edit_invoice_header(s, 0, variant);
  while (command != orders::HEADER_LEAVE) {
    if (command == orders::HEADER_SAVE || command == orders::HEADER_SAVE_AS_NEW) {
      (void)save_and_print(s, variant);  // a failure was shown; the invoice stays open as it is
    }
    command = edit_lines(s, variant);
  }
  leave_invoice(s);
  ui::restore_page(0);
  ui::restore_attribute();
  ui::restore_cursor_position();
}

}  // namespace invoice_entry
