#pragma once
// The order calculation: the material and labour parts of each line's
// unit price, the recalculation of a whole order or one title under the
// calculation schemes, travel time, the surcharge lines and the sums,
// figures and totals behind them. No screen code: the calculation menu,
// the scheme screens and the line calculation screen call these and show
// what they return.
//
// Every amount is computed in double and passes through round_cents when
// it is derived; a line's prices are stored as float afterwards. A
// divisor within ±0.009 gives 0 and a reason the screen can show; no
// infinity or NaN ever comes out.
#include <cstdint>
#include <string>
#include <vector>

#include "calc/order_document.h"

namespace calc {

// Line recalculation modes.
constexpr int MODE_KEEP = 0;          // prices kept, sums only
constexpr int MODE_BASIC = 2;         // "Grundeinstellung"
constexpr int MODE_SURCHARGE = 96;    // "Zuschlagkalkulation"
constexpr int MODE_PROFIT = 97;       // "Gewinnkalkulation"
constexpr int MODE_SHARE = 98;        // "Gewinnanteilkalkulation"
// Order recalculation codes besides 96-98.
constexpr int CODE_BASIC = 15;
constexpr int CODE_SUMS_ONLY = 99;    // also "Selbstkostenkalkulation"

// Why a figure came out 0 instead of a quotient: one bit per divisor.
enum CalcReason : uint32_t {
  REASON_NONE = 0,
  REASON_PROFIT_MATERIAL = 1u << 0,    // 100 - Gewinn Mat.
  REASON_PROFIT_LABOUR = 1u << 1,      // 100 - Gewinn Lohn (labour then without profit)
  REASON_SURCHARGE_MATERIAL = 1u << 2, // Zuschl.Mat. + 100 of the scheme
  REASON_SURCHARGE_LABOUR = 1u << 3,   // Zuschl.Lohn + 100 of the scheme
  REASON_TITLE_MATERIAL = 1u << 4,     // Zuschl.Mat. + 100 of a title
  REASON_TITLE_LABOUR = 1u << 5,       // Zuschl.Lohn + 100 of a title
  REASON_MATERIAL_COST = 1u << 6,      // Mat.Kosten + 100
  REASON_LUMP_SPLIT = 1u << 7,         // material + labour sales under a fixed price
  REASON_WORKDAY = 1u << 8,            // 480 - 2 x travel minutes
};
// The message for one reason bit (CP437, ends with " !"); empty for none.
const char* calc_reason_text(uint32_t reason);
// The reason bits of the last recalculation (or pricing) since reset.
uint32_t calc_reasons();
void clear_calc_reasons();

// a / b, or 0 (with the reason noted) when |b| ≤ 0.009.
double guarded_quotient(double a, double b, uint32_t reason);

// Scheme percentages: kept across documents, shown and edited by the
// scheme screens and derived again after every recalculation.
struct SchemeParameters {
  double surcharge_material = 0, surcharge_labour = 0;  // Zuschlag
  double profit_material = 0, profit_labour = 0;        // Gewinn
  double share_material = 0, share_labour = 0;          // Gewinnanteil
  double travel_percent = 0;                            // computed
};
// The company's calculation settings (from aparams).
struct CalcCompanySettings {
  bool labour_by_list_price = false;  // "LOHN" lines from their list price
  double overhead1 = 0, overhead2 = 0;
};
struct CalcState {
  SchemeParameters scheme;
  CalcCompanySettings company;
  uint32_t reasons = 0;
  // A document priced without calculation schemes (the stand-alone
  // invoices) puts its own pricing here while it is edited: price_line
  // then prices through it.
  void (*line_pricing)(const OrderHeader& h, OrderLine& line) = nullptr;
};
CalcState& calc_state();
void reset_calc_state();
// Takes the company settings from the working record of aparams.
void load_calc_company_settings();

// Whether a percentage typed into a scheme or title field is acceptable:
// one that makes its divisor zero or negative (Gewinn ≥ 100, a surcharge
// or material cost ≤ -100) is refused. Applies to the fields named below.
enum class PercentField { PROFIT_MATERIAL, PROFIT_LABOUR, SURCHARGE_MATERIAL, SURCHARGE_LABOUR, TITLE_MATERIAL,
                          TITLE_LABOUR, MATERIAL_COST, SHARE };
bool percent_acceptable(PercentField f, double value);
// The price basis: only 0-4 index a line's prices.
inline bool price_basis_acceptable(int basis) { return basis >= 0 && basis <= 4; }
// The price a line's index points at; an index outside 0-4 takes P0.
double indexed_price(const OrderLine& line);

// --- The values every part of the program computes the same way ---------

// t': the line's minutes with the order's time surcharge.
double line_time(const OrderHeader& h, const OrderLine& line);
// LB: the LOHN base (list price with both overheads when the company
// prices LOHN lines by their list price, else the title's rate × t').
double labour_list_base(const OrderHeader& h, const OrderLine& line);
// L0: the labour cost of one unit (LB for kinds 3 and 13, else rate × t').
double labour_base(const OrderHeader& h, const OrderLine& line);
// Kinds 3 and 13: labour only.
inline bool labour_only_kind(int k) { return k == KIND_LABOUR || k == KIND_LABOUR + KIND_ALTERNATIVE_OFFSET; }
// The line total shown and printed: (M + L) × q, 0 for |q| ≤ 0.0009.
double line_total(const OrderLine& line);

// Travel days for `work_minutes` with `travel_minutes` each way; 0 (and
// REASON_WORKDAY) when the working day left is within ±0.009 or below.
double travel_days(double work_minutes, double travel_minutes);
struct Travel {
  double work_minutes = 0;    // Σ (Zuschl.Zeit + 100) % × m × q over kinds below 10
  double days = 0;
  double travel_percent = 0;  // 2 × travel minutes × days / work minutes × 100
  double travel_time() const { return work_minutes * travel_percent * 0.01; }
};
Travel travel_of(const OrderHeader& h, const std::vector<OrderLine>& lines);
// travel_of, and its percentage into the scheme parameters.
Travel compute_travel(const OrderHeader& h, const std::vector<OrderLine>& lines);

// The fixed price split into material and labour by the sales before.
struct LumpSplit {
  double material = 0, labour = 0;
};
LumpSplit split_lump_sum(double lump_sum, double material_sales, double labour_sales);

// --- Lines ----------------------------------------------------------------

// Everyday pricing of one line of kind below 20 (a line filled, typed or
// recounted): M and L from its price, time and title; price mode 'Z'
// unless it was 'A'. Lines priced 'Z' keep M and L.
void price_line(const OrderHeader& h, OrderLine& line);
// One line under a mode (MODE_*), adding to the order's, the title's and
// the running sums; the surcharge lines add their amounts and costs.
void recalculate_line(OrderHeader& h, OrderLine& line, int mode);
// The restore-mode pricing of a loaded line (order storage's hook): the
// everyday pricing without display; fixed prices stay, automatic ones
// follow the title parameters as loaded. Adds nothing to the sums.
void price_restored_line(OrderHeader& h, OrderLine& line);
// A line summed with its prices kept (order storage's hook on save).
void sum_kept_line(OrderHeader& h, OrderLine& line);

// --- Orders ---------------------------------------------------------------

// What the calculation screen shows after a recalculation.
struct FigureRow {
  double sales = 0, cost = 0;
  double profit() const { return sales - cost; }
  double margin = 0;  // (sales - cost) / sales × 100, 0 for no sales
};
struct CalcFigures {
  FigureRow material, labour, total;
  double work_minutes = 0, travel_minutes = 0;  // row 7: working and travel time
  double all_minutes() const { return work_minutes + travel_minutes; }
};
// The figures of step "summary" from the header's sums, its lump sum and
// the travel: also what the post-calculation overview and the layouts use.
CalcFigures calculation_figures(const OrderHeader& h, const Travel& travel);

// Recalculates the order (calculation_level 1) or the current title
// (level 2) under code 15, 96, 97, 98 or 99 (the question whether the
// sale prices are to be recalculated is the caller's: 'N' makes 99).
// Lines are those of the document (the trailing empty line included).
// Afterwards the scheme parameters are derived again and the stored
// totals written. Returns the figures shown on the calculation screen.
CalcFigures recalculate_order(OrderHeader& h, std::vector<OrderLine>& lines, int code);
// The title text at level 2: the text of that title's title line.
std::string title_text_of(const OrderHeader& h, const std::vector<OrderLine>& lines);

// Net, VAT and gross from the figures.
void store_totals(OrderHeader& h, const CalcFigures& f);

}  // namespace calc
