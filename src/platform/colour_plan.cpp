/*
 * Picks a colour plan from what the terminal offers, then turns a PC attribute byte into a pair
 * number plus bold or reverse under that plan.
 */
#include "platform/colour_plan.h"

#include <initializer_list>

namespace platform {

ColourPlan plan_colours(bool has_colours, int colours, int pairs) {
  if (!has_colours) return {};
  for (int n : {16, 8})
    if (colours >= n && pairs >= n * n) return {n, pairs == n * n};
  return {};
}

int terminal_colour(int pc) {
  // Swaps bits 0 and 2, since PC blue is 1 and ANSI blue 4; bit 3, the brightness, stays.
  int low = (pc & 2) | (pc & 1) << 2 | (pc & 4) >> 2;
  return (pc & 8) | low;
}

int pair_number(const ColourPlan& plan, int fg, int bg) {
  constexpr int DEFAULT = 7;  // grey on black
  int index = bg * plan.colours + fg;
  if (!plan.grey_on_black_is_pair_0) return index + 1;
  if (index == DEFAULT) return 0;
  // Indexes 0 to 6 move up by one into the gap that 7 leaves: 6 becomes 7, 8 stays 8.
  return index < DEFAULT ? index + 1 : index;
}

CellStyle cell_style(const ColourPlan& plan, uint8_t attribute) {
  int fg = attribute & 15, bg = attribute >> 4;
  CellStyle st;
  if (plan.colours == 16) {
    st.pair = pair_number(plan, fg, bg);
  } else if (plan.colours == 8) {
    // Bright foregrounds as bold; bright backgrounds become their dark twin.
    st.pair = pair_number(plan, fg & 7, bg & 7);
    st.bold = fg >= 8;
  } else {
    st.bold = fg >= 8;
    st.reverse = bg != 0;
  }
  return st;
}

}  // namespace platform
