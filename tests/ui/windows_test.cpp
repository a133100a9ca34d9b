// The window stack: limits of eight, what a window covers coming back,
// frames, shadows, titles and the temporary switch to the full screen.
#include "screen_fixture.h"

#include "platform/cp437.h"

using namespace ui;
using platform::screen_attr;
using platform::screen_char;

using Windows = ScreenTest;

TEST_F(Windows, NinthWindowIsRefusedAndTheEightStayIntact) {
  fill_pattern();
  auto original = display_copy();
  // The windows step down and right and overlap, so each one covers parts of those below it. The
  // last starts at row 7, column 14, which puts its interior at 8 and 15, as checked after the
  // refusal.
  for (int i = 0; i < MAX_WINDOWS; ++i) ASSERT_EQ(open_window(i, i * 2, i + 5, i * 2 + 20, 0, 7, 1, false, SHADOW_ON), 0);
  set_colours(2, 5);
  set_cursor(1, 1);
  auto with_eight = display_copy();
  // The refusal has to come before anything is saved, drawn or switched: depth, display, colours
  // and limits must still be those of the eighth window.
  EXPECT_EQ(open_window(0, 0, 24, 79, 15, 4, 2, false, SHADOW_ON), -1);
  EXPECT_EQ(window_depth(), MAX_WINDOWS);
  EXPECT_EQ(display_copy(), with_eight) << "the refused window drew something";
  EXPECT_EQ(current_attribute(), 0x52);
  EXPECT_EQ(window_top(), 8);
  EXPECT_EQ(window_left(), 15);
  // Windows close from the top of the stack down. Each puts back the cells it covered, so the
  // pattern returns complete only if this order and the saved areas, shadows included, are right.
  for (int i = 0; i < MAX_WINDOWS; ++i) EXPECT_EQ(close_window(), 0);
  EXPECT_EQ(close_window(), -1);
  EXPECT_EQ(display_copy(), original);
}

TEST_F(Windows, ClosingAShadowedWindowRestoresTheShadowCells) {
  fill_pattern();
  auto original = display_copy();
  ASSERT_EQ(open_window(5, 10, 10, 40, 0, 7, 2, false, SHADOW_ON), 0);
  // Shadow: attributes only, right column from one row below the top to
  // one below the bottom, bottom row from one right of the left edge.
  for (int r = 6; r <= 11; ++r) {
    EXPECT_EQ(screen_attr(r, 41), 0x08) << r;
    EXPECT_EQ(screen_char(r, 41), original[(r * 80 + 41) * 2]);
  }
  // The shadow is offset by one cell both ways, so the cell right of the top row and the one below
  // the left edge keep their own attributes.
  EXPECT_EQ(screen_attr(5, 41), original[(5 * 80 + 41) * 2 + 1]);
  for (int c = 11; c <= 40; ++c) EXPECT_EQ(screen_attr(11, c), 0x08) << c;
  EXPECT_EQ(screen_attr(11, 10), original[(11 * 80 + 10) * 2 + 1]);
  close_window();
  EXPECT_EQ(display_copy(), original);
}

TEST_F(Windows, ShadowAtTheScreenEdgesStaysOnTheScreen) {
  fill_pattern();
  auto original = display_copy();
  // This window ends in the last row and column, which leaves no room on the screen for its
  // shadow. The next one covers the whole screen and also explodes.
  ASSERT_EQ(open_window(20, 60, 24, 79, 0, 7, 1, false, SHADOW_ON), 0);
  ASSERT_EQ(open_window(0, 0, 24, 79, 0, 7, 1, true, SHADOW_ON), 0);
  close_window();
  close_window();
  EXPECT_EQ(display_copy(), original);
}

TEST_F(Windows, FrameStyles) {
  // The four corners come first, then the middle of each side, in the order of the checks below.
  struct Case {
    int style;
    uint8_t tl, tr, bl, br, left, top, right, bottom;
  } cases[] = {
      {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4, 0xB3, 0xC4}, {2, 0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD, 0xBA, 0xCD},
      {3, 0xC9, 0xB8, 0xD3, 0xD9, 0xBA, 0xCD, 0xB3, 0xC4}, {4, 0xDC, 0xDC, 0xDF, 0xDF, 0xDD, 0xDC, 0xDE, 0xDF},
      {5, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}, {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
      {9, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},  // unknown styles draw no frame
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.style);
    ASSERT_EQ(open_window(3, 4, 9, 30, 1, 3, k.style, false, 0), 0);
    EXPECT_EQ(screen_char(3, 4), k.tl);
    EXPECT_EQ(screen_char(3, 30), k.tr);
    EXPECT_EQ(screen_char(9, 4), k.bl);
    EXPECT_EQ(screen_char(9, 30), k.br);
    EXPECT_EQ(screen_char(6, 4), k.left);
    EXPECT_EQ(screen_char(3, 17), k.top);
    EXPECT_EQ(screen_char(6, 30), k.right);
    EXPECT_EQ(screen_char(9, 17), k.bottom);
    EXPECT_EQ(screen_attr(3, 4), 0x31) << "frame characters keep the attribute of the clear";
    EXPECT_EQ(screen_attr(6, 17), 0x31);
    // A frame takes one cell per side, so for styles 1 to 5 the interior begins at row 4 and ends
    // at column 29. Without a frame the window's own limits, row 3 and column 30, remain.
    int inset = k.style >= 1 && k.style <= 5 ? 1 : 0;
    EXPECT_EQ(window_top(), 3 + inset);
    EXPECT_EQ(last_col(), 30 - inset);
    close_window();
  }
}

TEST_F(Windows, ExplodingEndsLikeDrawingAtOnce) {
  ASSERT_EQ(open_window(4, 5, 15, 60, 0, 7, 3, false, SHADOW_ON), 0);
  auto at_once = display_copy();
  close_window();
  // The same window as before, now exploding. The comparison covers the whole page, so leftovers
  // of the intermediate steps would show anywhere.
  ASSERT_EQ(open_window(4, 5, 15, 60, 0, 7, 3, true, SHADOW_ON), 0);
  EXPECT_EQ(display_copy(), at_once);
  close_window();
}

TEST_F(Windows, AttributeAndLimitsFollowTheStack) {
  set_colours(7, 1);
  ASSERT_EQ(open_window(2, 2, 10, 40, 0, 3, 1, false, 0), 0);
  // The colours given to open_window, 0x30, serve to clear the window. Later writes still use the
  // 0x17 that was set before.
  EXPECT_EQ(current_attribute(), 0x17) << "open_window keeps the caller's colours";
  EXPECT_EQ(screen_attr(5, 5), 0x30) << "the window is cleared in its own colours";
  set_colours(14, 4);
  ASSERT_EQ(open_window(4, 4, 8, 20, 0, 7, 0, false, 0), 0);
  EXPECT_EQ(last_col(), 20);
  // This change belongs to the inner window and is dropped when it closes: back comes 0x4E, in
  // force when that window was opened, and after the outer one 0x17.
  set_colours(1, 1);
  close_window();
  EXPECT_EQ(current_attribute(), 0x4E);
  EXPECT_EQ(last_col(), 39);
  close_window();
  EXPECT_EQ(current_attribute(), 0x17);
  EXPECT_EQ(last_row(), 24);
  EXPECT_EQ(last_col(), 79);
}

TEST_F(Windows, NoWindowOnAHiddenPage) {
  select_output_page(1);
  // The refusal leaves the depth at 0, and the same call succeeds once output goes to the visible
  // page again.
  EXPECT_EQ(open_window(2, 2, 10, 40, 0, 7, 1, false, 0), -1);
  EXPECT_EQ(window_depth(), 0);
  select_output_page(0);
  EXPECT_EQ(open_window(2, 2, 10, 40, 0, 7, 1, false, 0), 0);
  close_window();
}

TEST_F(Windows, WindowReachingPastTheScreenIsCut) {
  fill_pattern();
  auto original = display_copy();
  // The window is cut to row 24 and column 79 and its frame is drawn on the cut edges, so the
  // interior ends at 23 and 78.
  ASSERT_EQ(open_window(20, 70, 30, 90, 0, 7, 1, false, SHADOW_ON), 0);
  EXPECT_EQ(screen_char(24, 79), 0xD9);
  EXPECT_EQ(last_row(), 23);
  EXPECT_EQ(last_col(), 78);
  close_window();
  EXPECT_EQ(display_copy(), original);
  // A bottom row above the top row is refused, not swapped.
  EXPECT_EQ(open_window(10, 10, 5, 20, 0, 7, 1, false, 0), -1);
}

TEST_F(Windows, TitleIsCentredInTheTopFrameAndCut) {
  ASSERT_EQ(open_window(2, 10, 8, 21, 0, 7, 1, false, 0), 0);  // 10 cells between the corners
  // Five letters in ten cells leave five over: two go to the left and three to the right, so the
  // title starts at column 13. The frame characters beside it stay.
  write_window_title("Kunde", 15, 4);
  EXPECT_EQ(text_at(2, 10, 12), "\xDA\xC4\xC4Kunde\xC4\xC4\xC4\xBF");
  EXPECT_EQ(screen_attr(2, 13), 0x4F);
  // The title has 16 characters and is cut to the ten cells between the corners, which are not
  // overwritten.
  write_window_title("Kundenstammdaten", 0, 3);
  EXPECT_EQ(text_at(2, 10, 12), "\xDA" "Kundenstam" "\xBF");
  ASSERT_EQ(open_window(12, 10, 14, 19, 0, 7, 0, false, 0), 0);  // no frame: first row, 10 cells
  write_window_title("ab", 0, 7);
  EXPECT_EQ(text_at(12, 10, 10), "    ab    ");
  close_window();
  close_window();
}

TEST_F(Windows, FullScreenForAMomentAndBack) {
  ASSERT_EQ(open_window(5, 5, 10, 30, 0, 7, 1, false, 0), 0);
  set_colours(1, 3);
  // The whole screen becomes the output area in attribute 0x07 while the window stays open.
  // leave_full_screen brings back the window's limits and the 0x31 set before.
  enter_full_screen();
  EXPECT_EQ(last_col(), 79);
  EXPECT_EQ(current_attribute(), 0x07);
  set_cursor(0, 70);
  write_text("12:00:00");
  EXPECT_EQ(text_at(0, 70, 8), "12:00:00");
  leave_full_screen();
  EXPECT_EQ(last_col(), 29);
  EXPECT_EQ(current_attribute(), 0x31);
  close_window();
}
