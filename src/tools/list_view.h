#pragma once
// A list of records shown one per window row over a prefix scan, with a
// highlighted entry that moves with the scan and rows that scroll when the
// highlight would leave the list. Used by the calendar, the open items,
// the customer choice and the order and invoice searches.
#include <cstdint>
#include <functional>

#include "tools/prefix_scan.h"

namespace tools {

struct ListView {
  int first_row = 0, rows = 1;     // window rows of the list
  int column = 0, width = 1;       // cells of a row that the highlight covers
  int fg = 0, bg = 7;              // normal colours of a row
  int highlight_fg = 7, highlight_bg = 0;
  // Writes the entry in `record` at window row `row` (blank it first).
  std::function<void(int row, const uint8_t* record)> draw;
  int shown = 0;      // rows filled
  int highlight = 0;  // 0-based row of the highlighted entry
};

// Blanks the list rows, fills them from the first matching record and
// puts the scan back on it, highlighted. 0, or the error of the first read
// (then nothing is shown and `record` is unchanged).
int list_fill(ListView& v, PrefixScan& s, uint8_t* record);

// One step down (dir > 0) or up; the highlight follows, the rows scroll at
// the edges. 0, or the error at an end (nothing moved; the entry shown is
// in `record` again).
int list_move(ListView& v, PrefixScan& s, uint8_t* record, int dir);

// Up to `n` steps; stops at an end. Returns the error of the step that
// stopped it, 0 when all n were made.
int list_page(ListView& v, PrefixScan& s, uint8_t* record, int dir, int n);

// Steps until an end, or until ESC is pressed meanwhile (other keys
// pressed meanwhile are dropped). Returns the error at the end, 0 when ESC
// stopped the run.
int list_run(ListView& v, PrefixScan& s, uint8_t* record, int dir);

void list_paint_highlight(const ListView& v, bool on);

}  // namespace tools
