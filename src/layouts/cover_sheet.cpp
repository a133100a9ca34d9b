// The cover sheet "Leistungsverzeichnis" after a quotation or a blank
// form: builder, site, trade, planner and architect, the order sum before
// and after checking and the place for the bidder's stamp.
#include <string>

#include "layouts/document_print.h"
#include "layouts/order_sheets.h"
#include "layouts/sheet_address.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/form_files.h"
#include "print/print_engine.h"
#include "print/sender_lines.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"

namespace layouts {

namespace {

namespace A = slots::aparams;
namespace K = slots::akunden;

constexpr int LEFT = 11;     // where the lines begin
// LEFT plus the 14 characters of a label such as "Bauherr     : ", so the lines printed with
// indented stand under the value beside the label.
constexpr int INDENT = 25;   // the column the values of a block line up in

// Ends no line: each text brings its own "\n", or leaves it out when a value is to follow on the
// same line. Nothing here counts lines or checks for a page end, so added lines must still fit on
// the one sheet.
void line(const std::string& text) {
  print::print_spaces(LEFT);
  print::print_text(text);
}
void indented(const std::string& text) {
  print::print_spaces(INDENT);
  print::print_text(text);
}

// A planner or an architect: nothing when the number is blank or no such
// customer exists.
void partner_block(const char* number5, const char* label) {
  // The lookup comes before any output, so a partner without a customer record leaves neither a
  // label nor an empty line.
  std::optional<CustomerCard> c = customer_card(number5);
  if (!c) return;
  print::print_newlines(1);
  line(label);
  // The label line takes the first value there is. With a salutation, that stands beside the label
  // and the name moves to the next line at INDENT; without one, the name itself follows the label.
  if (!c->blank(K::ANREDE)) {
    print::print_text(print::formatted("%-15.15s\n", c->text(K::ANREDE).c_str()));
    print::print_spaces(INDENT);
  }
  std::string first = c->text(K::VORNAME), name = c->text(K::NAME);
  print::print_text(
      print::formatted("%-50.50s\n", joined_name(first.c_str(), first.size(), name.c_str(), name.size()).c_str()));
  if (!c->blank(K::ZUSATZ)) indented(print::formatted("%-40.40s\n", c->text(K::ZUSATZ).c_str()));
  indented(print::formatted("%-40.40s\n", c->text(K::STRASSE).c_str()));
  indented(print::formatted("%-40.40s\n", c->text(K::ORT).c_str()));
  if (!c->blank(K::TELEFON)) indented(print::formatted("Tel. %-20.20s\n", c->text(K::TELEFON).c_str()));
}

}  // namespace

// `gross_total` is printed for kind 0 only; for other kinds the caller may pass 0, as the blank
// form does. The page foot of the document has to be out before this is called, because the sheet
// begins printing at the current position.
void print_cover_sheet(const calc::OrderHeader& o, int16_t kind, double gross_total) {
  (void)store::read_single_record(store::F_APARAMS);  // unreadable: the working record as it stands
  // Only an 'N' suppresses the sheet; a blank or any other value prints it. The test stands before
  // the first output, so a suppressed sheet does not even send the head form.
  if (store::get_text(store::F_APARAMS, A::DECKBLATT)[0] == 'N') return;
  if (store::company_settings().header_form) (void)print::send_form_file(print::HEAD_FORM_FILE);  // missing: none
  print::print_newlines(5);
  line("-----------------------\n");
  line("(Anbieter/Firmenstempel\n");
  print::print_newlines(2);
  line(std::string(59, '*') + "\n");
  line("          L E I S T U N G S V E R Z E I C H N I S\n");
  line(std::string(59, '*') + "\n");
  print::print_newlines(2);

  line("Bauherr     : ");
  if (!print::field_blank(o.salutation)) {
    print::print_text(print::formatted("%-15.15s\n", print::field(o.salutation, 15).c_str()));
    print::print_spaces(INDENT);
  }
  // Name and address come from the order's header, not from the customer record, so the sheet
  // shows what the order holds.
  print::print_text(print::formatted(
      "%-50.50s\n", joined_name(o.first_name, sizeof o.first_name, o.address_lines[0], 40).c_str()));
  if (!print::field_blank(o.address_lines[1]))
    indented(print::formatted("%-40.40s\n", print::field(o.address_lines[1], 40).c_str()));
  // The customer record is read for the contact person alone. If it is not found or names nobody,
  // the line is left out and the address closes up.
  if (std::optional<CustomerCard> c = customer_card(o.customer_number); c && !c->blank(K::ANSPRECHPARTNER))
    indented(print::formatted("Zu Hd. %-40.40s\n", c->text(K::ANSPRECHPARTNER).c_str()));
  indented(print::formatted("%-40.40s\n", print::field(o.address_lines[2], 40).c_str()));
  indented(print::formatted("%-40.40s\n\n", print::field(o.address_lines[3], 40).c_str()));
  indented(print::formatted("%-40.40s\n\n", print::field(o.site_name, 40).c_str()));

  // A first pass finds out whether any site line is filled, since the label must not be printed
  // without a value.
  bool site = false;
  for (const auto& s : o.site_lines) site = site || !print::field_blank(s);
  if (site) {
    line("Bauvorhaben : ");
    bool first = true;
    for (const auto& s : o.site_lines) {
      if (print::field_blank(s)) continue;
      if (!first) print::print_spaces(INDENT);
      print::print_text(print::formatted("%-40.40s\n", print::field(s, 40).c_str()));
      first = false;
    }
    print::print_newlines(1);
  }
  if (!print::field_blank(o.site_text))
    line(print::formatted("Gewerk      : %-40.40s\n", print::field(o.site_text, 40).c_str()));
  partner_block(o.engineer_number, "Planung     : ");
  partner_block(o.architect_number, "Architekt   : ");

  print::print_newlines(3);
  line("Auftragssumme brutto\n");
  // Kind 0 shows the calculated sum, 11 wide with two decimals; other kinds get a line to fill in
  // by hand. The sum after checking is left open for both.
  if (kind == 0)
    line("vor der Prüfung  :            "_cp + print::number_text(gross_total, 11, 2) + " " + print::currency() + "\n\n");
  else
    line("vor der Prüfung  :       ________________ "_cp + print::currency() + "\n");
  line("nach der Prüfung :       ________________ "_cp + print::currency() + "\n");
  print::print_newlines(2);
  // Trailing blanks are cut so that the comma follows the place name directly; the format limits
  // the name to 40 characters but does not pad it.
  std::string place = store::get_text(store::F_APARAMS, A::ORT);
  while (!place.empty() && place.back() == ' ') place.pop_back();
  line(print::formatted("%-.40s, den %8.8s\n", place.c_str(), print::print_engine().print_date.c_str()));
  print::print_newlines(5);
  line("-------------------------------\n");
  line("(Firmenstempel / Unterschrift )\n");
  // The form feed ends the sheet, so whatever is printed next starts on a fresh page.
  print::print_text("\f");
}

}  // namespace layouts
