/*
 * Checks how a terminal's colour and pair counts become a plan, how a plan numbers its foreground
 * and background combinations, and how a PC attribute byte turns into a pair with bold or reverse.
 * Only the first test goes through plan_colours; the others build their plans by hand or need
 * none.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/colour_plan.h"

namespace platform {
namespace {

TEST(ColourPlan, ChosenByWhatTheTerminalHas) {
  struct Case {
    bool has;
    int colours, pairs, plan;
    bool pair_0;
  };
  // 16 x 16 needs 256 pairs. With 257 the numbering can start at 1 and leave pair 0 alone; with
  // exactly 256, grey on black has to be pair 0.
  const Case cases[] = {
      {true, 256, 65536, 16, false}, {true, 16, 257, 16, false}, {true, 16, 256, 16, true},
      {true, 16, 64, 8, true},  // too few pairs for 16 x 16
      {true, 8, 64, 8, true},   // Linux console
      {true, 8, 32, 0, false},  {false, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    ColourPlan p = plan_colours(c.has, c.colours, c.pairs);
    EXPECT_EQ(p.colours, c.plan) << c.colours << " colours, " << c.pairs << " pairs";
    EXPECT_EQ(p.grey_on_black_is_pair_0, c.pair_0) << c.colours << " colours, " << c.pairs << " pairs";
  }
}

// Every combination gets its own pair within the terminal's pair count.
TEST(ColourPlan, PairsAreDistinctAndFit) {
  for (int n : {8, 16})
    for (bool pair_0 : {false, true}) {
      ColourPlan plan{n, pair_0};
      std::set<int> seen;
      for (int bg = 0; bg < n; ++bg)
        for (int fg = 0; fg < n; ++fg) {
          int p = pair_number(plan, fg, bg);
          // For n = 8 the range is 0 to 63 with pair 0 in use, otherwise 1 to 64.
          EXPECT_GE(p, pair_0 ? 0 : 1);
          EXPECT_LT(p, pair_0 ? n * n : n * n + 1);
          EXPECT_TRUE(seen.insert(p).second) << fg << "/" << bg;
        }
      EXPECT_EQ(pair_number(plan, 7, 0) == 0, pair_0);
    }
}

TEST(ColourPlan, PcColoursToTerminalColours) {
  // PC: 1 blue, 3 cyan, 4 red, 6 brown; ANSI: 4 blue, 6 cyan, 1 red, 3 yellow.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_colour(pc), expected[pc]) << pc;
}

TEST(ColourPlan, EightColourTerminalsKeepBrightness) {
  ColourPlan eight{8};
  // 0x1E is background 1 and foreground 14; with eight colours 14 becomes 6 plus bold.
  CellStyle yellow_on_blue = cell_style(eight, 0x1E);
  EXPECT_EQ(yellow_on_blue.pair, pair_number(eight, 6, 1));
  EXPECT_TRUE(yellow_on_blue.bold);
  CellStyle on_light_red = cell_style(eight, 0xC0);  // bright background: its dark twin
  EXPECT_EQ(on_light_red.pair, pair_number(eight, 0, 4));
  EXPECT_FALSE(on_light_red.bold);

  ColourPlan sixteen{16};
  EXPECT_EQ(cell_style(sixteen, 0xC0).pair, pair_number(sixteen, 0, 12));
  EXPECT_FALSE(cell_style(sixteen, 0x1E).bold);

  // Without colours, reverse alone tells 0x70 from 0x07.
  ColourPlan mono{};
  EXPECT_TRUE(cell_style(mono, 0x70).reverse);
  EXPECT_FALSE(cell_style(mono, 0x07).reverse);
  EXPECT_TRUE(cell_style(mono, 0x0F).bold);
}

}  // namespace
}  // namespace platform
