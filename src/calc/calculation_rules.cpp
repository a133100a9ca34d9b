// The values of the order calculation that the storage, the overview and
// the layouts compute the same way: t', L0, LB, travel, the fixed-price
// split, and the one divisor rule with its reasons.
#include <cmath>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "platform/cp437.h"
#include "store/dictionary.h"
#include "slots/aparams.h"
#include "store/file_table.h"

namespace calc {

// One state for the whole program, made on first use. The company settings, the collected reasons
// and the scheme's travel percentage all live in it.
CalcState& calc_state() {
  static CalcState state;
  return state;
}

// Drops the company settings along with the rest, so load_calc_company_settings has to run again
// before labour is priced.
void reset_calc_state() { calc_state() = CalcState{}; }

void load_calc_company_settings() {
  namespace P = slots::aparams;
  CalcCompanySettings& c = calc_state().company;
  c.overhead1 = store::get_double(store::F_APARAMS, P::GEMEINKOSTEN1);
  c.overhead2 = store::get_double(store::F_APARAMS, P::GEMEINKOSTEN2);
  std::string flag = store::get_text(store::F_APARAMS, P::LOHN_LISTENPREIS);
  c.labour_by_list_price = !flag.empty() && flag[0] == 'J';
}

// Takes a single reason; several combined in one value give the empty text, so callers test the
// bits one by one.
const char* calc_reason_text(uint32_t reason) {
  switch (reason) {
    case REASON_PROFIT_MATERIAL: return "Gewinn Mat. von 100 % ergibt keinen Preis !";
    case REASON_PROFIT_LABOUR: return "Gewinn Lohn von 100 %: Lohn ohne Gewinn !";
    case REASON_SURCHARGE_MATERIAL: return "Zuschl.Mat. von -100 % ergibt keine Kosten !";
    case REASON_SURCHARGE_LABOUR: return "Zuschl.Lohn von -100 % ergibt keine Kosten !";
    case REASON_TITLE_MATERIAL: return "Zuschl.Mat. des Titels von -100 % ergibt keine Kosten !";
    case REASON_TITLE_LABOUR: return "Zuschl.Lohn des Titels von -100 % ergibt keine Kosten !";
    case REASON_MATERIAL_COST: return "Mat.Kosten von -100 % ergibt keinen Einkauf !";
    case REASON_LUMP_SPLIT: return "Ohne Umsatz geht die Pauschale ganz auf den Lohn !";
    case REASON_WORKDAY: return "Die Anfahrt füllt den Arbeitstag: keine Reisetage !"_cp;
    default: return "";
  }
}

// Reasons pile up over calculations until they are cleared, so clear them before a calculation
// whose own reasons are wanted.
uint32_t calc_reasons() { return calc_state().reasons; }
void clear_calc_reasons() { calc_state().reasons = 0; }

// A divisor of zero or a damaged operand gives 0 and records the reason. A quotient that overflows
// also gives 0, but without a reason.
double guarded_quotient(double a, double b, uint32_t reason) {
  if (amount_is_zero(b) || !std::isfinite(a) || !std::isfinite(b)) {
    calc_state().reasons |= reason;
    return 0;
  }
  double q = a / b;
  return std::isfinite(q) ? q : 0;
}

bool percent_acceptable(PercentField f, double value) {
  if (!std::isfinite(value)) return false;
  switch (f) {
    case PercentField::PROFIT_MATERIAL:
    // A profit percentage is taken from 100 and the remainder must stay above zero: 99 passes, 100
    // does not. The surcharges in the default case are bounded the other way, at -100.
    case PercentField::PROFIT_LABOUR: return 100 - value > 0.009;
    case PercentField::SHARE: return true;
    default: return value + 100 > 0.009;
  }
}

double indexed_price(const OrderLine& line) {
  // An index out of range falls back to the first price instead of reading past the array.
  int i = price_basis_acceptable(line.price_index) ? line.price_index : 0;
  return line.prices[i];
}

double line_time(const OrderHeader& h, const OrderLine& line) {
  double m = line.minutes;
  // 30 minutes with a time surcharge of 10 percent become 33.
  return round_cents(m * h.time_surcharge_percent * 0.01 + m);
}

double labour_list_base(const OrderHeader& h, const OrderLine& line) {
  const CalcCompanySettings& c = calc_state().company;
  // By list price the minutes do not count: a first price of 40 with overheads of 10 and 15
  // percent gives 50. Otherwise the minute rate of the line's title is multiplied by its time.
  if (c.labour_by_list_price)
    return round_cents(double(line.prices[0]) * (1 + (c.overhead1 + c.overhead2) * 0.01));
  return round_cents(h.titles[title_slot(line.title_number)].minute_rate * line_time(h, line));
}

double labour_base(const OrderHeader& h, const OrderLine& line) {
  // The list price setting reaches only labour-only lines; all other kinds are priced by time
  // whatever it says.
  if (labour_only_kind(line.kind)) return labour_list_base(h, line);
  return round_cents(h.titles[title_slot(line.title_number)].minute_rate * line_time(h, line));
}

double line_total(const OrderLine& line) {
  double q = line.quantity;
  // Only quantities next to zero are dropped. Negative ones count: prices of 12.50 and 7.50 at a
  // quantity of -2 give -40.
  if (std::fabs(q) <= 0.0009) return 0;
  return round_cents((double(line.material_price) + double(line.labour_price)) * q);
}

double travel_days(double work_minutes, double travel_minutes) {
  // The journey is made there and back on each day, so twice its time is lost from the workday.
  double day = WORKDAY_MINUTES - 2 * travel_minutes;
  // A day that the journeys fill (or more than fill) leaves no working
  // time to count days by.
  if (!(day > 0.009)) {
    calc_state().reasons |= REASON_WORKDAY;
    return 0;
  }
  // The added half makes a started day count in full: 2.3 days become 2.8 and round to 3.
  return round_to_step(work_minutes / day + 0.5, 1.0);
}

Travel travel_of(const OrderHeader& h, const std::vector<OrderLine>& lines) {
  Travel t;
  for (const OrderLine& line : lines) {
    // Lines of kind 10 and above add no working time.
    if (line.kind >= 10) continue;
    // Left unrounded, unlike line_time: 30 minutes at a quantity of 4 with 10 percent surcharge
    // add 132.
    double minutes = (h.time_surcharge_percent + 100) * 0.01 * double(line.minutes) * double(line.quantity);
    if (std::isfinite(minutes)) t.work_minutes += minutes;  // a damaged line adds no time
  }
  t.days = travel_days(t.work_minutes, h.travel_minutes);
  // A few seconds of work would make the travel a percentage of millions.
  t.travel_percent = t.work_minutes > 0.009 ? 2 * h.travel_minutes * t.days / t.work_minutes * 100 : 0;
  if (!std::isfinite(t.travel_percent)) t.travel_percent = 0;
  return t;
}

// Use this one when the scheme is to take the percentage over; travel_of only returns it, though
// it too may record the workday reason.
Travel compute_travel(const OrderHeader& h, const std::vector<OrderLine>& lines) {
  Travel t = travel_of(h, lines);
  calc_state().scheme.travel_percent = t.travel_percent;
  return t;
}

LumpSplit split_lump_sum(double lump_sum, double material_sales, double labour_sales) {
  LumpSplit s;
  // Without material sales the whole sum goes to labour and no reason is recorded. Otherwise
  // material gets its share of sales: 900 over material 200 and labour 400 gives 300.
  if (!amount_is_zero(material_sales))
    s.material = round_cents(guarded_quotient(lump_sum, labour_sales + material_sales, REASON_LUMP_SPLIT) * material_sales);
  // Labour is the remainder, not a share of its own, so rounding cannot make the two parts miss
  // the lump sum.
  s.labour = round_cents(lump_sum - s.material);
  return s;
}

}  // namespace calc
