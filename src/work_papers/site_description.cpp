// The site description: every position with the labour it stands for at
// the order's minute rate without the company overheads, its time per
// unit and in all, title and site sums in hours and money, then the times
// of the calculation summary.
#include "calc/money.h"
#include "calc/order_calculation.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"
#include "work_papers/paper_frame.h"
#include "work_papers/work_papers.h"

namespace work_papers {

namespace {

namespace A = slots::aparams;
namespace pc = print::control;

// The horizontal line characters of code page 437, single and double.
constexpr char RULE = char(0xC4), DOUBLE_RULE = char(0xCD);

// One printout's working state. The header is held by reference, so sums and the current title
// written here are seen by the page functions and by the caller, also after the run. title_names
// is indexed by title slot, like title_sums.
struct SiteRun {
  calc::OrderHeader& order;
  print::PageState ps;
  bool hours = true, amounts = true, totals_on_new_page = false;
  int spacing = 0, decimals = 2;
  double rate = 0;  // labour minute rate without the overheads
  std::vector<std::string> title_names = std::vector<std::string>(calc::MAX_TITLES);
};

void body_start() {
  print::print_margin();
  print::send_printer_control(pc::LINE_START);
}

// Prints the sum of the title before g, so it is called with the slot of the title that begins: g
// = 3 prints title 2. Below 2 no title has come before, and nothing is printed.
void close_title(SiteRun& r, int g) {
  if (g < 2) return;
  const calc::TitleSums& t = r.order.title_sums[calc::title_slot(g - 1)];
  (void)print::check_page_break(r.order, r.ps, 3);
  print::print_spaces(21);
  print::print_repeated(RULE, 69);
  line_ends(r.ps, 1);
  print::print_spaces(21);
  print::print_formatted("Gesamtsumme Titel Nummer %02d              ", g - 1);
  // The 14 blanks are as wide as the time they replace (1 + 3 + 1 + 2 + 1 + 4 + 2), so the amount
  // keeps its column when hours are off.
  print::print_text(r.hours ? hours_minutes(t.minutes, " %3ld:%02ld Std.  ") : std::string(14, ' '));
  if (r.amounts) {
    print::print_text(" " + print::money_text(t.labour_sales));
    line_ends(r.ps, 1);
    // 77 + 13 ends at the same column as the single rule above, 21 + 69 = 90.
    print::print_spaces(77);
    print::print_repeated(DOUBLE_RULE, 13);
  }
  line_ends(r.ps, 1);
}

// Ends the previous title before starting this one. The sum must be printed first, while the page
// still belongs to the old title.
void title_position(SiteRun& r, const calc::OrderLine& line) {
  const int g = calc::title_slot(line.title_number);
  close_title(r, g);
  if (r.totals_on_new_page) {
    // Raising the line count by 60 makes the check that follows find the page full, which forces
    // the break.
    r.ps.line_no = int16_t(r.ps.line_no + 60);
    (void)print::check_page_break(r.order, r.ps, 3);
  }
  // Set only after the break, because the carry-over lines read the current title from the header.
  // closing() later relies on it to find the last title.
  r.order.current_title = int16_t(g);
  // The name is kept for the summary sheet, which is printed after all positions.
  r.title_names[size_t(g)] = block_text(line, 0);
  line_ends(r.ps, 1);
  body_line(r.order, r.ps,
            std::string(21, ' ') + print::formatted("Titel Nr. %02d  %50.50s", g, block_text(line, 0).c_str()));
  long_text_lines(r.order, r.ps, line, 21);
  line_ends(r.ps, 1);
}

void priced_position(SiteRun& r, calc::OrderLine& line) {
  const double q = line.quantity;
  if (!outside_band(q)) return;
  const double t = calc::line_time(r.order, line);
  const double l = calc::round_cents(r.rate * t);
  // The amount is built on the rounded unit price, so it agrees with the figures on paper: 3.333
  // becomes 3.33, and 3 units give 9.99, not 10.00.
  const double w = calc::round_cents(l * q);
  line.labour_price = float(l);  // on the printout's own copy of the lines
  line.material_price = 0;
  body_line(r.order, r.ps,
            print::formatted("%-7.7s              %50.50s", position_field(line).c_str(), block_text(line, 0).c_str()));
  long_text_lines(r.order, r.ps, line, 14);
  // Without an amount, as with a rate of 0, only the texts are printed; the minutes still go into
  // the sums below.
  if (outside_band(w)) {
    (void)print::check_page_break(r.order, r.ps, 2);
    body_start();
    print::print_spaces(21);
    print::print_text(print::number_text(q, 8, r.decimals));
    print::print_formatted(" %4.4s ", unit_field(line).c_str());
    // line_ends is not called here, as the wage or time block that follows shares this paper line
    // and advances the count.
    print::send_printer_control(pc::LINE_END);
    if (r.amounts) {
      print::send_printer_control(pc::LINE_START);
      print::print_formatted("Lohn je %4.4s :", unit_field(line).c_str());
      print::print_text(print::money_text(l, 7));
      print::print_spaces(18);
      print::print_text(print::money_text(w));
      print::send_printer_control(pc::LINE_END);
      line_ends(r.ps, 1);
      if (r.hours) {
        body_start();
        // 35 = 21 blanks + 8 for the quantity + 6 for the unit, which puts the time right under
        // the wage.
        print::print_spaces(35);
        print::send_printer_control(pc::LINE_END);
      }
    }
    if (r.hours) {
      print::send_printer_control(pc::LINE_START);
      print::print_formatted("Zeit je %4.4s : ", unit_field(line).c_str());
      print::print_text(hours_minutes(t, "%3ld:%02ld Std."));
      print::print_text(hours_minutes(t * q, "  %3ld:%02ld Std."));
      print::send_printer_control(pc::LINE_END);
      line_ends(r.ps, 1);
    }
    // With both blocks off nothing has ended the quantity line yet.
    if (!r.amounts && !r.hours) line_ends(r.ps, 1);
  }
  line_ends(r.ps, r.spacing);
  // The title comes from the line itself, not from current_title. Slot 0 gathers the minutes of
  // the whole site, while its money goes to net_total; a position without a title counts only
  // there.
  const int title = calc::title_slot(line.title_number);
  const double minutes = calc::round_cents(t * q);
  r.order.title_sums[0].minutes += minutes;
  r.order.net_total += w;
  if (title > 0) {
    r.order.title_sums[title].minutes += minutes;
    r.order.title_sums[title].labour_sales += w;
  }
}

// Laid out like a priced position, but without figures and without touching the sums.
void text_position(SiteRun& r, const calc::OrderLine& line) {
  body_line(r.order, r.ps,
            print::formatted("%-7.7s              %50.50s", position_field(line).c_str(), block_text(line, 0).c_str()));
  long_text_lines(r.order, r.ps, line, 14);
  line_ends(r.ps, r.spacing);
}

// Ends the last title, prints the site sums and puts the summary on a page of its own.
void closing(SiteRun& r) {
  // One past the current title makes close_title print the last one. An order without titles
  // passes 1, which prints nothing.
  close_title(r, r.order.current_title + 1);
  if (r.totals_on_new_page) {
    r.ps.line_no = int16_t(r.ps.line_no + 60);
    (void)print::check_page_break(r.order, r.ps, 3);
  }
  (void)print::check_page_break(r.order, r.ps, 2);
  body_start();
  print::print_repeated(RULE, print::RULE_WIDTH);
  print::send_printer_control(pc::LINE_END);
  line_ends(r.ps, 1);
  body_start();
  print::print_spaces(21);
  print::print_text("Baustellensumme netto                    ");
  print::print_text(r.hours ? hours_minutes(r.order.title_sums[0].minutes, " %3ld:%02ld Std.  ") : std::string(14, ' '));
  if (r.amounts) print::print_text(" " + print::money_text(r.order.net_total));
  print::send_printer_control(pc::LINE_END);
  line_ends(r.ps, 1);
  print::print_page_foot(r.ps);
  // Foot and head are called directly here, so the page number has to be raised by hand between
  // them.
  r.ps.page_no = int16_t(r.ps.page_no + 1);
  r.ps.carry_over = 0;  // the summary carries nothing over
  print::print_page_head(r.order, r.ps);
  print_calculation_summary(r.order, print::kind::SITE_DESCRIPTION, r.ps, r.title_names);
  print::print_page_foot(r.ps);
}

}  // namespace

// The lines come by value because priced_position writes prices into them. On cancelling, it
// returns without sums or summary and leaves the open job for the caller to finish.
int print_site_description(calc::OrderHeader& order, std::vector<calc::OrderLine> lines) {
  (void)store::read_single_record(store::F_APARAMS);  // unreadable: the parameters as they stand
  SiteRun r{order, print::start_page_state(print::kind::SITE_DESCRIPTION, 1)};
  // Only an 'N' switches the hours off; a blank or any other letter leaves them on. The same holds
  // for the amounts.
  r.hours = store::get_text(store::F_APARAMS, A::UEBERTRAG_STUNDEN)[0] != 'N';
  r.amounts = store::get_text(store::F_APARAMS, A::UEBERTRAG_BETRAEGE)[0] != 'N';
  r.totals_on_new_page = company_switch(A::SUMMEN_NEUE_SEITE);
  int16_t spacing = store::get_int16(store::F_APARAMS, A::ZEILENABSTAND);
  // Values outside 0 to 10 count as no extra spacing: 10 stays, 11 becomes 0.
  r.spacing = spacing > 10 || spacing < 0 ? 0 : spacing;
  r.decimals = company_switch(A::MENGE_3_STELLEN) ? 3 : 2;
  // The minute rate includes both overhead percentages, so they are divided out: 15 % and 10 %
  // give 125, and a rate of 1.00 becomes 0.80.
  const double overheads = 100 + store::get_double(store::F_APARAMS, A::GEMEINKOSTEN1) +
                           store::get_double(store::F_APARAMS, A::GEMEINKOSTEN2);
  // Overheads of -100 % or less leave no rate to take them out of: 0.
  r.rate = overheads > DEAD_BAND ? 100 * order.titles[0].minute_rate / overheads : 0;

  // The header may still hold the sums of an earlier run. They are cleared before the first page
  // head and before any position adds to them.
  for (calc::TitleSums& t : order.title_sums) t = calc::TitleSums{};
  order.net_total = 0;
  order.current_title = 0;
  print::print_page_head(order, r.ps);
  for (calc::OrderLine& line : lines) {
    switch (line.kind) {
      case calc::KIND_ITEM:
      case calc::KIND_SERVICE:
      case calc::KIND_LABOUR:
      case calc::KIND_SPECIAL: priced_position(r, line); break;
      case calc::KIND_TEXT: text_position(r, line); break;
      case calc::KIND_TITLE:
      case calc::KIND_ALT_TITLE: title_position(r, line); break;
      // Nothing is printed for a page mark; the raised count lets the next page check make the
      // break.
      case calc::KIND_PAGE: r.ps.line_no = int16_t(r.ps.line_no + 70); break;
      default: break;  // brackets and groups add nothing to labour values
    }
    // Asked after each line that is not empty, so a cancelled run stops between positions.
    if (line.kind != calc::KIND_EMPTY && printout_ended()) return PAPER_CANCELLED;
  }
  closing(r);
  return PAPER_PRINTED;
}

}  // namespace work_papers
