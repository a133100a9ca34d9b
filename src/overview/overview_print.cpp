// The printed post-calculation: both columns side by side.
#include "overview/overview_figures.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/print_engine.h"

namespace overview {

namespace {

void rule(char c) {
  print::print_repeated(c, 72);
  print::print_text("\n");
}
constexpr char DOUBLE_RULE = char(0xCD);
constexpr char SINGLE_RULE = char(0xC4);

void amounts(const char* format, double quoted, double measured) {
  print::print_spaces(5);
  print::print_formatted(print::currency_in(format).c_str(), quoted, measured);
}
void gains(const char* format, double qg, double qm, double mg, double mm) {
  print::print_spaces(5);
  print::print_formatted(print::currency_in(format).c_str(), qg, qm, mg, mm);
}

}  // namespace

void print_overview(const OverviewFigures& f, const calc::OrderHeader& h, const std::string& today) {
  const OverviewColumn& q = f.quoted;
  const OverviewColumn& m = f.measured;
  print::print_newlines(4);
  print::print_formatted("     Baustellen Kalkulation   (Nachkalkulation)     vom %8.8s\n\n", today.c_str());
  print::print_newlines(3);
  print::print_formatted("     Auftr.-Nr. : %6.6s\n\n", print::field(h.order_number, 6).c_str());
  print::print_formatted("     Objekt     : %40.40s\n\n", print::field(h.site_text, 40).c_str());
  print::print_formatted("     Bauherr    : %-40.40s\n\n", print::field(h.address_lines[0], 40).c_str());
  print::print_newlines(3);
  print::print_spaces(5);
  print::print_text("Gesamtsummen          lt. Angebot                  lt. Aufmass         \n");
  print::print_spaces(5);
  rule(DOUBLE_RULE);
  amounts("Lohn - Kosten        %9.2f DM                %9.2f DM         \n", q.labour_cost, m.labour_cost);
  amounts("Lohn - Verkauf       %9.2f DM                %9.2f DM         \n", q.labour_sales, m.labour_sales);
  print::print_spaces(5);
  rule(SINGLE_RULE);
  gains("Lohn Gewinn          %9.2f DM    %6.2f %%    %9.2f DM   %6.2f %%\n", q.labour_gain, q.labour_margin,
        m.labour_gain, m.labour_margin);
  print::print_spaces(5);
  rule(DOUBLE_RULE);
  amounts("Material - Kosten    %9.2f DM                %9.2f DM         \n", q.material_cost, m.material_cost);
  amounts("Material - Verkauf   %9.2f DM                %9.2f DM         \n", q.material_sales, m.material_sales);
  print::print_spaces(5);
  rule(SINGLE_RULE);
  gains("Material - Gewinn    %9.2f DM    %6.2f %%    %9.2f DM   %6.2f %%\n", q.material_gain, q.material_margin,
        m.material_gain, m.material_margin);
  print::print_spaces(5);
  rule(DOUBLE_RULE);
  amounts("Gesamt - Kosten      %9.2f DM                %9.2f DM         \n", q.total_cost, m.total_cost);
  amounts("Gesamt - Verkauf     %9.2f DM                %9.2f DM         \n", q.total_sales, m.total_sales);
  print::print_spaces(5);
  rule(SINGLE_RULE);
  gains("Gesamt - Gewinn      %9.2f DM    %6.2f %%    %9.2f DM   %6.2f %%\n", q.total_gain, q.total_margin,
        m.total_gain, m.total_margin);
  print::print_spaces(5);
  rule(DOUBLE_RULE);
  amounts("Deckungsbeiträge        %6.2f                      %6.2f           "_cp, q.contribution_per_minute,
          m.contribution_per_minute);
  print::print_text("\n");
  print::print_spaces(5);
  rule(DOUBLE_RULE);
  print::print_newlines(3);
  print::print_text("\f");
}

}  // namespace overview
