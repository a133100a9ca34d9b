/*
 * Prints the pages of a document through the engine's text and control calls. print_page_head
 * opens a page, callers add body lines, and a page break runs through close_and_open_page:
 * carry-over, foot with form feed, next head. PageState is passed by reference through these
 * steps, and its line_no is raised by hand beside the line ends, so a line printed without that
 * step is unknown to the break check. Amounts come from the running sums in the order header, so a
 * carry shows what has been added up when the page changes.
 */
#include "print/page_model.h"

#include <cmath>

#include "calc/money.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/form_files.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "print/sender_lines.h"
#include "print/text_blocks.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace print {

namespace {

// Callers test for one letter only, so another value means the default: the 'N' switches leave
// their item printed, and the address is repeated on later pages only with 'J'.
char parameter_flag(int slot) { return store::get_text(store::F_APARAMS, slot)[0]; }

// A fixed price is set when it lies outside (-0.009, 0.009).
bool lump_sum_set(const calc::OrderHeader& order) { return !(order.lump_sum > -0.009 && order.lump_sum < 0.009); }

// The override changes the printed number alone; page_no goes on counting and still decides what
// is a first page.
int16_t printed_page_no(const PageState& ps) { return ps.page_number_override ? ps.override_no : ps.page_no; }

// Asked at both ends of a page change, so the carry-over line and its brought-forward line appear
// or stay away together.
bool carries(const PageState& ps) { return ps.carry_over == 1 && !ps.page_number_override; }

// " - Nr. 12/3456" of an order number.
std::string order_number_text(const calc::OrderHeader& order) {
  if (parameter_flag(slots::aparams::DRUCK_AUFTRAGSNR) == 'N') return {};
  // The widths both pad and cut, so a short number still fills two and four columns.
  return formatted(" - Nr. %2.2s/%4.4s", field(order.order_number, 2).c_str(), field(order.order_number + 2, 4).c_str());
}

// " - Nr. 12/05/3456": the invoice number with the month of the print date;
// a cancellation carries the month of the invoice it cancels (its invoice
// date), so both show the same number.
std::string invoice_number_text(const calc::OrderHeader& order, bool of_invoice_date = false) {
  if (parameter_flag(slots::aparams::DRUCK_RECHNUNGSNR) == 'N') return {};
  // Without an invoice date even a cancellation falls back to the print date.
  const std::string date = of_invoice_date && !field_blank(order.reference_date2)
                               ? std::string(order.reference_date2, 8)
                               : print_engine().print_date;
  // The month is read by position: characters 3 and 4 of 23-12-26 give 12. A date under five
  // characters gives two blanks, since substr throws when it starts beyond the end.
  return formatted(" - Nr. %2.2s/%2.2s/%4.4s", field(order.invoice_number, 2).c_str(),
                   date.size() >= 5 ? date.substr(3, 2).c_str() : "  ", field(order.invoice_number + 2, 4).c_str());
}

// Minutes as " hhh:mm Std.  ".
std::string hours_text(double minutes) {
  // Both parts are cut, not rounded: 125.9 minutes give 2 hours and 5 minutes, printed as "   2:05
  // Std.  ". The text is 14 columns wide up to 999 hours, which print_hours_carry relies on.
  long h = long(minutes * (1.0 / 60.0));
  long m = long(minutes - 60.0 * double(h));
  return formatted(" %3ld:%02ld Std.  ", h, m);
}

// The contact person of the order's customer, empty when there is none.
std::string contact_person(const calc::OrderHeader& order) {
  // Customer numbers stand right-justified: blank only when all of it is.
  if (trimmed_field(order.customer_number, 5).empty()) return {};
  std::vector<uint8_t> image(size_t(store::WORK_RECORD_SIZE), ' ');
  int rc = store::read_by_fields(store::F_AKUNDEN, 1, {{slots::akunden::NUMMER, order.customer_number, 5}}, image.data());
  // A customer not found and a failed read are treated alike: the address goes out without the
  // contact line.
  if (rc != 0) return {};
  // Offset and length come from the dictionary, so the field is found by its slot and not by a
  // position fixed here.
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AKUNDEN, slots::akunden::ANSPRECHPARTNER);
  if (!d) return {};
  const char* text = reinterpret_cast<const char*>(image.data() + d->offset);
  if (field_blank(text)) return {};
  return field(text, size_t(d->length));
}

// Hands out the return-address lines one per address line.
struct SenderColumn {
  // Index of the next return-address line. It lives as long as one address window, so a repeated
  // address starts again with the first line; once the lines run out nothing is printed.
  size_t next = 0;
  void print_next() {
    const auto& lines = print_engine().sender_lines;
    if (next < lines.size()) print_text(lines[next++]);
  }
};

// The text in left must be exactly 58 columns wide, because the return-address line follows
// directly after it and would otherwise leave its column.
void address_line(PageState& ps, SenderColumn& sender, const std::string& left) {
  print_text(left);
  sender.print_next();
  print_newlines(1);
  ++ps.line_no;
}

// Exactly width columns, left-justified: longer text is cut, shorter text filled with blanks. The
// fixed columns of the address and reference lines depend on it.
std::string padded(const char* src, size_t width) { return formatted("%-*.*s", int(width), int(width), field(src, width).c_str()); }

// Needs line_no at 0 on entry, as print_page_head leaves it. Sender line, salutation, name and the
// optional lines take at most 9 lines; the loop at the end fills up to ADDRESS_WINDOW_LINES, so
// the title stands at the same height whichever lines are missing.
void print_address_window(const calc::OrderHeader& order, PageState& ps) {
  SenderColumn sender;
  if (!store::text_empty(store::F_APARAMS, slots::aparams::ABSENDER)) {
    print_spaces(8);
    send_printer_control(control::HIGHLIGHT_ON);
    send_printer_control(control::SENDER_ON);
    print_formatted("%-.60s", store::get_trimmed(store::F_APARAMS, slots::aparams::ABSENDER).c_str());
    send_printer_control(control::HIGHLIGHT_OFF);
    send_printer_control(control::SENDER_OFF);
    print_newlines(2);
    ps.line_no = int16_t(ps.line_no + 2);
  }
  std::string eight(8, ' ');
  // A blank salutation still takes its line, 23 + 35 = 58 blanks, so the name does not move up and
  // the return address goes on beside it.
  address_line(ps, sender,
               field_blank(order.salutation) ? std::string(23 + 35, ' ')
                                             : eight + padded(order.salutation, 15) + std::string(35, ' '));
  std::string name = trimmed_field(order.address_lines[0], 40);
  std::string first = trimmed_field(order.first_name, 20);
  if (!field_blank(order.first_name)) name = first + " " + name;
  // A first name of 20 and a name of 40 characters make 61 with the blank between them; the cut at
  // 50 keeps the line at 8 + 50 = 58 columns.
  address_line(ps, sender, eight + formatted("%-50.50s", name.c_str()));
  if (!field_blank(order.address_lines[1]))
    address_line(ps, sender, eight + padded(order.address_lines[1], 40) + std::string(10, ' '));
  std::string contact = contact_person(order);
  // 8 + 7 for the label + 40 + 3 blanks again make 58.
  if (!contact.empty()) address_line(ps, sender, eight + formatted("Zu Hd. %-40.40s", contact.c_str()) + "   ");
  address_line(ps, sender, eight + padded(order.address_lines[2], 40) + std::string(10, ' '));
  address_line(ps, sender, std::string(58, ' '));
  address_line(ps, sender, eight + padded(order.address_lines[3], 40) + std::string(10, ' '));
  while (ps.line_no < ADDRESS_WINDOW_LINES) address_line(ps, sender, std::string(58, ' '));
}

void print_reference_line(const calc::OrderHeader& order, PageState& ps) {
  std::string line;
  if (parameter_flag(slots::aparams::DRUCK_KUNDENNR) == 'N' || ps.kind == kind::BLANK_FORM)
    line = std::string(26, ' ');
  else
    line = "Kunden-Nummer      : " + padded(order.customer_number, 5);
  if (ps.kind == kind::INVOICE || ps.kind == kind::DELIVERY_INVOICE)
    line += formatted(" / Auftr.-Nr.: %2.2s/%4.4s", field(order.order_number, 2).c_str(),
                      field(order.order_number + 2, 4).c_str());
  else
    line += std::string(22, ' ');
  line += std::string(13, ' ');
  line += formatted("Datum : %-8.8s   Seite %2d", print_engine().print_date.c_str(), printed_page_no(ps));
  print_body_line(ps, line);
}

void print_first_page_references(const calc::OrderHeader& order, PageState& ps) {
  if (!field_blank(order.reference1)) {
    std::string line = "Bestell-Nummer     : " + field(order.reference1, 20);
    if (!field_blank(order.reference_date1)) line += formatted(" vom %-8.8s", field(order.reference_date1, 8).c_str());
    print_body_line(ps, line);
  }
  if (!field_blank(order.site_text)) print_body_line(ps, "Art der Arbeit     : " + padded(order.site_text, 40));
  if (!field_blank(order.site_name)) print_body_line(ps, "Bauherr            : " + padded(order.site_name, 40));
  // The label goes to the first site line that has text, not to index 0: with an empty first line
  // the second one carries "Objekt". Later lines are indented by the label's 21 columns.
  bool first = true;
  for (const auto& line : order.site_lines) {
    if (field_blank(line)) continue;
    print_body_line(ps, (first ? "Objekt             : " : std::string(21, ' ')) + padded(line, 40));
    first = false;
  }
}

// Kinds not listed get the header with the price columns, so a new kind without prices needs a
// case here.
const char* column_header(int16_t k) {
  switch (k) {
    case kind::QUOTATION:
    case kind::SITE_DESCRIPTION:
    case kind::BLANK_FORM: return "Pos.                 Bezeichnung";
    case kind::DELIVERY_NOTE:
    case kind::DELIVERY_NOTE_2: return "Pos.      Menge      Bezeichnung";
    case kind::DEPOSIT_REQUEST: return "     Pos.    Kurztext";
    default:
      return "Pos.      Menge      Bezeichnung                                         E-Preis   G-Preis";
  }
}

// Not rounded; the carry lines round to cents when they print it, while the tests for zero use the
// raw sum.
double title_amount(const calc::OrderHeader& order, int t) {
  const calc::TitleSums& s = order.title_sums[calc::title_slot(t)];
  return s.material_sales + s.labour_sales;
}

// The site description carries hours and labour: of title t, or of the
// whole document.
void print_hours_carry(const calc::OrderHeader& order, PageState& ps, const std::string& lead, int t) {
  double minutes = t != 0 ? order.title_sums[calc::title_slot(t)].minutes : order.sums.minutes;
  double amount = t != 0 ? order.title_sums[calc::title_slot(t)].labour_sales : order.net_total;
  print_margin();
  send_printer_control(control::LINE_START);
  print_spaces(21);
  print_text(lead);
  // 14 blanks are the width of hours_text, so the amount keeps its column when the hours are
  // switched off.
  print_text(parameter_flag(slots::aparams::UEBERTRAG_STUNDEN) == 'N' ? std::string(14, ' ') : hours_text(minutes));
  if (parameter_flag(slots::aparams::UEBERTRAG_BETRAEGE) != 'N') print_text(" " + money_text(amount));
  send_printer_control(control::LINE_END);
  print_newlines(1);
  ++ps.line_no;
}

// With line_ends at 2 an empty line follows the text; line_no rises by the same number.
void carry_lead(PageState& ps, const std::string& text, int line_ends) {
  print_margin();
  send_printer_control(control::LINE_START);
  print_spaces(21);
  print_text(text);
  send_printer_control(control::LINE_END);
  print_newlines(line_ends);
  ps.line_no = int16_t(ps.line_no + line_ends);
}

void print_brought_forward(const calc::OrderHeader& order, PageState& ps) {
  int t = order.current_title;
  // page_no has already moved on here: after page 3 the carry-over said page 4, page_no became 4,
  // and this line names page 3 again.
  int previous = ps.page_no - 1;
  if (ps.kind == kind::SITE_DESCRIPTION) {
    print_rule_line(ps);
    print_hours_carry(order, ps,
                      t != 0 ? formatted("Übertrag von Titel %3d  ----->           "_cp, t)
                             : formatted("Übertrag von Seite %3d  ----->           "_cp, previous),
                      t);
  } else if (ps.kind == kind::BLANK_FORM) {
    if (t != 0) {
      carry_lead(ps, formatted("Übertrag von Titel %02d ----->                            _______,__ %s"_cp, t, currency().c_str()), 2);
    } else {
      // Without a title an empty line comes first, so this form takes three lines and the title
      // form two.
      print_newlines(1);
      ++ps.line_no;
      carry_lead(ps, formatted("Übertrag von Seite %02d ----->                            _______,__ %s"_cp, previous, currency().c_str()),
                 2);
    }
  } else if (!lump_sum_set(order)) {
    // An order with a fixed price brings nothing forward. A title whose sum is zero prints nothing
    // either, as the second branch is for documents without a current title.
    if (t != 0 && title_amount(order, t) != 0.0)
      carry_lead(ps,
                 formatted("Übertrag von Titel %02d ----->                            %s"_cp, t,
                           money_text(calc::round_cents(title_amount(order, t))).c_str()),
                 2);
    else if (t == 0 && order.net_total != 0.0)
      carry_lead(ps,
                 formatted("Übertrag von Seite %02d ----->                            %s"_cp, previous,
                           money_text(order.net_total).c_str()),
                 2);
  }
}

// The rule above a carry-over line; its line end comes before the
// line-end control.
void carry_rule(PageState& ps) {
  print_margin();
  send_printer_control(control::LINE_START);
  print_repeated(RULE_CHAR, RULE_WIDTH);
  print_newlines(1);
  ++ps.line_no;
  send_printer_control(control::LINE_END);
}

// Without an amount the wording is dropped too, but the line is still ended and counted, so the
// page fills the same way.
void carry_amount_line(PageState& ps, bool with_amount, double amount) {
  print_margin();
  send_printer_control(control::LINE_START);
  print_spaces(21);
  if (with_amount)
    print_formatted("Übertrag auf Seite %3d  ----->                          %s"_cp, ps.page_no + 1, money_text(amount).c_str());
  print_newlines(1);
  ++ps.line_no;
}

// Leaves the amount as underscores with the currency behind them. The rule, an empty line and the
// text add three lines.
void blank_form_carry(PageState& ps) {
  print_margin();
  send_printer_control(control::LINE_START);
  print_repeated(RULE_CHAR, RULE_WIDTH);
  print_newlines(2);
  ps.line_no = int16_t(ps.line_no + 2);
  send_printer_control(control::LINE_END);
  print_margin();
  send_printer_control(control::LINE_START);
  print_spaces(21);
  print_text("Übertrag   ----->                                       _______,__ "_cp + currency());
  print_newlines(1);
  ++ps.line_no;
}

// Must run before page_no is raised, because the lines name page_no + 1. Apart from the site
// description the sum decides first: a nonzero sum gets rule and amount line, and the blank form's
// own line comes only when the sum is zero.
void print_carry_over(const calc::OrderHeader& order, PageState& ps) {
  int t = order.current_title;
  if (ps.kind == kind::SITE_DESCRIPTION) {
    carry_rule(ps);
    print_hours_carry(order, ps, formatted("Übertrag auf Seite %3d  ----->           "_cp, ps.page_no + 1), t);
    return;
  }
  bool priced = !lump_sum_set(order);
  if (t != 0) {
    double sum = title_amount(order, t);
    if (sum != 0.0) {
      carry_rule(ps);
      // A fixed price or an alternative title empties the line below the rule; without a title,
      // only the fixed price does.
      carry_amount_line(ps, priced && !ps.no_price_carry, calc::round_cents(sum));
    } else if (ps.kind == kind::BLANK_FORM) {
      blank_form_carry(ps);
    }
  } else if (order.net_total != 0.0) {
    carry_rule(ps);
    carry_amount_line(ps, priced, order.net_total);
  } else if (ps.kind == kind::BLANK_FORM) {
    blank_form_carry(ps);
  }
}

// The order matters: the foot ends with the form feed, so the carry-over has to come before it,
// and page_no rises only between foot and head.
void close_and_open_page(const calc::OrderHeader& order, PageState& ps) {
  print_newlines(1);
  ++ps.line_no;
  if (carries(ps)) print_carry_over(order, ps);
  print_page_foot(ps);
  ++ps.page_no;
  print_page_head(order, ps);
}

}  // namespace

// Counts one line, so text must not contain a line end of its own, or the break check would count
// too few.
void print_body_line(PageState& ps, std::string_view text) {
  print_margin();
  send_printer_control(control::LINE_START);
  print_text(text);
  send_printer_control(control::LINE_END);
  print_newlines(1);
  ++ps.line_no;
}

void print_rule_line(PageState& ps) { print_body_line(ps, std::string(RULE_WIDTH, RULE_CHAR)); }

// Kinds without a case, such as JOB_TICKET, give an empty text; the head still prints and counts
// the title line.
std::string document_title(const calc::OrderHeader& order, const PageState& ps) {
  switch (ps.kind) {
    case kind::QUOTATION: return "Angebot" + order_number_text(order);
    case kind::SITE_DESCRIPTION: return "Baustellenbeschreibung" + order_number_text(order);
    case kind::ORDER_CONFIRMATION: return "Auftragsbestätigung"_cp + order_number_text(order);
    case kind::INVOICE:
    case kind::REPAIR_INVOICE:
    case kind::DELIVERY_INVOICE: return "Rechnung" + invoice_number_text(order);
    case kind::CANCELLATION: return "STORNO" + invoice_number_text(order, true);
    case kind::DELIVERY_NOTE:
    case kind::DELIVERY_NOTE_2: return "Lieferschein" + order_number_text(order);
    case kind::PRE_CALCULATION: return "Vorkalkulation" + order_number_text(order);
    case kind::BLANK_FORM: return "Angebot";
    case kind::PRICE_RECORD: return "Preisprotokoll" + order_number_text(order);
    case kind::BONUS_EVALUATION: return "Prämienauswertung"_cp + order_number_text(order);
    case kind::MATERIAL_USAGE: return "Materialeinsatz-Liste" + order_number_text(order);
    case kind::LABOUR_EVALUATION: return "Lohnauswertung" + order_number_text(order);
    case kind::MAINTENANCE_INVOICE: return "Wartungs-Rechnung" + invoice_number_text(order);
    case kind::CREDIT_NOTE: return "Gutschrift" + invoice_number_text(order);
    case kind::DEPOSIT_REQUEST: return formatted("%2d Akonto - Rechnung", ps.request_count);
    case kind::MAINTENANCE_RUN_INVOICE: return "Wartungs - Rechnung" + invoice_number_text(order);
    case kind::DEPOSIT_INVOICE: return "Akonto - Rechnung" + invoice_number_text(order);
    default: return {};
  }
}

void print_page_head(const calc::OrderHeader& order, PageState& ps) {
  // Reset before anything is printed, because the address window fills up to a line count. The top
  // margin and the head form below are not added to it.
  ps.line_no = 0;
  bool first_page = ps.page_no == 1;
  if (takes_head_form(ps.kind)) {
    print_newlines(store::get_int16(store::F_APARAMS, slots::aparams::OBERER_RAND));
    if (store::company_settings().header_form) (void)send_form_file(HEAD_FORM_FILE);  // missing: the page goes on
  }
  if (first_page || parameter_flag(slots::aparams::ADRESSE_JEDE_SEITE) == 'J') print_address_window(order, ps);
  print_spaces(5);
  send_printer_control(control::TITLE_ON);
  print_text(document_title(order, ps));
  send_printer_control(control::TITLE_OFF);
  print_newlines(1);
  ++ps.line_no;
  if (ps.kind < kind::FIRST_LIST) {
    print_rule_line(ps);
    print_reference_line(order, ps);
  }
  if (first_page) {
    print_first_page_references(order, ps);
    if (ps.kind != kind::BLANK_FORM) (void)print_head_text(order, ps);
  }
  // Lists and the pre-calculation stop here, without column header or brought-forward line, even
  // when carry_over is set.
  if (ps.kind >= kind::FIRST_LIST || ps.kind == kind::PRE_CALCULATION) return;
  print_rule_line(ps);
  print_body_line(ps, column_header(ps.kind));
  print_rule_line(ps);
  if (!first_page && carries(ps)) print_brought_forward(order, ps);
}

int check_page_break(const calc::OrderHeader& order, PageState& ps, int lines_needed) {
  // A page may be filled exactly: at length 55 with 53 lines printed, 2 more fit and 3 break. The
  // carry-over lines are not part of this sum and come on top of it.
  if (ps.line_no + lines_needed <= ps.page_length) return 0;
  close_and_open_page(order, ps);
  return 1;
}

void force_page_break(const calc::OrderHeader& order, PageState& ps) { close_and_open_page(order, ps); }

void print_page_foot(PageState& ps) {
  if (ps.kind != kind::PRE_CALCULATION && ps.kind != kind::BLANK_FORM && store::company_settings().footer_form) {
    while (ps.line_no < ps.page_length + 2) {
      print_margin();
      print_newlines(1);
      ++ps.line_no;
    }
    (void)send_form_file(FOOT_FORM_FILE);  // missing: the page ends without it
  }
  // Sent for every kind, with or without a foot form. line_no keeps its value until the next head
  // resets it.
  out_form_feed();
}

}  // namespace print
