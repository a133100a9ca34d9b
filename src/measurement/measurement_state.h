#pragma once
// The choices of the measurement header that stay for the next order of
// the session: where the sheet goes, whether the run is taken into the
// lines, the sheet's number.
#include <cstdint>

namespace measurement {

struct MeasurementState {
  char print_directly = 'J';  // 'J' the printer, else the spool file aufmass.dru
  char apply = 'J';           // 'J': the run goes into the measured totals on save
  int16_t number = 1;         // printed "%02d" on the sheet
};
MeasurementState& measurement_state();
void reset_measurement_state();

// The menu item "Aufmass(e) erfassen/ändern".
void enter_measurements(int variant);

}  // namespace measurement
