// Output clipping, cursor limits, colours through the colour table, and
// the operations that must leave characters or attributes alone.
#include "screen_fixture.h"

#include "platform/cp437.h"

using namespace ui;
using platform::screen_attr;
using platform::screen_char;

using ScreenOutput = ScreenTest;

TEST_F(ScreenOutput, OutputStopsAtTheLastColumnAndNeverWraps) {
  // Five cells are left from column 75. The cursor then rests at 80, one past the last column, and
  // from there a further write changes neither the screen nor the cursor.
  set_cursor(3, 75);
  write_text("0123456789");
  EXPECT_EQ(text_at(3, 75, 5), "01234");
  EXPECT_EQ(cursor_col(), 80);
  write_char('X');
  EXPECT_EQ(screen_char(3, 79), '4');
  EXPECT_EQ(cursor_col(), 80);
  EXPECT_EQ(text_at(4, 0, 5), "     ") << "output wrapped to the next row";

  set_cursor(5, 70);
  // The formatted text is "ab    |   7|1.50", 16 characters. Ten cells are left from column 70, so
  // the cut falls inside the padding before the 7.
  print_at_cursor("%-6s|%*d|%.2f", "ab", 4, 7, 1.5);
  EXPECT_EQ(text_at(5, 70, 10), "ab    |   ");
  set_cursor(6, 0);
  write_text_n("abcdef", 3);
  EXPECT_EQ(text_at(6, 0, 4), "abc ");
}

TEST_F(ScreenOutput, CursorIsLimitedToTheWindow) {
  set_cursor(30, 100);
  EXPECT_EQ(cursor_row(), 24);
  EXPECT_EQ(cursor_col(), 79);
  EXPECT_EQ(platform::display().cursor_row, 24);
  EXPECT_EQ(platform::display().cursor_col, 79);

  // The frame takes one cell on each side, which leaves rows 6 to 9 and columns 11 to 39.
  // set_cursor, cursor_row and cursor_col count from that interior, whereas last_row, last_col and
  // the display cursor are screen positions.
  ASSERT_EQ(open_window(5, 10, 10, 40, 0, 7, 1, false, 0), 0);
  set_cursor(0, 0);
  EXPECT_EQ(platform::display().cursor_row, 6);
  EXPECT_EQ(platform::display().cursor_col, 11);
  EXPECT_EQ(last_col(), 39);
  EXPECT_EQ(last_row(), 9);
  // 29 of the 40 characters fit between columns 11 and 39; column 40 belongs to the frame.
  write_text(std::string(40, 'x').c_str());
  EXPECT_EQ(screen_char(6, 39), 'x');
  EXPECT_EQ(screen_char(6, 40), 0xB3) << "the frame was overwritten";
  // The limits are 9 - 6 = 3 and 39 - 11 = 28, counted from the interior corner.
  set_cursor(99, 99);
  EXPECT_EQ(cursor_row(), 3);
  EXPECT_EQ(cursor_col(), 28);
}

TEST_F(ScreenOutput, PrintAtCursorHandlesTextLongerThanAnyRow) {
  std::string long_text(1000, 'y');
  set_cursor(0, 0);
  print_at_cursor("%s%d", long_text.c_str(), 5);
  EXPECT_EQ(screen_char(0, 79), 'y');
  EXPECT_EQ(screen_char(1, 0), ' ');
}

TEST_F(ScreenOutput, ColourTableAppliesToWritesButNotToScrolledInLines) {
  ScreenState& s = screen_state();
  // The table is indexed by the logical attribute: foreground 0 on background 7 is 0x70, which
  // reaches the screen as 0x1F.
  s.colour_table[0x70] = 0x1F;
  set_colours(0, 7);
  set_cursor(0, 0);
  write_char('a');
  repeat_char('b', 3);
  EXPECT_EQ(screen_attr(0, 0), 0x1F);
  EXPECT_EQ(screen_attr(0, 1), 0x1F);
  EXPECT_EQ(cursor_col(), 1) << "repeat_char moved the cursor";
  EXPECT_EQ(current_attribute(), 0x70) << "the current attribute is logical";

  set_cursor(2, 0);
  paint_attributes(0, 7, 4);
  EXPECT_EQ(screen_attr(2, 3), 0x1F);
  EXPECT_EQ(screen_char(2, 3), ' ');

  scroll_window_up(10, 12, 1);
  EXPECT_EQ(screen_attr(12, 0), 0x70) << "new lines take the untranslated attribute";
  clear_window();
  EXPECT_EQ(screen_attr(24, 79), 0x1F);
}

TEST_F(ScreenOutput, CharacterOnlyAndAttributeOnlyOperations) {
  fill_pattern();
  auto before = display_copy();
  set_cursor(4, 70);
  clear_to_end_of_line();
  // A cell takes two bytes, character then attribute. Cell (4, 70) is number 390, so its attribute
  // is byte 781 of the copy.
  for (int c = 70; c < 80; ++c) {
    EXPECT_EQ(screen_char(4, c), ' ');
    EXPECT_EQ(screen_attr(4, c), before[(4 * 80 + c) * 2 + 1]);
  }
  EXPECT_EQ(screen_char(5, 0), before[(5 * 80) * 2]);
  set_cursor(6, 78);
  // Ten cells are asked for, but just columns 78 and 79 are left in the row.
  paint_attributes(15, 4, 10);
  EXPECT_EQ(screen_attr(6, 79), 0x4F);
  EXPECT_EQ(screen_attr(7, 0), before[(7 * 80) * 2 + 1]) << "painting ran past the last column";
  EXPECT_EQ(screen_char(6, 79), before[(6 * 80 + 79) * 2]);
}

TEST_F(ScreenOutput, ScrollingMovesOnlyTheInteriorRows) {
  ASSERT_EQ(open_window(2, 2, 8, 20, 0, 7, 1, false, 0), 0);
  for (int r = 0; r < 5; ++r) {
    set_cursor(r, 0);
    print_at_cursor("row%d", r);
  }
  set_colours(1, 2);
  // Interior rows 0 to 4 are screen rows 3 to 7. Scrolling rows 1 to 3 up by one loses "row1",
  // moves "row2" and "row3" up and blanks screen row 6; "row0" and "row4" lie outside the range.
  scroll_window_up(1, 3, 1);
  EXPECT_EQ(text_at(3, 3, 4), "row0");
  EXPECT_EQ(text_at(4, 3, 4), "row2");
  EXPECT_EQ(text_at(5, 3, 4), "row3");
  EXPECT_EQ(text_at(6, 3, 4), "    ");
  EXPECT_EQ(screen_attr(6, 3), 0x21);
  EXPECT_EQ(text_at(7, 3, 4), "row4");
  EXPECT_EQ(screen_char(6, 2), 0xB3) << "the frame scrolled";
  // The end row 99 is limited to interior row 4. "row0" moves from screen row 3 to 5, and the
  // bottom frame in row 8 stays.
  scroll_window_down(0, 99, 2);
  EXPECT_EQ(text_at(5, 3, 4), "row0");
  EXPECT_EQ(screen_char(8, 3), 0xC4) << "scrolling went past the last row";
  close_window();
}

TEST_F(ScreenOutput, ColoursAndCursorSaveSlots) {
  set_colours(3, 1);
  save_attribute();
  set_foreground(14);
  EXPECT_EQ(current_attribute(), 0x1E);
  set_background(4);
  EXPECT_EQ(current_attribute(), 0x4E);
  restore_attribute();
  EXPECT_EQ(current_attribute(), 0x13);

  set_cursor(7, 8);
  save_cursor_position();
  set_cursor(1, 1);
  restore_cursor_position();
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(cursor_col(), 8);
  EXPECT_EQ(platform::display().cursor_row, 7);

  // Sizes above 8 are cut to 8, while 0 is taken as it is.
  set_cursor_size(12);
  EXPECT_EQ(platform::display().cursor_size, 8);
  set_cursor_size(0);
  EXPECT_EQ(platform::display().cursor_size, 0);
}
