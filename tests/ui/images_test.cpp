// Stored screens, window images and the colour table, read from files in
// a scratch company directory; damaged files must give -1 and leave the
// display and every buffer alone.
#include "screen_fixture.h"

#include <filesystem>

#include "../support/test_env.h"

using namespace ui;
using platform::screen_attr;
using platform::screen_char;

namespace {

// A slot takes 4096 bytes but its cells fill just the first 4000, so screen n begins at n * 4096
// and the last 96 bytes stay zero.
constexpr int SLOT = 4096;

// A screen slot whose cells all carry `ch` and `attr`.
std::string screen_slot(char ch, uint8_t attr) {
  std::string s(SLOT, '\0');
  // 2000 cells are 25 rows of 80 columns, each stored as the character byte followed by its
  // attribute byte.
  for (int i = 0; i < 2000; ++i) {
    s[2 * i] = ch;
    s[2 * i + 1] = char(attr);
  }
  return s;
}

// Low byte first. A negative value keeps its two's complement form, so -1 becomes FF FF and a
// header can carry a negative position.
void put16(std::string& b, int v) {
  b += char(v & 0xFF);
  b += char(v >> 8 & 0xFF);
}

// Overwrites four bytes in place, low byte first, so `b` must already reach at + 4. The unsigned
// cast gives negative offsets defined bits: -20 is stored as EC FF FF FF.
void put32(std::string& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(uint32_t(v) >> (8 * i) & 0xFF);
}

// One window record: header words and rows of `ch` in `attr`.
std::string window_record(std::initializer_list<int> header, int rows, int cols, char ch, uint8_t attr) {
  std::string b;
  // The tests pass seven words: top, left, bottom, right, then the row and column differences and
  // a zero. `rows` and `cols` are given separately so that a record can contradict its own header.
  for (int v : header) put16(b, v);
  for (int i = 0; i < rows * cols; ++i) {
    b += ch;
    b += char(attr);
  }
  return b;
}

// AUFTRAG.WND with the given records as windows 1, 2, ...
std::string window_file(const std::vector<std::string>& records) {
  // The first 2000 bytes are the directory, with the 4-byte offset of window n at n * 4. Entries
  // that are not filled in keep offset 0.
  std::string b(2000, '\0');
  for (size_t i = 0; i < records.size(); ++i) {
    // Taken before the record is appended, so the offset is that of its first byte; window 1
    // begins at 2000.
    put32(b, (i + 1) * 4, int32_t(b.size()));
    b += records[i];
  }
  return b;
}

class Images : public ScreenTest {
 protected:
  // The missing-file checks rely on this directory starting without AUFTRAG.MAS and AUFTRAG.WND.
  testenv::CompanyDir dir{false};
};

}  // namespace

TEST_F(Images, ShowScreenCopiesTheStoredCellsAsTheyAre) {
  // Three different slots, so that a wrong file offset shows up as 'a' or 'c' instead of 'b'.
  dir.write_file("AUFTRAG.MAS", screen_slot('a', 0x11) + screen_slot('b', 0x70) + screen_slot('c', 0x22));
  // Makes a translation visible: if the stored 0x70 went through the table it would arrive as
  // 0x1F.
  screen_state().colour_table[0x70] = 0x1F;
  set_colours(3, 5);
  ASSERT_EQ(show_screen(1, 1), 0);
  EXPECT_EQ(screen_char(0, 0), 'b');
  EXPECT_EQ(screen_char(24, 79), 'b');
  EXPECT_EQ(screen_attr(12, 40), 0x70) << "the colour table was applied to a stored screen";
  EXPECT_EQ(current_attribute(), 0x53) << "the caller's colours were not restored";
}

TEST_F(Images, TheSameScreenAgainDoesNotReadTheFile) {
  dir.write_file("AUFTRAG.MAS", screen_slot('a', 0x11) + screen_slot('b', 0x70));
  ASSERT_EQ(show_screen(1, 1), 0);
  // With the file gone, the next success can come from the cache alone. Overwriting the first
  // cells then proves that the cached cells are really copied to the display again.
  std::filesystem::remove(dir.path() / "AUFTRAG.MAS");
  set_cursor(0, 0);
  write_text("xyz");
  EXPECT_EQ(show_screen(1, 1), 0);
  EXPECT_EQ(screen_char(0, 0), 'b');
  EXPECT_EQ(screen_state().mas_reads, 1);
  EXPECT_EQ(show_screen(1, 2), -1) << "another page count is another screen";
}

TEST_F(Images, PagesOfAScreenGoToTheFollowingPagesAndAreStamped) {
  dir.write_file("AUFTRAG.MAS", screen_slot('a', 0x11) + screen_slot('b', 0x22) + screen_slot('c', 0x33));
  // Static, so the hook lambdas can use it without a capture; cleared because it would outlive a
  // repeated run of the test.
  static std::vector<int> stamped;
  stamped.clear();
  // The first hook says whether the clock is on, the second draws the stamp on whichever page is
  // the output page at that moment.
  set_screen_hooks({[] { return true; }, [] { stamped.push_back(output_page()); }});
  ASSERT_EQ(show_screen(1, 2), 0);
  EXPECT_EQ(screen_char(0, 0), 'b');
  EXPECT_EQ(page_memory(1)[0], 'c');
  EXPECT_EQ(page_memory(1)[1], 0x33);
  // The following page is stamped first and the visible one last, which also leaves page 0 as the
  // output page.
  EXPECT_EQ(stamped, (std::vector<int>{1, 0}));
  EXPECT_EQ(output_page(), 0);

  // The stamp goes to screen cells, also under an open window.
  ASSERT_EQ(open_window(0, 50, 5, 79, 0, 7, 1, false, 0), 0);
  set_screen_hooks({[] { return true; }, [] {
                      set_cursor(0, 61);
                      write_text("01.02.93");
                    }});
  // The window covers row 0 from column 50, so a stamp placed in window coordinates would miss
  // column 61 of the screen. Page 1 has to carry it in the same cell.
  ASSERT_EQ(show_screen(1, 2), 0);
  EXPECT_EQ(screen_char(0, 61), '0');
  EXPECT_EQ(screen_char(1, 61), 'b');
  EXPECT_EQ(page_memory(1)[61 * 2], '0');
  EXPECT_EQ(last_col(), 78) << "the window is current again";
  close_window();

  set_screen_hooks({[] { return false; }, [] { stamped.push_back(99); }});
  stamped.clear();
  ASSERT_EQ(show_screen(1, 2), 0);
  EXPECT_TRUE(stamped.empty()) << "stamped with the clock off";
}

TEST_F(Images, DamagedOrMissingScreenFileLeavesTheDisplay) {
  fill_pattern();
  auto before = display_copy();
  EXPECT_EQ(show_screen(0, 1), -1) << "no file";
  // Slot 1 is cut short: 3000 of its 4000 bytes.
  dir.write_file("AUFTRAG.MAS", screen_slot('a', 0x11) + screen_slot('b', 0x22).substr(0, 3000));
  EXPECT_EQ(show_screen(1, 1), -1);
  // Page 0 of this request is intact, but the call must fail as a whole and show none of it.
  EXPECT_EQ(show_screen(0, 2), -1) << "second page missing";
  EXPECT_EQ(show_screen(7, 1), -1) << "beyond the end";
  EXPECT_EQ(show_screen(-3, 1), -1);
  // One comparison covers all the refused calls above, since each of them must leave the fill
  // pattern untouched.
  EXPECT_EQ(display_copy(), before);
  // A failed read does not pass for the cached screen afterwards.
  ASSERT_EQ(show_screen(0, 1), 0);
  EXPECT_EQ(screen_char(5, 5), 'a');
}

TEST_F(Images, FailedReadDoesNotLeaveAHalfLoadedScreenInTheCache) {
  // Slot 2 is cut short, so a three-page screen 0 fails after reading two.
  dir.write_file("AUFTRAG.MAS", screen_slot('a', 0x11) + screen_slot('b', 0x22) + std::string(100, 'c'));
  ASSERT_EQ(show_screen(1, 1), 0);
  // Slots 0 and 1 can be read before slot 2 fails. If they had gone into the cache while it still
  // counted as screen 1, the repeated call below would show 'a'.
  EXPECT_EQ(show_screen(0, 3), -1);
  EXPECT_EQ(screen_char(0, 0), 'b');
  ASSERT_EQ(show_screen(1, 1), 0);
  EXPECT_EQ(screen_char(0, 0), 'b') << "the cache held page 0 of the failed screen";
}

TEST_F(Images, ColourTableFromFarbenDat) {
  std::string table(256, '\0');
  // An identity table with one changed entry, so that 0x4F can show that other attributes pass
  // unchanged.
  for (int i = 0; i < 256; ++i) table[i] = char(i);
  table[0x70] = char(0x1F);
  dir.write_file("FARBEN.DAT", table);
  load_colour_table();
  EXPECT_EQ(translate_attribute(0x70), 0x1F);
  EXPECT_EQ(translate_attribute(0x4F), 0x4F);

  // A short file: the entries it does not reach stay the identity.
  std::string shorter(0x71, '\x55');
  // 0x71 bytes reach entries 0 to 0x70, so 0x70 is the last one replaced and 0x71 the first to
  // stay as it is.
  dir.write_file("FARBEN.DAT", shorter);
  load_colour_table();
  EXPECT_EQ(translate_attribute(0x70), 0x55);
  EXPECT_EQ(translate_attribute(0x71), 0x71);
  EXPECT_EQ(translate_attribute(0xFF), 0xFF);

  // Without a file the table must go back to the identity, not keep the 0x55 of the previous load.
  std::filesystem::remove(dir.path() / "FARBEN.DAT");
  load_colour_table();
  EXPECT_EQ(translate_attribute(0x70), 0x70);
}

TEST_F(Images, NormalColoursTurnWhiteOnBlueEverywhereButInStoredScreens) {
  std::string table(256, '\0');
  for (int i = 0; i < 256; ++i) table[i] = char(i);
  table[0x70] = char(0x1F);
  dir.write_file("FARBEN.DAT", table);
  dir.write_file("AUFTRAG.MAS", screen_slot('s', 0x70));
  // The header puts the image at rows 2 to 4 and columns 2 to 11, which matches the 3 rows of 10
  // cells that follow.
  dir.write_file("AUFTRAG.WND", window_file({window_record({2, 2, 4, 11, 2, 9, 0}, 3, 10, 'w', 0x70)}));
  load_colour_table();
  ASSERT_EQ(show_screen(0, 1), 0);
  EXPECT_EQ(screen_attr(20, 20), 0x70);
  ASSERT_EQ(open_window(10, 10, 15, 30, 0, 7, 1, false, 0), 0);
  EXPECT_EQ(screen_attr(10, 10), 0x1F) << "frame";
  EXPECT_EQ(screen_attr(12, 12), 0x1F) << "cleared interior";
  // Black on light grey is attribute 0x70, the one entry the table changes.
  set_colours(0, 7);
  set_cursor(1, 1);
  write_text("Kunde");
  EXPECT_EQ(screen_attr(12, 12), 0x1F);
  ASSERT_EQ(load_window_image(1), 0);
  show_window_image(false, 0);
  EXPECT_EQ(screen_char(3, 3), 'w');
  EXPECT_EQ(screen_attr(3, 3), 0x1F) << "window images are translated";
  // Two closes, because showing the image opened a window of its own above the one opened here.
  close_window();
  close_window();
  // The covered cells come back with the stored screen's own 0x70; restoring them must not
  // translate them.
  EXPECT_EQ(screen_attr(12, 12), 0x70);
}

TEST_F(Images, WindowImageIsShownWhereItsHeaderSaysAndCached) {
  fill_pattern();
  auto original = display_copy();
  dir.write_file("AUFTRAG.WND", window_file({window_record({5, 10, 7, 14, 2, 4, 0}, 3, 5, 'q', 0x4E),
                                             window_record({0, 0, 0, 0, 0, 0, 0}, 1, 1, 'z', 0x11)}));
  ASSERT_EQ(load_window_image(1), 0);
  show_window_image(false, SHADOW_ON);
  EXPECT_EQ(window_depth(), 1);
  EXPECT_EQ(screen_char(5, 10), 'q');
  EXPECT_EQ(screen_char(7, 14), 'q');
  EXPECT_EQ(screen_attr(6, 12), 0x4E);
  EXPECT_EQ(screen_attr(6, 15), 0x08) << "shadow";
  // The shadow does not begin under the left edge, so this cell keeps its pattern. Its character
  // is at (row * 80 + column) * 2.
  EXPECT_EQ(screen_char(8, 10), original[(8 * 80 + 10) * 2]);
  close_window();
  EXPECT_EQ(display_copy(), original);

  std::filesystem::remove(dir.path() / "AUFTRAG.WND");
  EXPECT_EQ(load_window_image(1), 0) << "the window loaded last is not read again";
  // One image is held at a time, so window 2 needs the file that has just been removed.
  EXPECT_EQ(load_window_image(2), -1);
}

TEST_F(Images, DamagedWindowFilesAreRefused) {
  // Each bad record breaks a different rule. In window 4 the corners give 5 rows, but the
  // difference word 9 means 10 rows from row 20, down to row 29.
  std::vector<std::string> records = {
      window_record({5, 10, 7, 14, 2, 4, 0}, 3, 5, 'g', 0x30),     // 1: good
      window_record({0, 0, 29, 10, 29, 10, 0}, 1, 11, 'x', 0x30),  // 2: 30 rows
      window_record({0, 0, 2, 99, 2, 99, 0}, 1, 100, 'x', 0x30),   // 3: 100 columns
      window_record({20, 0, 24, 9, 9, 9, 0}, 1, 10, 'x', 0x30),    // 4: rows run off the screen
      window_record({-1, 0, 2, 2, 2, 2, 0}, 3, 3, 'x', 0x30),      // 5: negative position
      window_record({0, 0, 2, 2, 2, 2, 0}, 1, 3, 'x', 0x30),       // 6: rows cut short (last in the file)
  };
  // Window 6 needs 18 bytes of cells and has 6. It must come last, or the next record's bytes
  // would make up the rest.
  std::string file = window_file(records);
  put32(file, 7 * 4, int32_t(file.size() + 100));  // 7: offset beyond the file
  put32(file, 8 * 4, -20);                         // 8: negative offset
  // Just 6 bytes are left from here to the end of the file, too few for the 14 bytes of header.
  put32(file, 9 * 4, int32_t(file.size() - 6));    // 9: header cut short
  dir.write_file("AUFTRAG.WND", file);
  ASSERT_EQ(load_window_image(1), 0);
  // Windows 10 and 0 have offset 0 in the directory, and entry 500 would lie at byte 2000, just
  // behind it. The others are outside it by far.
  for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 500, -1, 100000}) EXPECT_EQ(load_window_image(n), -1) << n;

  // The image loaded last is still the one shown.
  show_window_image(false, 0);
  // The middle cell of window 1, which proves that none of the refusals disturbed the loaded cells
  // or their position.
  EXPECT_EQ(screen_char(6, 12), 'g');
  close_window();
}

TEST_F(Images, ShortWindowDirectoryAndMissingFile) {
  EXPECT_EQ(load_window_image(1), -1);
  // The file is shorter than the directory. Entry 1 could still be read from it, but would give
  // offset 0x01010101, far beyond the end.
  dir.write_file("AUFTRAG.WND", std::string(100, '\x01'));
  EXPECT_EQ(load_window_image(1), -1);
}

TEST_F(Images, WindowImageWithoutAWindowDoesNotCostTheCallerAWindow) {
  ASSERT_EQ(open_window(1, 1, 5, 20, 0, 7, 1, false, 0), 0);
  // No window is opened here, yet callers close one for each image they show. That close must be
  // absorbed, so the depth stays 1 until the second close.
  show_window_image(false, 0);  // nothing loaded
  close_window();               // the caller's close for the image
  EXPECT_EQ(window_depth(), 1);
  close_window();
  EXPECT_EQ(window_depth(), 0);
}
