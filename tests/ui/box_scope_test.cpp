// The scope around a box: cursor, colours and the covered screen come back
// at its end, for boxes inside boxes too, on every way out, and a box
// whose window could not be opened changes nothing it cannot undo.
#include "screen_fixture.h"

#include "platform/display.h"
#include "ui/box_scope.h"

using namespace ui;

namespace {

using BoxScopeTest = ScreenTest;

struct Where {
  int row, col;
  uint8_t attribute;
  bool operator==(const Where&) const = default;
};
Where where() { return {screen_state().cursor_row, screen_state().cursor_col, current_attribute()}; }

TEST_F(BoxScopeTest, NestedBoxesEachGiveBackWhatTheyFound) {
  fill_pattern();
  set_colours(14, 1);
  set_cursor(7, 33);
  auto screen = display_copy();
  Where outside = where();
  {
    BoxScope outer;
    ASSERT_TRUE(outer.open(3, 10, 12, 60, 0, 7, 1, false, SHADOW_ON));
    set_colours(0, 7);
    set_cursor(2, 4);
    write_text("aussen");
    auto in_outer = display_copy();
    Where inside = where();
    {
      BoxScope inner;
      ASSERT_TRUE(inner.open(5, 20, 9, 50, 15, 4, 2, false, SHADOW_ON));
      set_colours(15, 4);
      set_cursor(1, 1);
      write_text("innen");
      {
        // A box that only changes colours and cursor, no window.
        BoxScope plain;
        set_colours(3, 5);
        set_cursor(0, 0);
      }
      EXPECT_EQ(current_attribute(), 0x4F);
      // The old single saved value: a nested box that uses it takes it over,
      // which the scopes around it must not notice.
      save_cursor_position();
      save_attribute();
      set_colours(1, 2);
      restore_attribute();
      restore_cursor_position();
    }
    EXPECT_EQ(display_copy(), in_outer) << "the inner box's covered screen";
    EXPECT_EQ(where(), inside);
    EXPECT_EQ(window_depth(), 1);
  }
  EXPECT_EQ(window_depth(), 0);
  EXPECT_EQ(display_copy(), screen);
  EXPECT_EQ(where(), outside);
}

int early_return(bool leave_early) {
  BoxScope box;
  if (!box.open(0, 0, 5, 30, 0, 7, 1, false, SHADOW_ON)) return -1;
  set_colours(15, 2);
  set_cursor(1, 1);
  write_text("x");
  if (leave_early) return 1;
  write_text("y");
  return 0;
}

TEST_F(BoxScopeTest, EveryWayOutRestores) {
  fill_pattern();
  set_colours(2, 0);
  set_cursor(20, 70);
  auto screen = display_copy();
  Where before = where();
  for (bool early : {true, false}) {
    early_return(early);
    EXPECT_EQ(display_copy(), screen) << early;
    EXPECT_EQ(where(), before) << early;
    EXPECT_EQ(window_depth(), 0) << early;
  }
}

TEST_F(BoxScopeTest, RefusedWindowAndAdoptedWindow) {
  fill_pattern();
  for (int i = 0; i < MAX_WINDOWS; ++i) ASSERT_EQ(open_window(i, i, i + 4, i + 20, 0, 7, 1, false, 0), 0);
  set_colours(6, 1);
  set_cursor(1, 2);
  auto full = display_copy();
  Where before = where();
  {
    BoxScope box;
    EXPECT_FALSE(box.open(0, 0, 24, 79, 15, 4, 2, false, SHADOW_ON));
    set_colours(9, 9);
  }
  EXPECT_EQ(window_depth(), MAX_WINDOWS) << "a window the scope did not open stays open";
  EXPECT_EQ(display_copy(), full);
  EXPECT_EQ(where(), before);
  for (int i = 0; i < MAX_WINDOWS; ++i) close_window();

  // A window opened by a helper and handed to the scope is closed by it.
  auto screen = display_copy();
  {
    BoxScope box;
    ASSERT_EQ(open_window(2, 2, 8, 40, 0, 7, 1, false, SHADOW_ON), 0);
    box.adopt_window();
  }
  EXPECT_EQ(window_depth(), 0);
  EXPECT_EQ(display_copy(), screen);
}

}  // namespace
