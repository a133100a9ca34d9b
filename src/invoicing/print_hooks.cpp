// The invoice run as the document printer calls it.
#include <cstdio>
#include <cstring>

#include "invoicing/invoice_kinds.h"
#include "invoicing/invoice_numbers.h"
#include "invoicing/invoice_recording.h"
#include "invoicing/invoicing_state.h"
#include "layouts/document_print.h"
#include "platform/cp437.h"
#include "print/print_engine.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/input_state.h"
#include "ui/messages.h"

namespace invoicing {

InvoicingState& invoicing_state() {
  static InvoicingState s;
  return s;
}
void reset_invoicing_state() { invoicing_state() = InvoicingState{}; }

// The invoice date replaces the print date once the number is given
// (before_invoice).
PrintDateScope::PrintDateScope(const char* today) : saved_(print::print_engine().print_date) {
  InvoicingState& s = invoicing_state();
  saved_today_ = s.today;
  s.today = std::string(today, 8);
  ++s.date_scopes;
}
PrintDateScope::~PrintDateScope() {
  print::print_engine().print_date = saved_;
  InvoicingState& s = invoicing_state();
  s.today = saved_today_;
  --s.date_scopes;
}

namespace {

const char* day_of_today() {
  const std::string& t = invoicing_state().today;
  return t.size() == 8 ? t.c_str() : ui::today_text();
}

int before_invoice(calc::OrderHeader& h, int16_t kind) {
  // Refused before anything is printed or a number is taken.
  if (int why = refusal(kind, h.state)) {
    (void)ui::show_error_text(refusal_text(why));
    return why;
  }
  if (takes_invoice_number(kind)) {
    // The date typed for a new invoice, else the day's.
    const char* date = static_cast<unsigned char>(h.reference_date2[0]) > ' ' ? h.reference_date2 : day_of_today();
    char chosen[9];
    std::memcpy(chosen, date, 8);
    chosen[8] = 0;
    if (int rc = give_invoice_number(h, chosen)) {
      if (rc != NUMBER_REFUSED) (void)ui::report_file_error(store::F_APARAMS);
      return rc;
    }
  }
  // Only where a scope gives the day's date back afterwards.
  if (invoicing_state().date_scopes > 0 && prints_under_invoice_date(kind) &&
      static_cast<unsigned char>(h.reference_date2[0]) > ' ')
    print::print_engine().print_date = std::string(h.reference_date2, 8);
  return 0;
}

int record(calc::OrderHeader& h, int16_t kind, const layouts::DocumentResult& result) {
  PrintedDocument printed;
  printed.kind = kind;
  const layouts::DocumentTotals& t = result.totals;
  printed.totals = {t.net_before_discount, t.discount_amount, t.net_after_discount, t.vat_amount,
                    t.cash_discount_amount, t.deposit_paid};
  for (const layouts::StockPosition& p : result.stock_positions) {
    StockLine s;
    std::memcpy(s.article_number, p.article_number, 15);
    std::memcpy(s.supplier_number, p.supplier_number, 5);
    s.jumbo_record = p.jumbo_record;
    s.price_index = h.price_basis;  // the price every position of the order is priced at
    s.quantity = p.quantity;
    s.total = p.total;
    printed.stock.push_back(s);
  }
  InvoicingState& s = invoicing_state();
  s.notes = {};
  const std::string print_date = print::print_engine().print_date;
  int why = 0;
  int rc = record_printed_document(h, printed, print_date.c_str(), day_of_today(), s.notes, &why);
  s.last_recording = rc;
  if (rc != 0) {
    // Told now that the transaction is over: nothing of it was written.
    if (why) (void)ui::show_error_text(refusal_text(why));
    else if (rc == RECORD_ORDER_MISSING) (void)ui::show_error_text("Auftrag nicht vorhanden !");
    else if (rc != NO_INVOICE_NUMBER) (void)ui::report_file_error(store::F_AUFDAT);
    return rc;
  }
  h.state = status_after(kind, h.state);
  for (const std::string& jumbo : s.notes.missing_jumbos) {
    char text[60];
    std::snprintf(text, sizeof text, "Jumbo-Nr. %14.14s nicht gefunden !", jumbo.c_str());
    ui::sound_tone(50, 10);
    (void)ui::show_error_text(text);
  }
  return 0;
}

}  // namespace

void install_print_hooks() {
  layouts::DocumentPrintHooks& hooks = layouts::document_print_state().hooks;
  hooks.before_invoice = before_invoice;
  hooks.record_invoice = record;
}

}  // namespace invoicing
