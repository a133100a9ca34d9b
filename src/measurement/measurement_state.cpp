/*
 * Keeps one state object for the whole program run, created on first use.
 */
#include "measurement/measurement_state.h"

namespace measurement {

MeasurementState& measurement_state() {
  static MeasurementState state;
  return state;
}

void reset_measurement_state() { measurement_state() = MeasurementState{}; }

}  // namespace measurement
