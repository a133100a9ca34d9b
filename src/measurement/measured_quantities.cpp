/*
 * Moves quantities between a line's offered quantity, its measured total and its current run, and
 * works out amounts, percentages and rests from them. The total holds runs already taken in and
 * the current figure the run in progress, so sums read both. Figures pass through
 * measurement_line_loaded at loading, change in memory, and go back to the store through
 * save_measurement.
 */
#include "measurement/measured_quantities.h"

#include <cmath>

#include "calc/money.h"
#include "documents/order_store.h"

namespace measurement {

using calc::OrderLine;

int set_measured_quantities(std::vector<OrderLine>& lines, int mode) {
  int changed = 0;
  for (OrderLine& l : lines) {
    switch (mode) {
      case CLEAR_MEASUREMENT:
        // This continue belongs to the loop, so a line already at zero is not counted as changed.
        if (l.measured_total == 0 && l.measured_current == 0) continue;
        l.measured_total = 0;
        l.measured_current = 0;
        break;
      case MEASURED_FROM_OFFERED:
        if (!measurable(l)) continue;
        l.measured_total = l.quantity;
        l.measured_current = 0;
        break;
      case OFFERED_FROM_MEASURED:
        if (!measurable(l)) continue;
        // The run is taken into the measured total first: the measurement
        // stays what it was, only the quantity follows it.
        l.measured_total += l.measured_current;
        l.measured_current = 0;
        // With quantity 10, total 6 and run 1.5 the line ends at total 7.5, run 0 and quantity
        // 7.5.
        l.quantity = l.measured_total;
        break;
      default: return 0;
    }
    ++changed;
  }
  return changed;
}

MeasurementTotals measurement_totals(const std::vector<OrderLine>& lines) {
  MeasurementTotals t;
  for (const OrderLine& l : lines) {
    if (!measurable(l)) continue;
    const double q = l.quantity, m = double(l.measured_current) + double(l.measured_total);
    // Amounts are rounded line by line before they are added, so the totals match a sum of rounded
    // line amounts.
    t.offered_material += calc::round_cents(q * double(l.material_price));
    t.offered_labour += calc::round_cents(double(l.labour_price) * q);
    t.measured_material += calc::round_cents(m * double(l.material_price));
    t.measured_labour += calc::round_cents(m * double(l.labour_price));
  }
  return t;
}

double measured_percent(double measured, double offered) {
  if (calc::amount_is_zero(offered)) return 0;
  double p = measured / offered * 100;
  return std::isfinite(p) ? p : 0;
}

double remaining_quantity(const OrderLine& l) {
  // Negative once more is measured than offered: 10 - (8 + 3) gives -1.
  return double(l.quantity) - (double(l.measured_total) + double(l.measured_current));
}

void take_current_measurement(std::vector<OrderLine>& lines) {
  for (OrderLine& l : lines) {
    if (!measurable(l)) continue;
    l.measured_total += l.measured_current;
    l.measured_current = 0;
  }
}

int save_measurement(calc::OrderDocument& doc, bool apply) {
  // Taking the run in zeroes it, so a second call after a failed save adds nothing twice.
  if (apply) take_current_measurement(doc.lines);
  doc.header.keep_number = true;  // a measured order stays the order it is
  return documents::save_order(doc);
}

void measurement_line_loaded(calc::OrderHeader&, OrderLine& line) {
  if (!measurable(line) || !std::isfinite(line.measured_total)) line.measured_total = 0;
  if (!measurable(line) || !std::isfinite(line.measured_current)) line.measured_current = 0;
}

}  // namespace measurement
