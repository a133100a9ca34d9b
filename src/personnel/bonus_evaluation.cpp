// The bonus evaluation: every measured position valued by its labour only,
// at the order's labour minute rate, and the site sum as the target of
// the work ("Vorgabe").
#include <cstdio>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "lists/list_menu.h"
#include "personnel/bonus_settlement.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "store/company_settings.h"

namespace personnel {

namespace {

constexpr double DEAD_BAND = 0.009;
bool outside_band(double v) { return v > DEAD_BAND || v < -DEAD_BAND; }

bool priced(int16_t kind) { return kind >= calc::KIND_ITEM && kind <= calc::KIND_SPECIAL; }

std::string block_text(const calc::OrderLine& line, size_t i) {
  return i < line.texts.size() ? calc::field_text(line.texts[i].text, calc::TEXT_BLOCK_WIDTH)
                               : std::string(calc::TEXT_BLOCK_WIDTH, ' ');
}

// A body line: margin, line-start control, text, line-end control.
void body(const calc::OrderHeader& h, print::PageState& ps, const std::string& text) {
  (void)print::check_page_break(h, ps, 1);  // a new page is simply where the line goes
  print::print_body_line(ps, text);
}

void long_text(const calc::OrderHeader& h, print::PageState& ps, const calc::OrderLine& line) {
  for (size_t i = 1; i < line.texts.size(); ++i) body(h, ps, std::string(14, ' ') + block_text(line, i));
}

}  // namespace

namespace {

// One position of the evaluation: titles head their positions, a page
// position opens a new page, priced positions are valued by their labour.
void evaluate_position(calc::OrderHeader& h, print::PageState& ps, calc::OrderLine& line, double rate, int decimals) {
  std::string pos = calc::field_text(line.position_text, 7);
  if (line.kind == calc::KIND_TITLE || line.kind == calc::KIND_ALT_TITLE) {
    (void)print::check_page_break(h, ps, 3);  // the heading stays with what follows
    print::print_newlines(1);
    ++ps.line_no;
    char heading[80];
    std::snprintf(heading, sizeof heading, "Titel Nr. %02d  %50.50s", int(calc::title_slot(line.title_number)),
                  block_text(line, 0).c_str());
    body(h, ps, heading);
    return;
  }
  if (line.kind == calc::KIND_PAGE) {
    ps.line_no = int16_t(ps.line_no + 70);  // the next line printed opens a page
    return;
  }
  if (!priced(line.kind)) return;
  double q = double(line.measured_total) + double(line.measured_current);
  if (!outside_band(q)) return;
  double t = calc::line_time(h, line);
  double labour = calc::round_cents(rate * t);
  double value = calc::round_cents(labour * q);
  // The position now carries what it is valued at here (the caller's copy).
  line.labour_price = float(labour);
  line.material_price = 0;
  int title = calc::title_slot(line.title_number);
  h.title_sums[0].minutes += calc::round_cents(q * t);
  h.title_sums[title].labour_sales += value;
  h.net_total += value;
  if (!outside_band(value)) return;
  char text[160];
  std::string unit = calc::field_text(line.unit, 4);
  if (line.kind == calc::KIND_SPECIAL) {
    std::snprintf(text, sizeof text, "%-7.7s              %50.50s", pos.c_str(), block_text(line, 0).c_str());
    body(h, ps, text);
    long_text(h, ps, line);
    std::snprintf(text, sizeof text, "%71s          %9.2f", "", value);
  } else {
    std::snprintf(text, sizeof text, "%-7.7s%8.*f %4.4s %50.50s", pos.c_str(), decimals, q, unit.c_str(),
                  block_text(line, 0).c_str());
    body(h, ps, text);
    long_text(h, ps, line);
    std::snprintf(text, sizeof text, "%71s%9.2f %9.2f", "", labour, value);
  }
  body(h, ps, text);
}

}  // namespace

int print_bonus_evaluation(calc::OrderDocument& doc, print::PageState& ps, double& target) {
  calc::OrderHeader& h = doc.header;
  const double rate = h.titles[0].minute_rate;
  const int decimals = store::company_settings().price_decimals == 3 ? 3 : 2;
  h.net_total = 0;
  for (calc::TitleSums& t : h.title_sums) t = calc::TitleSums{};
  for (calc::OrderLine& line : doc.lines) {
    if (line.kind == calc::KIND_EMPTY) continue;  // the trailing empty line
    evaluate_position(h, ps, line, rate, decimals);
    // After every position, as in every layout: ESC may end the printout.
    if (print::escape_ends_printout()) {
      print::print_text("\n\f");
      target = calc::round_cents(h.net_total);
      return 1;
    }
  }
  h.net_total = calc::round_cents(h.net_total);
  (void)print::check_page_break(h, ps, 3);
  print::print_newlines(1);
  ++ps.line_no;
  print::print_rule_line(ps);
  char closing[100];
  std::snprintf(closing, sizeof closing,
                print::currency_in("Baustellensumme netto                                   %10.2f DM").c_str(),
                h.net_total);
  print::print_body_line(ps, closing);
  print::print_page_foot(ps);
  target = h.net_total;
  return 0;
}

}  // namespace personnel
