// AUFTRAG.WND: a directory of 500 little-endian 32-bit offsets (0 = no
// window), then per window a header of seven 16-bit words (top, left,
// bottom, right, last row index, last column index, 0) and its rows.
#include <algorithm>
#include <fstream>

#include "formc.h"
#include "screen_source.h"

namespace formc {

namespace {

constexpr int DIRECTORY_ENTRIES = 500;

void put16(std::vector<char>& b, int v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char(v >> 8 & 0xFF));
}

void put32_at(std::vector<char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
}

}  // namespace

void build_windows(const fs::path& forms, const fs::path& out, Diagnostics& diag) {
  size_t errors = diag.errors.size();
  std::vector<FormSource> windows = parse_windows(forms, diag);
  if (diag.errors.size() != errors) return;
  std::sort(windows.begin(), windows.end(), [](const FormSource& a, const FormSource& b) { return a.number < b.number; });
  std::vector<char> file(DIRECTORY_ENTRIES * 4, 0);
  for (const auto& w : windows) {
    const FormPage& p = w.pages[0];
    put32_at(file, size_t(w.number) * 4, uint32_t(file.size()));
    for (int v : {w.at_row, w.at_col, w.at_row + p.rows - 1, w.at_col + p.cols - 1, p.rows - 1, p.cols - 1, 0})
      put16(file, v);
    file.insert(file.end(), p.cells.begin(), p.cells.end());
  }
  std::ofstream f(out / "AUFTRAG.WND", std::ios::binary | std::ios::trunc);
  f.write(file.data(), std::streamsize(file.size()));
  if (!f) diag.error(out / "AUFTRAG.WND", 0, "cannot be written");
}

}  // namespace formc
