/*
 * Lets the user pick an order, check and change the address and figures of a deposit request,
 * print it and record it as a receivable. The outer loop reads an order number, loads that order
 * into a document that lives for one round, and fills the figures from its stored deductions. The
 * editing loop writes straight into that header and those figures through pointers. F1 there leads
 * on to printing, and a printout that finished successfully is then recorded. The last order
 * number in the shared invoicing state is the starting value on entry and is updated once an order
 * is loaded.
 */
#include "invoice_entry/deposit_request_screen.h"

#include <cstring>
#include <string>
#include <vector>

#include "documents/number_field.h"
#include "documents/order_store.h"
#include "invoicing/deposit_requests.h"
#include "invoicing/invoicing_state.h"
#include "layouts/order_sheets.h"
#include "orders/f9_functions.h"
#include "orders/header_customer.h"
#include "platform/cp437.h"
#include "print/print_engine.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/input.h"
#include "ui/input_state.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace invoice_entry {

namespace {

constexpr int NUMBER_ROW = 3, VALUE_COL = 18;
constexpr int16_t DEPOSIT_REQUEST = 18;
constexpr const char* ORDER_MISSING = "Auftrag nicht vorhanden !";
constexpr const char* NO_DEPOSIT_NUMBER = "Keine Akonto-Nummer mehr frei !";

// One input field: its place, its ui type and its target. What data points to must match type,
// since show_field casts it by type alone and takes anything that is neither double nor integer as
// text.
struct Field {
  int row, column;
  int16_t type, width, decimals;
  void* data;
};

// What the screen edits beside the header: the figures of the request.
struct Figures {
  int16_t count = 0;
  double security_percent = 0, partial_invoice_sum = 0;
};

// The order here is the visiting order, and the index also selects the help text. The entries
// point into h and f, so both must outlive the vector. The customer number has to stay first,
// because edit_fields treats index 0 as that field.
std::vector<Field> fields_of(calc::OrderHeader& h, Figures& f) {
  using ui::FIELD_DOUBLE, ui::FIELD_INT, ui::FIELD_TEXT, ui::FIELD_UPPER;
  return {
      {6, VALUE_COL, FIELD_UPPER, 5, 0, h.customer_number},
      {7, VALUE_COL, FIELD_TEXT, 15, 0, h.salutation},
      {7, 52, FIELD_TEXT, 20, 0, h.first_name},
      {8, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[0]},
      {9, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[1]},
      {10, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[2]},
      {11, VALUE_COL, FIELD_TEXT, 40, 0, h.address_lines[3]},
      {13, VALUE_COL, FIELD_TEXT, 40, 0, h.site_name},
      {14, VALUE_COL, FIELD_TEXT, 40, 0, h.site_lines[0]},
      {15, VALUE_COL, FIELD_TEXT, 40, 0, h.site_lines[1]},
      {16, VALUE_COL, FIELD_TEXT, 40, 0, h.site_lines[2]},
      {17, VALUE_COL, FIELD_TEXT, 40, 0, h.site_text},
      {19, VALUE_COL, FIELD_DOUBLE, 6, 2, &h.vat_percent},
      {19, 46, FIELD_INT, 3, 0, &f.count},
      {19, 68, FIELD_DOUBLE, 6, 2, &f.security_percent},
      {20, VALUE_COL, FIELD_DOUBLE, 10, 2, &h.deposits_paid},
      {20, 46, FIELD_DOUBLE, 10, 2, &f.partial_invoice_sum},
  };
}

// Numbers are right-aligned in the field: a VAT rate of 19 with width 6 and 2 decimals shows as
// one blank and 19.00.
void show_field(const Field& f) {
  ui::set_colours(0, 3);
  ui::set_cursor(f.row, f.column);
  switch (f.type) {
    case ui::FIELD_DOUBLE: ui::print_at_cursor("%*.*f", f.width, f.decimals, *static_cast<double*>(f.data)); break;
    case ui::FIELD_INT: ui::print_at_cursor("%*d", f.width, *static_cast<int16_t*>(f.data)); break;
    default: ui::write_text_n(static_cast<const char*>(f.data), f.width); break;
  }
  ui::set_colours(0, 7);
}

void show_all(calc::OrderHeader& h, Figures& fig) {
  for (const Field& f : fields_of(h, fig)) show_field(f);
}

// The fields until F1 (true) or ESC (false).
bool edit_fields(calc::OrderHeader& h, Figures& fig) {
  std::vector<Field> fields = fields_of(h, fig);
  size_t at = 0;
  for (;;) {
    // The customer number before this edit; the field is edited in the header itself, so the old
    // value would be gone afterwards.
    char former[5];
    std::memcpy(former, h.customer_number, 5);
    const Field& f = fields[at];
    ui::FieldSpec s = ui::field_input_at(f.data, f.row, f.column, f.type, f.width, f.decimals);
    if (at == 0) s.mode = 7;
    ui::set_colours(0, 3);
    int r = ui::edit_field(s);
    ui::set_colours(0, 7);
    show_field(f);
    // Only a changed customer number is taken over. All fields are drawn again because others in
    // the header may change with it.
    if (at == 0 && std::memcmp(former, h.customer_number, 5) != 0) {
      orders::take_typed_customer(h, former);
      show_all(h, fig);
    }
    switch (r) {
      case ui::EDIT_F1: return true;
      case ui::EDIT_ESC: return false;
      case ui::EDIT_HELP: (void)ui::show_help(uint16_t(HELP_DEPOSIT_FIELDS + at)); break;
      case ui::EDIT_F9:
        (void)orders::special_functions_with("Zurück zur Akontoforderung"_cp, 40000);  // the own item only returns
        break;
      // Both directions wrap round: with 17 fields, up from index 0 goes to 16, and a key not
      // handled above moves from 16 to 0.
      case ui::EDIT_UP: at = at == 0 ? fields.size() - 1 : at - 1; break;
      default: at = (at + 1) % fields.size(); break;
    }
  }
}

// The request printed and, once delivered, its receivable and the order's
// deposit fields written. The day's date is the print date again after it.
void print_and_record(calc::OrderDocument& doc, const Figures& fig) {
  calc::OrderHeader& h = doc.header;
  layouts::Deductions d = layouts::deductions_of(h);
  d.deposit_count = fig.count;
  d.security_percent = fig.security_percent;
  d.partial_invoice_sum = fig.partial_invoice_sum;
  // The edited figures go back into the header before printing, because the printout is given the
  // header and the lines but not the Figures.
  layouts::set_deductions(h, d);

  invoicing::PrintDateScope dates(ui::today_text());
  // A filled second reference date takes the place of today's date, both on the printout and in
  // the receivable.
  if (static_cast<unsigned char>(h.reference_date2[0]) > ' ')
    print::print_engine().print_date = std::string(h.reference_date2, 8);
  const std::string print_date = print::print_engine().print_date;
  print::JobTitle title{"Akonto - Rechnung", print::trimmed_field(h.order_number, 6), print_date};
  if (print::select_printer(2, title) != print::PRINT_OK) {
    (void)print::finish_printout(false);
    return;
  }
  layouts::DocumentTotals totals;
  if (layouts::print_deposit_request(h, doc.lines, totals) != layouts::DOCUMENT_PRINTED) {
    (void)print::finish_printout(false);  // ESC: no receivable, nothing written
    return;
  }
  // Recording starts only past this point, so a cancelled printer choice, an abandoned printout or
  // a failed finish leaves no receivable.
  if (print::finish_printout(true) != print::PRINT_OK) return;

  invoicing::DepositRequest r;
  r.count = fig.count;
  r.partial_invoice_sum = fig.partial_invoice_sum;
  r.security_percent = fig.security_percent;
  r.gross_total = h.gross_total;
  r.totals.net_before_discount = totals.net_before_discount;
  r.totals.net_after_discount = totals.net_after_discount;
  r.totals.vat_amount = totals.vat_amount;
  r.totals.deposit_paid = totals.deposit_paid;
  char number[6];
  int rc = invoicing::record_deposit_request(h, r, print_date.c_str(), ui::today_text(), number);
  // The printout is already finished here, so a failure to record is shown but does not take the
  // paper back.
  if (rc == invoicing::NO_DEPOSIT_NUMBER) (void)ui::show_error_text(NO_DEPOSIT_NUMBER);
  else if (rc == invoicing::RECORD_ORDER_MISSING) (void)ui::show_error_text(ORDER_MISSING);
  else if (rc != 0) (void)ui::report_file_error(store::F_AREBU);
}

void show_frame() {
  if (ui::show_screen(DEPOSIT_SCREEN, 1) != 0) return;
  ui::set_colours(0, 7);
}

}  // namespace

void print_deposit_request_screen() {
  char number[6];
  std::memcpy(number, invoicing::invoicing_state().last_order_number, 6);
  show_frame();
  for (;;) {
    documents::show_number_field(number, NUMBER_ROW, VALUE_COL);
    int r = documents::edit_number_field(number, NUMBER_ROW, VALUE_COL);
    if (r == ui::EDIT_ESC) return;
    if (r == ui::EDIT_HELP) {
      (void)ui::show_help(uint16_t(HELP_DEPOSIT_FIELDS + 99));
      continue;
    }
    if (r == ui::EDIT_F7) {
      const bool chosen = documents::choose_order_number(number);
      // The frame is drawn again whether or not an order was chosen. A chosen number falls through
      // and is loaded at once, without another Enter.
      show_frame();
      if (!chosen) continue;
    } else if (r != ui::EDIT_ENTER && r != ui::EDIT_F1 && r != ui::EDIT_DOWN) {
      continue;
    }
    if (static_cast<unsigned char>(number[0]) <= ' ') continue;

    calc::OrderDocument doc;
    int rc = documents::load_order(doc, number);
    if (rc == store::ERR_NOT_FOUND) {
      (void)ui::show_error_text(ORDER_MISSING);
      continue;
    }
    // Not found was dealt with above; other positive results are file errors, and a negative one
    // goes on like 0.
    if (rc > 0) {
      (void)ui::report_file_error(store::F_AUFDAT);
      continue;
    }
    calc::OrderHeader& h = doc.header;
    std::memcpy(invoicing::invoicing_state().last_order_number, h.order_number, 6);
    layouts::Deductions d = layouts::deductions_of(h);
    Figures fig;
    fig.count = invoicing::next_deposit_count(d.deposit_count);
    fig.security_percent = d.security_percent;
    fig.partial_invoice_sum = d.partial_invoice_sum;
    // Summed afresh for this order, replacing what the loaded header held.
    h.deposits_paid = invoicing::sum_deposits(h.order_number);
    show_all(h, fig);
    // The short circuit keeps the order: fields are edited only after J, and printing follows only
    // on F1.
    if (ui::ask_yes_no(" Auftrag richtig (J/N) : ", 'J') == 'J' && edit_fields(h, fig)) print_and_record(doc, fig);
    show_frame();
  }
}

}  // namespace invoice_entry
