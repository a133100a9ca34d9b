// The summary sheet of the calculation ("Baustellen Kalkulation"): sales,
// costs and margins (pre-calculation only), the rates of the index, the
// calculated working time with its travel share and what it comes to for
// two to seven workers. Every quotient here is guarded: a day the
// journeys fill, a title without sales or without minutes prints 0.
#include "calc/money.h"
#include "calc/order_calculation.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "slots/aparams.h"
#include "work_papers/paper_frame.h"
#include "work_papers/work_papers.h"

namespace work_papers {

namespace {

// The time for one worker is the calculated time printed above the table, so the table starts at
// two.
constexpr int FIRST_EXTRA_WORKER = 2, LAST_WORKER = 7;

// Percent of the sales, not of the cost: sales 200 and cost 150 give 25. A loss comes out
// negative, sales 100 and cost 120 giving -20.
double margin_of(double sales, double cost) { return sales > 0.01 ? (sales - cost) / sales * 100 : 0; }

// "  %3ld Tag(e)", "  %2ld Stunde(n)", "  %2ld Minute(n)", each replaced by
// blanks when 0 (the minutes of the travel time by nothing).
std::string duration_text(const Duration& x, bool minutes_filler) {
  // The blanks are as wide as the text they replace, 12 for the days and 14 for the hours, so that
  // later parts keep their column.
  std::string s = x.days ? print::formatted("  %3ld Tag(e)", x.days) : std::string(12, ' ');
  s += x.hours ? print::formatted("  %2ld Stunde(n)", x.hours) : std::string(14, ' ');
  if (x.minutes) s += print::formatted("  %2ld Minute(n)", x.minutes);
  else if (minutes_filler) s += std::string(12, ' ');
  return s;
}

void text_line(print::PageState& ps, const std::string& s) {
  print::print_text(s);
  line_ends(ps, 1);
}

// The profit is worked out here from sales and cost; the margin comes ready from summary_figures.
// The label is cut or filled to five characters to keep the columns in line.
void figure_row(print::PageState& ps, const char* label, const SummaryRow& r, bool highlighted) {
  print::print_spaces(5);
  if (highlighted) print::send_printer_control(print::control::HIGHLIGHT_ON);
  print::print_formatted("%-5.5s : ", label);
  print::print_text(print::amount_text(r.sales, 9) + "     " + print::amount_text(r.cost, 9) + "     " +
                    print::amount_text(r.sales - r.cost, 9) + "     " + print::amount_text(r.margin, 9) + " %");
  if (highlighted) print::send_printer_control(print::control::HIGHLIGHT_OFF);
  line_ends(ps, 1);
}

void print_figures(const calc::OrderHeader& order, int i, const TravelShare& travel, print::PageState& ps) {
  SummaryFigures f = summary_figures(order, i, travel);
  print::print_spaces(5);
  print::send_printer_control(print::control::HIGHLIGHT_ON);
  print::print_text("        VK-Gesamt  Selbstkosten     Gewinn " + print::currency() + "        Gewinn %");
  line_ends(ps, 1);
  print::send_printer_control(print::control::HIGHLIGHT_OFF);
  figure_row(ps, "Mat.", f.material, true);
  figure_row(ps, "Lohn", f.labour, true);
  figure_row(ps, "Ges.", f.total, false);
  line_ends(ps, 2);
  // Index 0 prints the parameters of the order as a whole, a higher one those of its title.
  const calc::TitleParams& p = order.titles[calc::title_slot(i)];
  text_line(ps, "     Lohnminute                              " + print::money_text(p.minute_rate, 5));
  text_line(ps, "     Material-Gemeinkosten                   " + print::amount_text(p.material_cost, 5) + " %");
  text_line(ps, "     Zuschlag an Material auf Selbstkosten   " + print::amount_text(p.material_surcharge, 5) + " %");
  text_line(ps, "     Zuschlag an Lohn     auf Selbstkosten   " + print::amount_text(p.labour_surcharge, 5) + " %");
  text_line(ps, print::formatted("     Preis-Kalkulation                       %1d    VK", int(order.price_basis)));
  line_ends(ps, 2);
}

void print_times(const calc::OrderHeader& order, int i, const TravelShare& travel, print::PageState& ps) {
  const double minutes = order.title_sums[calc::title_slot(i)].minutes;
  const double d = travel.day_minutes;
  // The travel part is the order's share applied to these minutes: 1000 minutes at 15 % give 150,
  // and the calculated time becomes 1150.
  const double f = calc::round_cents(minutes * travel.share_percent * 0.01);
  const double x = minutes + f;
  text_line(ps, "     Kalkulierte Zeit =" + duration_text(split_duration(x, d), true));
  text_line(ps, "     Davon an Fahrt   =" + duration_text(split_duration(f, d), false));
  line_ends(ps, 3);
  // Up to a tenth of a day there is no table of workers. The negated test also returns when 0 / 0
  // yields no number.
  if (!(x / d > 0.1)) return;
  text_line(ps, "     Bei Einsatz von :");
  line_ends(ps, 1);
  for (int k = FIRST_EXTRA_WORKER; k <= LAST_WORKER; ++k) {
    const double share = x / k;
    // A crew is listed only while each worker has more than a fifth of a day. With 300 minutes and
    // a day of 400 the limit is 80: two workers (150) and three (100) print, four (75) and more do
    // not.
    if (!(share > 0.2 * d)) continue;
    Duration s = split_duration(share, d);
    std::string t = print::formatted("     %1d Mitarbeitern ===>", k);
    t += s.days ? print::formatted("%3ld Tag(e) ", s.days) : std::string(11, ' ');
    t += s.hours ? print::formatted("%2ld Stunde(n) ", s.hours) : std::string(13, ' ');
    // The minutes print even when 0, unlike in duration_text.
    t += print::formatted("%2ld Minute(n)", s.minutes);
    text_line(ps, t);
  }
}

}  // namespace

// Splits into days of the given length, then hours and minutes, dropping fractions of a minute.
// 1010 minutes at 400 a day are 2 days, 3 hours and 30 minutes.
Duration split_duration(double minutes, double day_minutes) {
  Duration r;
  if (!(minutes > 0)) return r;  // no time, nothing to split
  // Without a usable day length no days are counted and the whole time goes into hours and
  // minutes.
  if (day_minutes > DEAD_BAND) r.days = long(minutes / day_minutes);
  double rest = minutes - double(r.days) * day_minutes;
  r.hours = long(rest / 60);
  r.minutes = long(rest - double(r.hours) * 60);
  return r;
}

// Works out how much of each day the journeys take and what they add to the work in percent.
// Without travel or work the defaults of TravelShare are returned.
TravelShare travel_share(double travel_minutes, double work_minutes) {
  TravelShare t;
  if (!(travel_minutes > DEAD_BAND) || !(work_minutes > 0)) return t;
  t.days = calc::travel_days(work_minutes, travel_minutes);
  if (!(t.days > 0)) return t;  // the journeys fill the day: no working day to count by
  // travel_minutes is one way; there and back are taken off each working day.
  t.day_minutes = calc::WORKDAY_MINUTES - 2 * travel_minutes;
  // With 30 minutes one way, 5 days and 2000 minutes of work, the journeys take 300 minutes, a
  // share of 15 %.
  t.share_percent = 2 * travel_minutes * t.days / work_minutes * 100;
  return t;
}

SummaryFigures summary_figures(const calc::OrderHeader& order, int index, const TravelShare& travel) {
  const calc::TitleSums& s = order.title_sums[calc::title_slot(index)];
  SummaryFigures f;
  double s1 = s.material_sales, s2 = s.labour_sales;
  const double k1 = s.material_cost;
  // Travel time is a labour cost, priced at the minute rate of index 0 for titles too. 1000
  // minutes at 0.80 with a share of 15 % add 120.
  const double k2 =
      s.labour_cost + calc::round_cents(s.minutes * order.titles[0].minute_rate * travel.share_percent * 0.01);
  // A lump sum takes the place of the calculated sales, while the costs stay, so profit and margin
  // are measured against the agreed price.
  if (order.lump_sum > DEAD_BAND) {
    calc::LumpSplit split = calc::split_lump_sum(order.lump_sum, s1, s2);
    s1 = split.material;
    s2 = split.labour;
  }
  f.material = {s1, k1, margin_of(s1, k1)};
  f.labour = {s2, k2, margin_of(s2, k2)};
  // The total margin comes from the summed amounts, not from averaging the two: 100 against 80 and
  // 300 against 150 are 20 % and 50 %, but 42.5 % together.
  f.total = {s1 + s2, k1 + k2, margin_of(s1 + s2, k1 + k2)};
  return f;
}

void print_calculation_summary(const calc::OrderHeader& order, int16_t kind, print::PageState& ps,
                               const std::vector<std::string>& title_names) {
  // One share from the whole order serves all sheets, so the titles are reckoned with the same day
  // length as the total.
  const TravelShare travel = travel_share(order.travel_minutes, order.title_sums[0].minutes);
  // Without the switch only the order's own sheet prints. With it the loop runs to current_title,
  // which print_precalculation leaves at the last title it met.
  const int last = company_switch(slots::aparams::KALKULATION_JE_TITEL) ? calc::title_slot(order.current_title) : 0;
  line_ends(ps, 2);
  print::print_formatted("     Baustellen Kalkulation   (Vorkalkulation)     vom %8.8s",
                         print::print_engine().print_date.c_str());
  line_ends(ps, 2);
  for (int i = 0; i <= last; ++i) {
    // Each title on a page of its own in the pre-calculation, every second
    // one in the site description.
    if (i > 0 && (kind == print::kind::PRE_CALCULATION || i % 2 == 0)) {
      print::print_page_foot(ps);
      // Raised between foot and head, so that the old page closes under its own number and the
      // head gets the new one.
      ps.page_no = int16_t(ps.page_no + 1);
      print::print_page_head(order, ps);
    }
    line_ends(ps, 4);
    if (i == 0) {
      print::print_spaces(5);
      print::print_text("Kalkulations - Übersicht : "_cp);
    } else {
      // A title without an entry in the list prints with a blank name.
      const std::string name = size_t(i) < title_names.size() ? title_names[size_t(i)] : std::string();
      print::send_printer_control(print::control::LINE_START);
      print::print_formatted("Kalkulations - Übersicht für Titel : %-50.50s"_cp, name.c_str());
      print::send_printer_control(print::control::LINE_END);
    }
    line_ends(ps, 2);
    if (kind == print::kind::PRE_CALCULATION) print_figures(order, i, travel, ps);
    print_times(order, i, travel, ps);
  }
}

}  // namespace work_papers
