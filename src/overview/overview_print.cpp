// The printed post-calculation: both columns side by side.
#include "overview/overview_figures.h"
#include "platform/cp437.h"
#include "print/amounts.h"
#include "print/print_engine.h"

namespace overview {

namespace {

// Draws from the current print position; callers print the five-space indent first.
void rule(char c) {
  print::print_repeated(c, 72);
  print::print_text("\n");
}
// Bytes of code page 437 for a double and a single horizontal line; the cast is needed because
// both lie above 127.
constexpr char DOUBLE_RULE = char(0xCD);
constexpr char SINGLE_RULE = char(0xC4);

// What currency_in returns is used as the format itself, so the text must still hold exactly two
// number conversions afterwards.
void amounts(const char* format, double quoted, double measured) {
  print::print_spaces(5);
  print::print_formatted(print::currency_in(format).c_str(), quoted, measured);
}
// Here qm is the quoted margin: the order is quoted gain and margin, then measured gain and
// margin, matching the four conversions in the format.
void gains(const char* format, double qg, double qm, double mg, double mm) {
  print::print_spaces(5);
  print::print_formatted(print::currency_in(format).c_str(), qg, qm, mg, mm);
}

// One part of the figures (labour, material, all): cost and sales, the
// gain and its margin under a rule, a double rule after it.
struct Part {
  // The compiler cannot check these formats against their arguments: cost and sales need two
  // floating-point conversions, the gain four, with %% for a printed percent sign.
  const char* cost_format;
  const char* sales_format;
  const char* gain_format;
  double OverviewColumn::*cost;
  double OverviewColumn::*sales;
  double OverviewColumn::*gain;
  double OverviewColumn::*margin;
};

void print_part(const Part& p, const OverviewColumn& q, const OverviewColumn& m) {
  amounts(p.cost_format, q.*p.cost, m.*p.cost);
  amounts(p.sales_format, q.*p.sales, m.*p.sales);
  print::print_spaces(5);
  rule(SINGLE_RULE);
  gains(p.gain_format, q.*p.gain, q.*p.margin, m.*p.gain, m.*p.margin);
  print::print_spaces(5);
  rule(DOUBLE_RULE);
}

}  // namespace

void print_overview(const OverviewFigures& f, const calc::OrderHeader& h, const std::string& today) {
  const OverviewColumn& q = f.quoted;
  const OverviewColumn& m = f.measured;
  print::print_newlines(4);
  // The precision in these formats caps each text, so a longer date prints only its first eight
  // characters and cannot push the layout.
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
  // Printed in this order, each part closing with its own double rule. A new part needs its
  // formats and its four members kept in step.
  const Part parts[] = {
      {"Lohn - Kosten        %9.2f DM                %9.2f DM         \n",
       "Lohn - Verkauf       %9.2f DM                %9.2f DM         \n",
       "Lohn Gewinn          %9.2f DM    %6.2f %%    %9.2f DM   %6.2f %%\n", &OverviewColumn::labour_cost,
       &OverviewColumn::labour_sales, &OverviewColumn::labour_gain, &OverviewColumn::labour_margin},
      {"Material - Kosten    %9.2f DM                %9.2f DM         \n",
       "Material - Verkauf   %9.2f DM                %9.2f DM         \n",
       "Material - Gewinn    %9.2f DM    %6.2f %%    %9.2f DM   %6.2f %%\n", &OverviewColumn::material_cost,
       &OverviewColumn::material_sales, &OverviewColumn::material_gain, &OverviewColumn::material_margin},
      {"Gesamt - Kosten      %9.2f DM                %9.2f DM         \n",
       "Gesamt - Verkauf     %9.2f DM                %9.2f DM         \n",
       "Gesamt - Gewinn      %9.2f DM    %6.2f %%    %9.2f DM   %6.2f %%\n", &OverviewColumn::total_cost,
       &OverviewColumn::total_sales, &OverviewColumn::total_gain, &OverviewColumn::total_margin},
  };
  for (const Part& p : parts) print_part(p, q, m);
  // The label has an umlaut and so goes through _cp, unlike the plain ASCII part formats. This
  // format has no line end; the next call supplies it.
  amounts("Deckungsbeiträge        %6.2f                      %6.2f           "_cp, q.contribution_per_minute,
          m.contribution_per_minute);
  print::print_text("\n");
  print::print_spaces(5);
  rule(DOUBLE_RULE);
  print::print_newlines(3);
  // The form feed ends the page, so whatever is printed next starts on a new sheet.
  print::print_text("\f");
}

}  // namespace overview
