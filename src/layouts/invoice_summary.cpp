// The summary sheet for the checker of an invoice ("Architektenbeleg"):
// the invoice sum less insurance, a further deduction, the security and
// the deposits paid, each amount beside a blank column for the checked
// figure.
#include <string>

#include "calc/money.h"
#include "layouts/layout_run.h"
#include "layouts/order_sheets.h"
#include "layouts/sheet_address.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/print_engine.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace layouts {

namespace {

namespace K = slots::akunden;

// Prints a one-page calculation sheet for an invoice, from the address down to the remaining
// claim, and converts between the order header and the Deductions record that feeds it.
// print_invoice_summary reads the deductions through deductions_of and carries one running amount
// from step to step, printing each through amount_line, with rule_line between the steps. Net and
// VAT come from the caller, and the order is not changed. Output goes straight to the print
// engine, so the order of the calls is the order on paper.
void line(const std::string& text) {
  print::print_spaces(11);
  print::print_text(text);
}

// "<label>:  <amount>   _______,__ <currency>" and the line ends.
void amount_line(const std::string& label, double v, int ends = 1) {
  // Callers pass labels padded to 30 characters, so colons and amounts line up and the rules,
  // which begin after 30 blanks, sit under the figures.
  std::string c = print::currency();
  line(label + ":  " + print::money_text(v) + "   _______,__ " + c);
  print::print_newlines(ends);
}

void rule_line(char c) {
  line(std::string(30, ' ') + std::string(16, c) + "   " + std::string(13, c) + "\n");
}

}  // namespace

// The header has no fields named for these values, so their places are fixed here. set_deductions
// writes the same places, and a change to one must be made in the other.
Deductions deductions_of(const calc::OrderHeader& h) {
  Deductions d;
  d.security_kind = h.parameter_flag;
  d.security_percent = h.parameters[3];
  d.insurance_percent = h.parameters[1];
  d.deduction_amount = h.parameters[0];
  d.deduction_text = print::field(h.payment_text, sizeof h.payment_text);
  d.partial_invoice_sum = h.further_value;
  d.deposit_paid = h.deposits_paid;
  d.deposit_count = h.counters[1];
  return d;
}

void set_deductions(calc::OrderHeader& h, const Deductions& d) {
  h.parameter_flag = d.security_kind;
  h.parameters[3] = d.security_percent;
  h.parameters[1] = d.insurance_percent;
  h.parameters[0] = d.deduction_amount;
  calc::fill_text(h.payment_text, sizeof h.payment_text, d.deduction_text);
  h.further_value = d.partial_invoice_sum;
  h.deposits_paid = d.deposit_paid;
  h.counters[1] = d.deposit_count;
}

// Example: 1190.00 gross less 0.5 % insurance (5.95) is 1184.05. A deduction of 84.05 leaves
// 1100.00, and 5 % security (55.00) leaves 1045.00. Adding the deduction back gives 1129.05, and a
// deposit of 500.00 leaves 629.05 due now.
void print_invoice_summary(const calc::OrderHeader& o, double net_total, double vat_amount) {
  Deductions d = deductions_of(o);
  print::print_newlines(store::get_int16(store::F_APARAMS, slots::aparams::OBERER_RAND));
  if (!print::field_blank(o.salutation)) line(print::formatted("%-15.15s\n", print::field(o.salutation, 15).c_str()));
  line(print::formatted("%-50.50s\n",
                        joined_name(o.first_name, sizeof o.first_name, o.address_lines[0], 40).c_str()));
  if (!print::field_blank(o.address_lines[1]))
    line(print::formatted("%-40.40s\n", print::field(o.address_lines[1], 40).c_str()));
  // The contact line needs both a customer card and a name on it; otherwise it is dropped without
  // a gap.
  if (std::optional<CustomerCard> c = customer_card(o.customer_number); c && !c->blank(K::ANSPRECHPARTNER))
    line(print::formatted("Zu Hd. %-40.40s\n", c->text(K::ANSPRECHPARTNER).c_str()));
  line(print::formatted("%-40.40s\n\n", print::field(o.address_lines[2], 40).c_str()));
  line(print::formatted("%-40.40s\n", print::field(o.address_lines[3], 40).c_str()));
  line(std::string(58, ' ') + print::formatted("Kunden-Nr.: %5.5s\n", print::field(o.customer_number, 5).c_str()));
  print::print_newlines(2);
  line(std::string(67, RULE) + "\n");
  line("Zusammenfassung für Rechnungs - Stellung"_cp + std::string("\n"));
  line(std::string(67, RULE));
  print::print_newlines(3);
  line(std::string(60, ' ') + "Geprüft :"_cp + "\n\n");

  double a = net_total + vat_amount;
  amount_line("Gesamt - Rechnungs - Summe    ", a, 2);
  double i = calc::round_cents(d.insurance_percent * a * 0.01);
  amount_line(print::formatted("./. %s %% Bauwesenversich.  ", print::number_text(d.insurance_percent, 5, 2).c_str()), i);
  rule_line(RULE);
  print::print_newlines(1);
  double r1 = a - i;
  amount_line("            Rechnungs - Summe ", r1, 3);
  amount_line("Rechnungs - Summe             ", r1, 2);
  std::string label = print::formatted("%-20.20s", d.deduction_text.c_str());
  amount_line("./. " + label + "      ", d.deduction_amount);
  rule_line(RULE);
  print::print_newlines(1);
  double r2 = r1 - d.deduction_amount;
  // The 33 blanks stand for a 30-character label, the colon and two blanks, which keeps the amount
  // in its column.
  line(std::string(33, ' ') + print::money_text(r2) + "   _______,__ " + print::currency());  // no colon here
  print::print_newlines(2);
  double s = calc::round_cents(d.security_percent * r2 * 0.01);
  amount_line(print::formatted("./. %s %% Sicherheit        ", print::number_text(d.security_percent, 5, 2).c_str()), s);
  rule_line(RULE);
  print::print_newlines(1);
  double r3 = r2 - s;
  amount_line("                              ", r3, 2);
  // The deduction is added back because it only lowers the base of the security; it does not
  // reduce the final claim.
  amount_line(" + " + label + "       ", d.deduction_amount);
  rule_line(RULE);
  print::print_newlines(1);
  double r4 = r3 + d.deduction_amount;
  amount_line("                              ", r4);
  line("./. Akonto - Zahlung\n");
  amount_line(print::formatted("    Eingang bis %-8.8s      ", print::print_engine().print_date.c_str()), d.deposit_paid);
  rule_line(RULE);
  print::print_newlines(1);
  double r5 = r4 - d.deposit_paid;
  amount_line("Sofort fällige Forderung      "_cp, r5, 2);
  // The kind changes only the label; the amount is the same security in all three cases.
  if (d.security_kind == 'B')
    amount_line("Vorlage der Bankbürgschaft    "_cp, s);
  else if (d.security_kind == 'S')
    amount_line("Vorlage des Sparkontos        ", s);
  else
    amount_line("Sicherheit                    ", s);
  rule_line(RULE);
  print::print_newlines(1);
  // Due now plus security equals the invoice sum after insurance less the deposits: 629.05 + 55.00
  // = 684.05, the same as 1184.05 - 500.00.
  amount_line("Gesamt - Restforderung        ", s + r5);
  rule_line(DOUBLE_RULE);
  print::print_text("\n\f");
}

}  // namespace layouts
