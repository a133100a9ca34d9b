#pragma once
// How the 16 PC colours of an attribute byte are shown on a terminal with
// 16, 8 or no colours. Pure, so it can be checked without a terminal.
#include <cstdint>

namespace platform {

struct ColourPlan {
  int colours = 0;  // 16, 8, or 0 for a terminal without usable colours
  // Every combination has a pair of its own (1 .. colours * colours), so
  // pair 0 stays the terminal's default colours and resetting to it is
  // cheap. With one pair too few, grey on black takes pair 0 instead.
  bool grey_on_black_is_pair_0 = false;
};

ColourPlan plan_colours(bool has_colours, int colours, int pairs);

struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
};
CellStyle cell_style(const ColourPlan& plan, uint8_t attribute);

// The terminal colour number of PC colour 0..plan.colours-1 (the PC orders
// blue, green, cyan, red; ANSI red, green, yellow, blue).
int terminal_colour(int pc);
// The pair for foreground fg and background bg, both below plan.colours.
int pair_number(const ColourPlan& plan, int fg, int bg);

}  // namespace platform
