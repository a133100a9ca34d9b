// Screen pages and the row and cell save stacks.
#include "screen_fixture.h"

using namespace ui;
using platform::screen_attr;
using platform::screen_char;

using Pages = ScreenTest;

// Visible and output page are separate settings: text goes to the output page, while text_at reads
// what is on display. That is why "front" stays readable after "back" has been written to page 1.
TEST_F(Pages, OutputToAHiddenPageShowsWhenItBecomesVisible) {
  set_cursor(0, 0);
  write_text("front");
  select_output_page(1);
  set_cursor(0, 0);
  write_text("back");
  EXPECT_EQ(text_at(0, 0, 5), "front");
  show_page(1);
  EXPECT_EQ(visible_page(), 1);
  EXPECT_EQ(output_page(), 1);
  EXPECT_EQ(text_at(0, 0, 5), "back ");
  show_page(0);
  EXPECT_EQ(text_at(0, 0, 5), "front");
  EXPECT_EQ(page_memory(1)[0], 'b');
  EXPECT_EQ(page_memory(0), platform::display().vram);
}

TEST_F(Pages, OnlyFourPagesExist) {
  select_output_page(2);
  // Output starts from page 2 rather than 0, so a bad number that fell back to page 0 would show.
  // 4 is the first number past the last page.
  for (int p : {4, 7, 8, -1}) {
    select_output_page(p);
    EXPECT_EQ(output_page(), 2) << p;
    show_page(p);
    EXPECT_EQ(visible_page(), 0) << p;
  }
  EXPECT_EQ(page_memory(4), nullptr);
}

TEST_F(Pages, ClearingAHiddenPageFillsAllOfIt) {
  // The window is open on page 0. If its limits also held for page 3, cells outside the interior
  // would keep their old attribute.
  ASSERT_EQ(open_window(5, 5, 10, 20, 0, 7, 1, false, 0), 0);
  select_output_page(3);
  set_colours(1, 2);
  clear_window();
  // Attributes sit in the odd bytes: background 2 in the high half and foreground 1 in the low
  // half make 0x21.
  for (int i = 0; i < platform::PAGE_BYTES; i += 2) ASSERT_EQ(page_memory(3)[i + 1], 0x21) << i;
  select_output_page(0);
  close_window();
}

TEST_F(Pages, SavedPageComesBackOnce) {
  set_cursor(2, 2);
  write_text("keep");
  save_page(0);
  set_cursor(2, 2);
  write_text("lost");
  restore_page(0);
  EXPECT_EQ(text_at(2, 2, 4), "keep");
  set_cursor(2, 2);
  write_text("next");
  restore_page(0);  // released on the first restore
  EXPECT_EQ(text_at(2, 2, 4), "next");
}

TEST_F(Pages, RowStackOverwritesItsTopSlotWhenFull) {
  for (int r = 0; r < 5; ++r) {
    set_cursor(r, 0);
    print_at_cursor("row%d", r);
  }
  for (int r = 0; r < 5; ++r) {
    set_cursor(r, 3);
    save_row();
  }
  for (int r = 0; r < 5; ++r) {
    set_cursor(r, 0);
    write_text("----");
  }
  set_cursor(20, 0);  // rows go back to where they came from, not to the cursor
  // Four slots hold rows 0, 1, 2 and 4, so the last two of the six restores find the stack empty
  // and must change nothing.
  for (int i = 0; i < 6; ++i) restore_row();
  EXPECT_EQ(text_at(0, 0, 4), "row0");
  EXPECT_EQ(text_at(1, 0, 4), "row1");
  EXPECT_EQ(text_at(2, 0, 4), "row2");
  EXPECT_EQ(text_at(3, 0, 4), "----") << "row 3 was overwritten by row 4 in the top slot";
  EXPECT_EQ(text_at(4, 0, 4), "row4");
  EXPECT_EQ(text_at(20, 0, 4), "    ");
}

TEST_F(Pages, CellStackPutsCellsBackAtTheCursor) {
  set_colours(4, 1);
  set_cursor(1, 1);
  write_char('a');
  // write_char moved the cursor on to column 2; it has to go back for save_cell to pick up the
  // 'a'.
  set_cursor(1, 1);
  save_cell();
  set_cursor(9, 9);
  restore_cell();
  EXPECT_EQ(screen_char(9, 9), 'a');
  EXPECT_EQ(screen_attr(9, 9), 0x14);
  set_cursor(0, 0);
  restore_cell();  // empty: nothing happens
  EXPECT_EQ(screen_char(0, 0), ' ');
  set_cursor(0, 75);
  write_text("12345");  // cursor past the last column
  save_cell();
  restore_cell();
  EXPECT_EQ(screen_char(0, 79), '5');
}
