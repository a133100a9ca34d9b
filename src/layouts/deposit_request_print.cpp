// The deposit request: a claim on account over the quantities measured so
// far ("Bestand" plus "Zugang"), with titles, brackets, groups and
// surcharges as in the common layout, and the deductions for security,
// partial invoices and deposits paid before.
#include <string>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "layouts/layout_run.h"
#include "layouts/order_sheets.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "print/text_blocks.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"

namespace layouts {

namespace {

namespace A = slots::aparams;
namespace pc = print::control;

// Turns an order's lines into a printed request for payment and the totals that go with it.
// print_deposit_request clears the order's sums, sends each non-empty line through
// request_position, and lets closing print the title sums, VAT and deductions. The handlers share
// one LayoutRun: a priced amount goes straight to the title sums and net_total, or waits in the
// bracket sums until bracket_end moves it there. Lines must therefore be handled in their given
// order, since titles, subtotals and surcharges work on what has been added up before them.
constexpr int16_t DEPOSIT_REQUEST = 18;

std::string money9(double v) { return print::money_text(v, 9); }
// Up to one cent either way counts as nothing, so closing prints no line and subtracts nothing. A
// negative deduction such as -50.00 does pass; it is printed and raises the total.
bool beyond_cent(double v) { return v > 0.01 || v < -0.01; }

// Puts the group state that request_position, priced and group_end need beside the shared run. It
// holds only a reference, so the LayoutRun must outlive it.
struct Request {
  LayoutRun& run;
  bool in_group = false;
  bool group_filled = false;  // the group's first priced position has been printed
};

// The amount column of the request: line start, the text, a line end, line end control.
void amount_tail(LayoutRun& run, const std::string& text) {
  run.control(pc::LINE_START);
  run.text(text);
  run.newlines(1);
  run.control(pc::LINE_END);
}

// Sends no newline itself: callers add newlines(1), or finish with amount_tail or base_line, which
// bring their own.
void text_line(LayoutRun& run, const std::string& text) {
  run.line_start();
  run.text(text);
  run.line_end_control();
}

// The position text takes 7 places and a blank follows, so the line text starts after 8 places.
// priced puts 8 blanks there when it leaves the position text out.
std::string head(const calc::OrderLine& line) {
  return print::formatted("%-7.7s %50.50s", print::field(line.position_text, 7).c_str(), line_text(line).c_str());
}

void priced(Request& r, const calc::OrderLine& line) {
  LayoutRun& run = r.run;
  bool labour_only = line.kind == calc::KIND_LABOUR;
  double q = double(line.measured_current) + double(line.measured_total);
  // A position with nothing measured leaves no trace in print or sums. Returning before the armed
  // check below also means that the first measured position, not the first listed one, gives the
  // group its quantity.
  if (q > -0.009 && q < 0.009) return;
  double t = calc::line_time(run.order, line);
  UnitPrices p = printed_prices(run, line, labour_only);
  double e = p.material + p.labour;
  double g = calc::round_cents(e * q);
  // Material and labour are rounded apart from the total g, so they can differ from it by a cent.
  // With a quantity of 0.33 and 1.02 for each part, qm and ql are 0.34 each, 0.68 together, while
  // g is 0.67.
  double qm = calc::round_cents(p.material * q), ql = calc::round_cents(p.labour * q);
  run.base_material += qm;
  run.bracket_material += qm;
  run.base_labour += ql;
  run.bracket_labour += ql;

  // Must be worked out before group_filled is set below, or the group's first position would
  // already count as a later one and lose its position text.
  bool later_in_group = r.in_group && r.group_filled && !labour_only;
  if (run.group.armed) {
    // Disarming at once keeps later positions from overwriting the quantity that group_end
    // multiplies by the group's price.
    run.group.armed = false;
    run.group.quantity = q;
    run.group.unit = print::field(line.unit, 4);
    run.group.kind = line.kind;
  }
  if (r.in_group) r.group_filled = true;
  if (!later_in_group)
    text_line(run, head(line));
  else if (line.kind == calc::KIND_SPECIAL)
    text_line(run, print::formatted("%50.50s", line_text(line).c_str()));
  else
    text_line(run, print::formatted("        %50.50s", line_text(line).c_str()));
  print_long_text(run, line, 8);
  run.newlines(1);
  // A bracket or a lump sum hides only the calculation line; the sums are kept all the same.
  if (!run.in_bracket && !run.lump) {
    int d = run.quantity_decimals;
    text_line(run, blanks(8) +
                       print::formatted("Bestand%8.*f + Zugang%8.*f =%8.*f %4.4s ", d, double(line.measured_current), d,
                                        double(line.measured_total), d, q, print::field(line.unit, 4).c_str()) +
                       "  " + print::amount_text(e, 9) + " = gesamt  " + money9(g));
    run.newlines(1);
  }
  // Minutes for all titles gather in slot 0. Positions in a bracket are counted here too, because
  // bracket_end adds no time.
  run.order.title_sums[0].minutes += calc::round_cents(t * q);
  // Inside a bracket the amounts are held in bracket_material and bracket_labour; adding them here
  // as well would count them twice once bracket_end runs.
  if (!run.in_bracket) {
    run.title_material(line.title_number) += qm;
    run.title_labour(line.title_number) += ql;
    run.order.net_total += g;
  }
  print_spacing(run);
}

void title(LayoutRun& run, const calc::OrderLine& line) {
  int g = line.title_number;
  // A title closes the one before it, so title 3 first prints the total of title 2. The last title
  // has no successor, and closing prints its total.
  if (g >= 2 && !run.lump) {
    run.page_check(3);
    text_line(run, blanks(21) + std::string(69, RULE));
    run.newlines(1);
    print_title_total_line(run, g - 1);
    print_rule_under_amount(run, DOUBLE_RULE);
  }
  run.order.current_title = int16_t(run.order.current_title + 1);
  run.title_names[size_t(calc::title_slot(g))] = line_text(line);
  run.newlines(1);
  text_line(run, blanks(8) + print::formatted("Titel Nr. %02d  %50.50s", run.order.current_title, line_text(line).c_str()));
  print_long_text(run, line, 8);
  run.newlines(1);
  print_spacing(run);
}

void with_text(LayoutRun& run, const calc::OrderLine& line) {
  text_line(run, blanks(8) + print::formatted("%50.50s", line_text(line).c_str()));
  print_long_text(run, line, 8);
}

// Moves the bracket's sums into the title and the net, then clears them so that the next bracket
// starts from zero. An end line without an open bracket does nothing.
void bracket_end(LayoutRun& run, const calc::OrderLine& line) {
  if (!run.in_bracket) return;
  run.in_bracket = false;
  with_text(run, line);
  double sum = run.bracket_material + run.bracket_labour;
  if (run.lump)
    run.newlines(1);
  else
    amount_tail(run, blanks(20) + money9(sum));
  run.title_material(line.title_number) += run.bracket_material;
  run.title_labour(line.title_number) += run.bracket_labour;
  run.order.net_total += sum;
  run.bracket_material = run.bracket_labour = 0;
  print_spacing(run);
}

void group_end(Request& r, const calc::OrderLine& line) {
  LayoutRun& run = r.run;
  run.in_bracket = run.group.armed = r.in_group = r.group_filled = false;
  if (run.group.kind > 9) return;
  double m = line.material_price, l = line.labour_price;
  double e = m + l, q = run.group.quantity * e;
  with_text(run, line);
  if (run.lump)
    run.newlines(1);
  else
    amount_tail(run, blanks(10) + print::amount_text(e, 9) + " " + money9(q));
  run.title_material(line.title_number) += run.group.quantity * m;
  run.title_labour(line.title_number) += run.group.quantity * l;
  run.order.net_total += q;
  print_spacing(run);
}

// Shows the net reached so far, surcharges included, and changes no sum.
void subtotal(LayoutRun& run, const calc::OrderLine& line) {
  if (run.in_bracket || run.lump) return;
  with_text(run, line);
  amount_tail(run, blanks(20) + money9(run.order.net_total));
  print_rule_under_amount(run, DOUBLE_RULE);
  print_spacing(run);
}

// The callers pass either a gap of 20 with the 17 trailing blanks or a gap of 37 without them, so
// the number of blanks is the same.
void base_line(LayoutRun& run, double base, size_t gap, double amount, bool trailing_blanks) {
  run.newlines(1);
  run.line_start();
  run.text(blanks(8) + "Auf die Summe von : " + print::money_text(base) + (trailing_blanks ? blanks(17) : ""));
  run.control(pc::LINE_START);
  run.text(blanks(gap) + money9(amount));
  run.newlines(1);
  run.control(pc::LINE_END);
}

// The line's quantity is the percentage: 5 on a base of 2000.00 adds 100.00. The whole amount is
// booked as title material, whatever the base was made of.
void surcharge(LayoutRun& run, const calc::OrderLine& line) {
  double p = line.quantity;
  double base = 0, a = 0;
  bool shown = !run.in_bracket && !run.lump;
  switch (line.kind) {
    case calc::KIND_SURCHARGE:
      // Amounts still held in an open bracket are not in this base, as they reach net_total only
      // at the bracket's end.
      base = run.order.net_total;
      a = calc::round_cents(base * p * 0.01);
      text_line(run, head(line));
      print_long_text(run, line, 8);
      if (shown) base_line(run, base, 20, a, true);
      else run.newlines(1);
      run.order.net_total += a;
      run.title_material(line.title_number) += a;
      break;
    case calc::KIND_BLOCK_SURCHARGE:
    case calc::KIND_BLOCK_MATERIAL_SURCHARGE:
      // Each opened base serves one block surcharge. A second one finds base_open false and prints
      // and adds nothing until the base is opened again.
      if (!run.base_open) return;
      run.base_open = false;
      base = line.kind == calc::KIND_BLOCK_MATERIAL_SURCHARGE ? run.base_material : run.base_material + run.base_labour;
      a = calc::round_cents(0.01 * base * p);
      text_line(run, head(line));
      print_long_text(run, line, 8);
      if (shown) base_line(run, base, 37, a, false);
      else run.newlines(1);
      run.title_material(line.title_number) += a;
      run.order.net_total += a;
      break;
    default:  // BZW: the base is not examined
      base = run.base_material + run.base_labour;
      a = calc::round_cents(base * p * 0.01);
      text_line(run, head(line));
      print_long_text(run, line, 8);
      if (!run.lump) amount_tail(run, blanks(20) + money9(a));
      else run.newlines(1);
      run.title_material(line.title_number) += a;
      run.order.net_total += a;
      break;
  }
  print_spacing(run);
}

void request_position(Request& r, const calc::OrderLine& line) {
  LayoutRun& run = r.run;
  switch (line.kind) {
    case calc::KIND_ITEM:
    case calc::KIND_SERVICE:
    case calc::KIND_LABOUR:
    case calc::KIND_SPECIAL: priced(r, line); break;
    case calc::KIND_TITLE:
    case calc::KIND_ALT_TITLE: title(run, line); break;
    case calc::KIND_BLOCK_END: bracket_end(run, line); break;
    case calc::KIND_GROUP_START:
      // The common layout handles the start line first; the two flags then make the next measured
      // position the group's first.
      print_position(run, line);
      r.in_group = true;
      r.group_filled = false;
      break;
    case calc::KIND_GROUP_END: group_end(r, line); break;
    case calc::KIND_SUBTOTAL_NET:
    case calc::KIND_SUBTOTAL: subtotal(run, line); break;
    case calc::KIND_SURCHARGE:
    case calc::KIND_BLOCK_SURCHARGE:
    case calc::KIND_BLOCK_MATERIAL_SURCHARGE:
    case calc::KIND_BLOCK_SURCHARGE_W: surcharge(run, line); break;
    case calc::KIND_BLOCK_START:
    case calc::KIND_BLOCK_RESET:
    case calc::KIND_INCLUSIVE_START:
    case calc::KIND_INCLUSIVE_END:
    case calc::KIND_PAGE: print_position(run, line); break;  // as in the common layout: state only
    default: break;  // alternatives, texts, ALT and page numbers print nothing here
  }
}

void total(LayoutRun& run, const std::string& text, int ends = 1) {
  run.line_start();
  run.text(blanks(20) + text);
  run.newlines(ends);
  run.line_end_control();
}

// Expects the sums of all lines to be complete. The order's gross_total is lowered by each
// deduction in turn and ends as the amount requested.
void closing(LayoutRun& run, DocumentTotals& totals) {
  calc::OrderHeader& o = run.order;
  int t = o.current_title;
  if (t != 0) {
    text_line(run, blanks(21) + std::string(69, RULE));
    run.newlines(1);
    print_title_total_line(run, t);
    o.current_title = int16_t(t + 1);
  }
  // Keeps the closing block together by reserving two lines per title and 15 more. After three
  // titles current_title is 4, so a page length of 72 gives a limit of 49, and a line number of 50
  // starts a new page.
  if (run.ps.page_length - 2 * o.current_title - 15 < run.ps.line_no) {
    print::print_text("\f");
    run.ps.page_no = int16_t(run.ps.page_no + 1);
    run.ps.line_no = 0;
    print::print_page_head(o, run.ps);
    run.newlines(6);
  } else {
    run.newlines(2);
  }
  for (int i = 1; i <= t; ++i) {
    double sum = run.title_material(i) + run.title_labour(i);
    // Titles without a positive sum are left out, but the others keep their numbers.
    if (sum <= 0.009) continue;
    run.line_start();
    run.text(print::formatted("Titel Nr. %02d %50.50s              ", i, run.title_names[size_t(calc::title_slot(i))].c_str()) +
             print::money_text(sum));
    run.newlines(2);
    run.line_end_control();
    run.page_check(0);
  }
  run.line_start();
  run.text(std::string(90, RULE));
  run.line_end_control();
  run.newlines(1);

  double net = o.net_total;
  double v = calc::round_cents(net * 0.01 * o.vat_percent);
  total(run, "Summe netto                        " + print::money_text(net));
  run.newlines(1);
  total(run, print::number_text(o.vat_percent, 5, 2) + " % Mehrwertsteuer           + " + print::money_text(v));
  run.line_start();
  run.text(blanks(55) + std::string(13, RULE));
  run.newlines(2);
  run.line_end_control();
  o.gross_total = net + v;
  total(run, "Gesamtsumme  brutto                " + print::money_text(o.gross_total), 2);
  Deductions d = deductions_of(o);
  // The security is taken from the full gross, before the other deductions. Net 1000.00 at 19 %
  // gives 1190.00; 5 % security is 59.50, leaving 1130.50; a partial invoice of 300.00 and
  // deposits of 200.00 leave 630.50.
  double s = calc::round_cents(d.security_percent * o.gross_total * 0.01);
  if (beyond_cent(s)) {
    total(run, "abzüglich Sicherheit             - "_cp + print::money_text(s), 2);
    o.gross_total -= s;
  }
  if (beyond_cent(d.partial_invoice_sum)) {
    total(run, "abzüglich Teilrechnung           - "_cp + print::money_text(d.partial_invoice_sum), 2);
    o.gross_total -= d.partial_invoice_sum;
  }
  if (beyond_cent(o.deposits_paid)) {
    total(run, "abzüglich Akontozahlung          - "_cp + print::money_text(o.deposits_paid));
    total(run, print::formatted("Zahlungseingang bis %8.8s", print::print_engine().print_date.c_str()), 2);
    o.gross_total -= o.deposits_paid;
  }
  total(run, "Akonto - Gesamtsumme               " + print::money_text(o.gross_total));
  run.line_start();
  run.text(blanks(55) + std::string(13, DOUBLE_RULE));
  run.newlines(1);
  run.line_end_control();

  // Starting from an empty record leaves both discount amounts at 0, which is why the net before
  // and after discount is the same.
  totals = DocumentTotals{};
  totals.net_before_discount = totals.net_after_discount = net;
  totals.vat_amount = v;
  totals.gross_before_deposits = net + v;
  totals.deposit_paid = o.deposits_paid;
  totals.payable = totals.gross_total = o.gross_total;
}

}  // namespace

// Prints into the job that is already open and neither selects a printer nor finishes the
// printout. On ESC totals stays untouched, while the order keeps the sums reached so far.
int print_deposit_request(calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines,
                          DocumentTotals& totals) {
  (void)store::read_single_record(store::F_APARAMS);  // unreadable: the working record as it stands
  DocumentResult result;
  LayoutRun run(order, DEPOSIT_REQUEST, result);
  run.ps = print::start_page_state(DEPOSIT_REQUEST, 1);
  int16_t length = store::get_int16(store::F_APARAMS, A::SEITENLAENGE);
  run.ps.page_length = length < 1 || length > print::MAX_PAGE_LENGTH ? print::DEFAULT_PAGE_LENGTH : length;
  run.ps.request_count = deductions_of(order).deposit_count;
  int16_t spacing = store::get_int16(store::F_APARAMS, A::ZEILENABSTAND);
  run.line_spacing = company_switch(A::LANGTEXT_RECHNUNG) && spacing >= 0 && spacing <= 10 ? spacing : 0;
  run.quantity_decimals = company_switch(A::MENGE_3_STELLEN) ? 3 : 2;
  run.long_texts = company_switch(A::LANGTEXT_AKONTO);
  // Only the presence of a lump sum matters here: it hides single amounts, while closing still
  // works from the measured net.
  run.lump = calc::amount_present(order.lump_sum);
  // The handlers only add to these sums, so without the reset a second print of the same order
  // would double them.
  for (calc::TitleSums& t : order.title_sums) t.material_sales = t.labour_sales = t.minutes = 0;
  order.net_total = 0;
  order.current_title = 0;
  Request request{run};

  print::print_page_head(order, run.ps);
  for (const calc::OrderLine& line : lines) {
    if (line.kind == calc::KIND_EMPTY) continue;
    run.page_check(0);
    request_position(request, line);
    if (print::escape_ends_printout()) return DOCUMENT_NOT_PRINTED;
  }
  closing(run, totals);
  std::string key = print::field(order.order_number, 6);
  // Padding to six characters keeps "KF" at the same place in the key when the order number is
  // short.
  key.resize(6, ' ');
  (void)print::print_text_block(key + "KF", order, run.ps, store::F_AUFTEXT);  // no memory: the request ends without it
  print::print_text("\f");
  return DOCUMENT_PRINTED;
}

}  // namespace layouts
