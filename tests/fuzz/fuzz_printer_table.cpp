// Fuzz target: the printer table reader (a file edited by hand). An
// accepted table names only sound targets, and its written form reads back
// as the same table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "print/printer_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  print::PrinterTable t;
  std::string error;
  if (!print::parse_printer_table(text, t, error)) {
    if (error.rfind("Zeile ", 0) != 0) __builtin_trap();
    return 0;
  }
  print::PrinterTable again;
  if (!print::parse_printer_table(print::format_printer_table(t), again, error)) __builtin_trap();
  for (int i = 0; i < print::TABLE_DEVICES; ++i) {
    if (!print::check_target(t.target[i]).empty()) __builtin_trap();
    if (t.target[i].kind != again.target[i].kind || t.target[i].where != again.target[i].where) __builtin_trap();
  }
  return 0;
}
