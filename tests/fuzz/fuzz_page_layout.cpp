// Fuzz target: printer bytes laid out into pages (form files are bytes a
// user prepares, escape sequences included). No page holds more lines than
// the paper, and no control byte ends up as a printed character.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "print/print_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const print::PrintedPage& page : print::lay_out_pages(bytes, 12)) {
    if (page.empty() || page.size() > 12) __builtin_trap();
    for (const print::PrintedLine& line : page)
      for (const print::Cell& c : line)
        if ((c.ch < 0x20 && c.ch != ' ') || c.ch == 0x7F) __builtin_trap();
  }
  return 0;
}
