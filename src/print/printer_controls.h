#pragma once
// The control codes the layouts send, and the two printers' control
// sequences as the company parameters hold them.
#include "print/output_sink.h"

namespace print {

namespace control {
constexpr int HIGHLIGHT_ON = 0, HIGHLIGHT_OFF = 1, TITLE_ON = 2, TITLE_OFF = 3;
constexpr int SENDER_ON = 10, SENDER_OFF = 11, LINE_START = 12, LINE_END = 13, SPARE = 99;
}  // namespace control

// The sequences of printer 1 or 2 from the working record of the company
// parameters (any other number reads printer 1's).
PrinterCodes printer_codes_from_parameters(int printer);

}  // namespace print
