// AUFTRAG.MAS: one 4096-byte slot per screen page, the page in its first
// 4000 bytes exactly as in display memory; slots without a screen are zero.
#include <algorithm>
#include <fstream>

#include "formc.h"
#include "screen_source.h"

namespace formc {

namespace {
constexpr size_t SLOT_BYTES = 4096;
}

void build_screens(const fs::path& forms, const fs::path& out, Diagnostics& diag) {
  size_t errors = diag.errors.size();
  std::vector<FormSource> screens = parse_screens(forms, diag);
  if (diag.errors.size() != errors) return;
  size_t slots = 0;
  for (const auto& s : screens) slots = std::max(slots, size_t(s.number) + s.pages.size());
  std::vector<char> file(slots * SLOT_BYTES, 0);
  for (const auto& s : screens)
    for (size_t k = 0; k < s.pages.size(); ++k)
      std::copy(s.pages[k].cells.begin(), s.pages[k].cells.end(), file.begin() + (s.number + k) * SLOT_BYTES);
  std::ofstream f(out / "AUFTRAG.MAS", std::ios::binary | std::ios::trunc);
  f.write(file.data(), std::streamsize(file.size()));
  if (!f) diag.error(out / "AUFTRAG.MAS", 0, "cannot be written");
}

}  // namespace formc
