#pragma once
// The post-calculation of an order: what it was quoted at against what
// its measurement says, both computed from the stored order (the record
// in aufdat and its line chain), never from a document in memory. The
// rules are those of the order calculation (t', the LOHN base, travel
// days, the fixed-price split come from calc); what differs is that each
// line counts twice, once with its quantity and once with its measured
// quantity.
#include <string>
#include <vector>

#include "calc/order_document.h"

namespace overview {

struct OverviewColumn {
  double working_minutes = 0;  // travel included
  double labour_cost = 0, labour_sales = 0;
  double material_cost = 0, material_sales = 0;
  double labour_gain = 0, labour_margin = 0;
  double material_gain = 0, material_margin = 0;
  double total_cost = 0, total_sales = 0;
  double total_gain = 0, total_margin = 0;
  double contribution_per_minute = 0;
};

struct OverviewFigures {
  OverviewColumn quoted, measured;
  // The cost part of the "ZU  " lines of the quoted column: the site
  // material replaces the measured material cost the walk built, so its
  // surcharge share is added back from here.
  double surcharge_labour_cost = 0, surcharge_material_cost = 0;
};

// The company values the overview reads (aparams).
struct OverviewCompany {
  double material_cost_percent = 0;  // when neither title nor order gives one
  bool lines_only = false;           // measured material cost from the lines, not from aufmat
};
OverviewCompany overview_company_from_record();

// Both columns of the order `h` over its stored lines `lines` (in chain
// order). The calculation's company settings (calc::calc_state) decide
// how "LOHN" lines are costed.
OverviewFigures overview_of_lines(const calc::OrderHeader& h, const OverviewCompany& company,
                                  const std::vector<calc::OrderLine>& lines);

// The order in the working record of aufdat: its lines read through the
// shared chain reader (a record of another owner, a read error or a
// broken link end the walk; the figures cover what was read).
OverviewFigures collect_overview_figures();

// Replaces the measured material cost by the material recorded for the
// site in aufmat (with the article's discount group surcharge, else the
// order's or the company's material cost %) plus the surcharge material
// cost, and derives the measured figures again.
void add_site_material(OverviewFigures& f, const calc::OrderHeader& h, const OverviewCompany& company);

// Gains, totals, margins and the contribution per minute of a column.
void derive_column(OverviewColumn& c);

// The printout, to the current output stream.
void print_overview(const OverviewFigures& f, const calc::OrderHeader& h, const std::string& today);

// Screen 33 filled with the figures (show_overview_figures).
void show_overview_figures(const OverviewFigures& f, const calc::OrderHeader& h);

// The menu item: number entry, figures, F1 prints, ESC back.
void order_overview();

}  // namespace overview
