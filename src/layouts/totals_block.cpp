// The totals block of the common layout: the last title closed, the title
// recap, net, discount, VAT, deposits, the final amount and the cash
// discount, then the validity line, the foot text and the page foot.
// compute_totals is the arithmetic alone; the block prints what it gives,
// so the invoice run reads exactly the amounts on paper.
#include "calc/money.h"
#include "layouts/layout_run.h"
#include "layouts/order_sheets.h"
#include "ui/messages.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "print/text_blocks.h"
#include "platform/cp437.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace layouts {

namespace {

namespace A = slots::aparams;

// The totals block's own "non-zero": beyond a cent either way.
bool non_zero(double v) { return v > 0.01 || v < -0.01; }

bool takes_discount(int16_t k) { return !(k == 1 || (k >= 6 && k <= 10)); }
bool takes_cash_discount(int16_t k) { return in_kinds(k, {3, 4, 5, 13, 16, 19, 20}); }
// Kinds 5 and 16 are missing here on purpose of the arithmetic: their cash discount is computed
// and reported, but the final amount stays whole.
bool deducts_cash_discount(int16_t k) { return in_kinds(k, {3, 4, 13, 19, 20}); }
bool deducts_deposits(int16_t k) { return in_kinds(k, {3, 4, 5, 16, 19, 20}); }
bool is_cancellation(int16_t k) { return k == 5 || k == 16; }

// A line of the block: margin, line start, 21 blanks, the text, line end.
void total_line(LayoutRun& run, const std::string& text) {
  run.line_start();
  run.text(blanks(21) + text);
  run.newlines(1);
  run.line_end_control();
}

void short_rule(LayoutRun& run, char c) {
  run.line_start();
  run.text(blanks(75) + std::string(15, c));
  run.line_end_control();
  run.newlines(1);
}

std::string money(double v) { return print::money_text(v); }

const char* final_label(int16_t k, bool with_deposit) {
  // The labels are padded to one width so that the amounts stand below each other. A kind without
  // a label gets no final line at all.
  switch (k) {
    case 0: case 1: return "Angebotssumme brutto                                    ";
    case 2: case 9: return "Auftragssumme brutto                                    ";
    case 3: case 4: case 13: case 19: case 20:
      return with_deposit ? "Rechnungsrestbetrag                                     "
                          : "Rechnungsbetrag                                         ";
    case 5: case 16: return "Stornierter Rechnungsbetrag                             ";
    case 15: return "Gutgeschriebener Betrag                                 ";
    default: return nullptr;
  }
}

void close_last_title(LayoutRun& run, int t) {
  run.line_start();
  run.text(blanks(21) + std::string(69, RULE));
  run.newlines(1);
  run.line_end_control();
  print_title_total_line(run, t);
  print_rule_under_amount(run, DOUBLE_RULE);
  run.newlines(2);
  // One past the last title, because the recap runs up to but not including this number.
  run.order.current_title = int16_t(t + 1);
  if (run.totals_on_new_page) run.page_check(60);
}

bool recap_allowed(const LayoutRun& run) {
  if (!in_kinds(run.kind, {0, 2, 3, 9}) || run.lump) return false;
  if (run.kind == 2 && !company_switch(A::TITEL_BESTAETIGUNG)) return false;
  return true;
}

void print_recap(LayoutRun& run, int n) {
  // With three titles n is 4 and the loop prints 1 to 3. The second bound keeps the index inside
  // title_names.
  for (int i = 1; i < n && i < calc::MAX_TITLES; ++i) {
    double sum = run.title_material(i) + run.title_labour(i);
    // Titles whose sum is zero or negative are left out of the recap.
    if (!(sum > 0.009)) continue;
    run.line_start();
    run.text(print::formatted("Titel Nr. %02d %50.50s              ", i, run.title_names[size_t(i)].c_str()) +
             money(sum));
    run.newlines(2);
    run.line_end_control();
    run.page_check(0);
  }
}

}  // namespace

DocumentTotals compute_totals(const calc::OrderHeader& order, int16_t kind, double net_total) {
  DocumentTotals t;
  double net = net_total;
  // A fixed price replaces the computed net but keeps its sign: a net of -800.00 with a fixed
  // price of 750.00 becomes -750.00.
  if (calc::amount_present(order.lump_sum)) net = net >= 0 ? order.lump_sum : -order.lump_sum;
  t.net_before_discount = net;
  double d = 0;
  if (takes_discount(kind) && non_zero(order.discount_percent))
    d = calc::round_cents(net * 0.01 * order.discount_percent);
  net -= d;
  // VAT is taken from the discounted net. For kind 3, a net of 1000.00 with 5 percent discount and
  // 16 percent VAT gives 950.00, VAT 152.00 and gross 1102.00.
  double v = calc::round_cents(net * 0.01 * order.vat_percent);
  t.discount_amount = d;
  t.net_after_discount = net;
  t.vat_amount = v;
  t.gross_before_deposits = net + v;
  double gross = t.gross_before_deposits;
  // The base is the gross before deposits: 2 percent of 1102.00 is 22.04, even if part of it has
  // already been paid.
  if (takes_cash_discount(kind) && non_zero(order.cash_discount_percent))
    t.cash_discount_amount = calc::round_cents(gross * 0.01 * order.cash_discount_percent);
  if (deducts_deposits(kind) && non_zero(order.deposits_paid)) {
    // A cancellation turns the deposit's sign, so subtracting it moves a negative gross towards
    // zero: -1102.00 with 300.00 paid becomes -802.00.
    t.deposit_paid = is_cancellation(kind) ? -order.deposits_paid : order.deposits_paid;
    gross -= t.deposit_paid;
  }
  // The payable amount leaves the cash discount out, the gross total takes it off. With 300.00
  // paid the example ends at 802.00 payable and 779.96 in gross_total.
  t.payable = gross;
  if (deducts_cash_discount(kind) && non_zero(t.cash_discount_amount)) gross -= t.cash_discount_amount;
  t.gross_total = gross;
  return t;
}

void print_totals_block(LayoutRun& run) {
  calc::OrderHeader& order = run.order;
  int16_t kind = run.kind;
  int t = order.current_title;
  if (run.lump) t = 0;  // the last title is not closed
  // An invoice from an order shows title totals only when the company asks.
  if (kind == 3 && !company_switch(A::TITEL_RECHNUNG)) {
    // Clearing both drops the closing total as well as the recap, since each depends on its own
    // variable.
    t = 0;
    order.current_title = 0;
  }
  // This has to come before n is read below, because closing the title raises current_title by
  // one.
  if (t != 0 && in_kinds(kind, {0, 2, 3, 9})) close_last_title(run, t);

  DocumentTotals totals = compute_totals(order, kind, order.net_total);
  // The order's net is replaced by the discounted one, so a second call on the same order would
  // take the discount again.
  order.net_total = totals.net_after_discount;
  run.result.totals = totals;
  double d = totals.discount_amount, s = totals.cash_discount_amount;
  bool deposit_lines = deducts_deposits(kind) && non_zero(order.deposits_paid);
  bool cash_lines = deducts_cash_discount(kind) && non_zero(s);

  // The room is estimated from the parts that will print, so that the block is not torn across two
  // pages. A part added below needs its lines counted here too.
  int room = 0;
  if (non_zero(d)) room += 3;
  if (cash_lines && order.cash_discount_days > 0) room += 1;
  if (cash_lines) room += 4;
  if (non_zero(order.deposits_paid) && !in_kinds(kind, {4, 5, 13, 16})) room += 6;
  if (kind == 0) room += 7;
  int n = order.current_title;
  if (in_kinds(kind, {4, 5, 16, 19, 20}) || (kind == 2 && company_switch(A::TITEL_BESTAETIGUNG))) n = 0;
  // Each recap line takes two lines. With a page length of 66, n = 3 and room = 7 the limit is 66
  // - 6 - 7 - 6 = 47, and a line count above 47 moves the block to a new page.
  if (run.ps.page_length - 2 * n - room - 6 < run.ps.line_no) {
    run.page_check(60);
    run.newlines(6);
  }
  if (n != 0 && recap_allowed(run))
    print_recap(run, n);
  else
    order.current_title = 0;

  run.line_start();
  run.text(std::string(90, RULE));
  run.line_end_control();
  run.newlines(1);
  // Adding the discount back gives the net before it, which is also the fixed price when one is
  // set.
  total_line(run, "Summe netto                                             " + money(totals.net_after_discount + d));
  if (non_zero(d)) {
    total_line(run, "abzüglich "_cp + print::number_text(order.discount_percent, 6, 2) +
                        " % Nachlass                           - " + money(d));
    run.newlines(1);
    total_line(run, "Zwischensumme netto                                     " + money(totals.net_after_discount));
  }
  total_line(run, print::number_text(order.vat_percent, 5, 2) + " % Mehrwertsteuer                                + " +
                      money(totals.vat_amount));
  short_rule(run, RULE);
  if (deposit_lines) {
    total_line(run, "Gesamtsumme  brutto                                     " + money(totals.gross_before_deposits));
    run.newlines(1);
    total_line(run, "abzüglich Akontozahlung                               - "_cp + money(order.deposits_paid));
    run.line_start();
    run.text(blanks(21) + print::formatted("Zahlungseingang bis %8.8s", print::print_engine().print_date.c_str()));
    run.newlines(2);
    run.line_end_control();
  }
  if (const char* label = final_label(kind, deposit_lines)) {
    total_line(run, label + money(totals.payable));
    short_rule(run, DOUBLE_RULE);
  }
  if (cash_lines) {
    run.newlines(1);
    if (order.cash_discount_days > 0)
      total_line(run, print::formatted("Bei Zahlung innerhalb %2d Tagen", order.cash_discount_days));
    total_line(run, "abzüglich "_cp + print::number_text(order.cash_discount_percent, 2, 0) +
                        " % Skonto                                 - " + money(s));
    total_line(run, "Skontierter Betrag                                      " + money(totals.gross_total));
    short_rule(run, DOUBLE_RULE);
  }
  run.newlines(1);
  if (kind == 0) {
    std::string validity = print::trimmed_field(order.payment_text, sizeof order.payment_text);
    if (!print::field_blank(order.payment_text)) {
      // The margin goes straight to the printer and not through the run's helpers, so the silent
      // run has to be asked for here.
      if (!run.silent) print::print_margin();
      run.text(print::formatted("Dieses Angebot ist für uns %-.20s verbindlich."_cp, validity.c_str()));
      run.newlines(1);
    }
  } else if (kind == 2) {
    run.newlines(1);
  }
  // A silent run ends only now, with the order and the result fully filled. The foot text, page
  // foot and sheets below do not go through the helpers that keep it quiet.
  if (run.silent) return;
  if (is_invoice_kind(kind) && document_print_state().hooks.legal_lines) {
    for (const std::string& l : document_print_state().hooks.legal_lines(order, kind, run.result.totals)) {
      run.page_check(0);
      total_line(run, l);
    }
    run.newlines(1);
  }
  (void)print::print_foot_text(order, run.ps);  // no memory for the text: the document ends without it
  print::print_page_foot(run.ps);
  const DocumentPrintHooks& hooks = document_print_state().hooks;
  // The sheets come after the page foot because they start once the document's last page is
  // closed. An unset hook simply leaves its sheet out.
  if (kind == 0 && hooks.cover_sheet) hooks.cover_sheet(order, run.result.totals, run.ps);
  if (kind == 3 && hooks.summary_sheet) hooks.summary_sheet(order, run.result.totals, run.ps);
}

// This must run before the first printout that needs the sheets, since the totals block finds them
// only through these hooks.
void install_sheet_hooks() {
  DocumentPrintHooks& hooks = document_print_state().hooks;
  hooks.cover_sheet = [](const calc::OrderHeader& order, const DocumentTotals& totals, print::PageState&) {
    print_cover_sheet(order, 0, totals.gross_total);
  };
  hooks.summary_sheet = [](const calc::OrderHeader& order, const DocumentTotals& totals, print::PageState&) {
    // The question is put only when the company parameter is 'J', so other companies are not
    // stopped after each invoice.
    if (store::get_text(store::F_APARAMS, slots::aparams::ARCHITEKTENBELEG)[0] != 'J') return;
    if (ui::ask_yes_no(" Architektenbeleg drucken (J/N) : ", 'N') == 'J')
      print_invoice_summary(order, totals.net_after_discount, totals.vat_amount);
  };
}

}  // namespace layouts
