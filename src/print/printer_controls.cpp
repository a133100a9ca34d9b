/*
 * Copies a printer's control sequences from the company parameters, where they lie as one run of
 * fields: value v of sequence s is at first + s * CONTROL_VALUES + v.
 */
#include "print/printer_controls.h"

#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace print {

PrinterCodes printer_codes_from_parameters(int printer) {
  PrinterCodes codes;
  int first = printer == 2 ? slots::aparams::DRUCKER2_1_1 : slots::aparams::DRUCKER1_1_1;
  for (int s = 0; s < CONTROL_SEQUENCES; ++s)
    for (int v = 0; v < CONTROL_VALUES; ++v)
      codes.sequence[size_t(s)][size_t(v)] = store::get_int16(store::F_APARAMS, first + s * CONTROL_VALUES + v);
  return codes;
}

}  // namespace print
