#pragma once
// The screen that edits the printer table DRUCKER.TAB (where LPT1, LPT2,
// LPT3 and PRN send their jobs).
namespace print {

void edit_printer_table();

}  // namespace print
