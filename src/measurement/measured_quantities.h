#pragma once
// What the measurement does to the lines of an order: the quantities the
// rows add up to, the three settings of the F9 menu, the four totals the
// screen shows, and the save that takes the current run into the lines.
#include <vector>

#include "calc/order_document.h"

namespace measurement {

// Position lines (kinds 1-19) carry measurements; surcharge lines (whose
// quantity is a percentage), titles, texts and page numbers never do.
inline bool measurable(const calc::OrderLine& l) { return l.kind > calc::KIND_EMPTY && l.kind < calc::KIND_TEXT; }

enum QuantityMode : int {
  CLEAR_MEASUREMENT = 0,      // "Aufmass auf 0 setzen (löschen)"
  MEASURED_FROM_OFFERED = 1,  // "Aufmassmenge auf Angebotsmenge setzen"
  OFFERED_FROM_MEASURED = 2,  // "Angebotsmenge auf Aufmassmenge setzen"
};
// Applies the mode to the position lines (mode 0 clears every line).
// The number of lines changed.
int set_measured_quantities(std::vector<calc::OrderLine>& lines, int mode);

// The order's offered and measured material and labour over the
// position lines.
struct MeasurementTotals {
  double offered_material = 0, offered_labour = 0;
  double measured_material = 0, measured_labour = 0;
};
MeasurementTotals measurement_totals(const std::vector<calc::OrderLine>& lines);
// measured / offered × 100; 0 when nothing was offered.
double measured_percent(double measured, double offered);

// What is left to measure of a line.
double remaining_quantity(const calc::OrderLine& l);

// The current run into the measured totals of every position line.
void take_current_measurement(std::vector<calc::OrderLine>& lines);

// Saves the document under its own number, the current run taken into
// the totals first when `apply` is set. 0, or save_order's error.
int save_measurement(calc::OrderDocument& doc, bool apply);

// The order store's hook for lines loaded for the measurement: a line
// that is no position holds no measurement, and a damaged figure counts
// as 0.
void measurement_line_loaded(calc::OrderHeader& h, calc::OrderLine& line);

}  // namespace measurement
