#pragma once
// The working papers of an order: delivery notes (kinds 6 and 21), the
// site description (1), the pre-calculation (7), the bonus evaluation (10)
// and settlement (12) and the material usage list (11). Each layout prints
// into the job that is open; print_work_paper opens and finishes it.
//
// The layouts value positions on a copy of the order's lines: what a
// printout writes into a position's prices never reaches a later save.
// The order header carries the title sums, net total and current title
// as the pages print them (the carry-over lines read them there).
#include <cstdint>
#include <string>
#include <vector>

#include "calc/order_document.h"
#include "print/page_state.h"

namespace work_papers {

constexpr int PAPER_PRINTED = 0;
constexpr int PAPER_CANCELLED = 1;  // ESC and " Ausdruck beenden (J/N) : " answered J, or not printed

// Whether the kind is one of the working papers here.
bool is_work_paper(int16_t kind);

// The whole printout of a working paper of the order: its lines from the
// stored chain, the printer of the kind, the layout, the job finished.
// PAPER_PRINTED, or PAPER_CANCELLED (also for an order not on file or a
// printer that failed; the message is shown).
int print_work_paper(calc::OrderHeader& order, int16_t kind);

// The layouts, into the open job.
int print_delivery_note(calc::OrderHeader& order, int16_t kind, const std::vector<calc::OrderLine>& lines);
int print_site_description(calc::OrderHeader& order, std::vector<calc::OrderLine> lines);
int print_precalculation(calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines);
int print_material_usage(const calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines);

// --- The summary sheet ("Baustellen Kalkulation") --------------------------

// A duration in minutes as days of `day_minutes`, hours and minutes, each
// truncated.
struct Duration {
  long days = 0, hours = 0, minutes = 0;
};
Duration split_duration(double minutes, double day_minutes);

// The working day and the travel share of the work: d = 480 - 2 x travel
// and s = travel time / work x 100 with the travel days of the
// calculation. Without travel, without work or when the journeys fill the
// day there is no share: d = 480, s = 0.
struct TravelShare {
  double day_minutes = calc::WORKDAY_MINUTES;
  double share_percent = 0;
  double days = 0;
};
TravelShare travel_share(double travel_minutes, double work_minutes);

// The figures of one index of the pre-calculation's summary.
struct SummaryRow {
  double sales = 0, cost = 0, margin = 0;
};
struct SummaryFigures {
  SummaryRow material, labour, total;
};
SummaryFigures summary_figures(const calc::OrderHeader& order, int index, const TravelShare& travel);

// The summary sheet for kind 1 (times only) or 7 (figures and times),
// for the whole order and, when the company asks for it, each title;
// `title_names` index the titles as they were printed.
void print_calculation_summary(const calc::OrderHeader& order, int16_t kind, print::PageState& ps,
                               const std::vector<std::string>& title_names);

// --- The material usage list -------------------------------------------

struct MaterialEntry {
  std::string supplier;  // 5
  std::string article;   // 15
  std::string text;      // 50: the position's (or component's) text
  double quantity = 0;
  double value = 0;      // purchase value
};
// The entries of the order's priced positions, Jumbo positions broken up
// into their components, sorted by supplier and article. A Jumbo on file
// nowhere is told on the screen and left out.
std::vector<MaterialEntry> collect_material(const calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines);
// The quantity as printed: rounded up to a whole unit when the company
// asks for it (2.1 gives 3, 2.05 gives 2).
double printed_material_quantity(double quantity, bool round_up);

// The document printer's hook for these kinds; other kinds go to the hook
// that was there before (kept here).
void install_work_paper_hooks();
struct WorkPapersState {
  int (*previous_other_layout)(calc::OrderHeader& order, int16_t kind) = nullptr;
};
WorkPapersState& work_papers_state();
void reset_work_papers_state();

}  // namespace work_papers
