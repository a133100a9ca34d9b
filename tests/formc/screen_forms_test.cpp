// The form compiler for screens, windows and the colour table: sources in,
// exact bytes out, and a clear error for every kind of bad source.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../formc/formc.h"
#include "../../formc/screen_source.h"
#include "../support/test_env.h"
#include "platform/cp437.h"

namespace {

namespace fs = std::filesystem;

// The tests feed small form sources to the compiler and compare the files it writes byte by byte.
// Most of them write sources into a Scratch folder, run one of the build functions and read the
// result back; the tests for field markers and bad sources call parse_form directly on a string.
// Errors are gathered in a Diagnostics object, which all_errors joins for messages and searches.
// The last test parses the forms of the source tree instead and checks the layout of the main
// screen.
std::string read_bytes(const fs::path& p) { return testenv::file_bytes(p); }

// Missing folders are made on the way, and an existing file is replaced, which the colour test
// uses. Binary mode keeps the line ends as given, and the stream closes at the end of the
// statement, so the compiler sees the whole file.
void write_text(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string all_errors(const formc::Diagnostics& d) {
  std::string s;
  for (const auto& e : d.errors) s += e + "\n";
  return s;
}

// A scratch forms/ and output folder.
struct Scratch {
  // This member must come first: forms and out are built from its path, and members are
  // initialised in the order of their declaration.
  testenv::CompanyDir dir{false};
  fs::path forms = dir.path() / "forms";
  fs::path out = dir.path() / "out";
  Scratch() { fs::create_directories(out); }
};

// In the first row the markers cover columns 8 to 12 and 22 to 29, and the colour line below has
// its letters f in the same columns. The names under fields belong to the marker runs in the order
// they appear.
const char* const TWO_PAGES =
    "# an order screen\n"
    "screen 3\n"
    "legend\n"
    "  . 70 default\n"
    "  t 1F\n"
    "  f 4E\n"
    "page\n"
    "text\n"
    " Kunde: @@@@@   Name: @@@@@@@@\n"
    "\n"
    "  ÄÖÜ ß ░ ║\n"
    "colours\n"
    "ttttttttffffftttttttttffffffff\n"
    "fields\n"
    "  akunden.nummer\n"
    "  akunden.name   # second run of the row\n"
    "page\n"
    "text\n"
    "Seite 2\n"
    "end\n";

}  // namespace

TEST(ScreenForms, TwoPageScreenCompilesToTheExactBytes) {
  Scratch s;
  write_text(s.forms / "screens" / "003-auftrag.scr", TWO_PAGES);
  formc::Diagnostics diag;
  formc::build_screens(s.forms, s.out, diag);
  ASSERT_TRUE(diag.ok()) << all_errors(diag);
  std::string mas = read_bytes(s.out / "AUFTRAG.MAS");
  // A screen's number is its first slot, and each page takes one slot: screen 3 with two pages
  // fills slots 3 and 4, so the file holds slots 0 to 4.
  ASSERT_EQ(mas.size(), 5u * 4096);
  EXPECT_EQ(mas.substr(0, 3 * 4096), std::string(3 * 4096, '\0')) << "slots without a screen are zero";
  // A cell is two bytes, the character and then its colour. Row 2, column 8 of slot 3 lies at 3 *
  // 4096 + (2 * 80 + 8) * 2 = 12624.
  auto cell = [&](int slot, int r, int c) { return mas.substr(size_t(slot * 4096 + (r * 80 + c) * 2), 2); };
  EXPECT_EQ(cell(3, 0, 0), std::string(" \x1F"));
  EXPECT_EQ(cell(3, 0, 1), std::string("K\x1F"));
  EXPECT_EQ(cell(3, 0, 8), std::string(" \x4E")) << "field cells are blanks in the marker's colour";
  EXPECT_EQ(cell(3, 0, 29), std::string(" \x4E"));
  EXPECT_EQ(cell(3, 0, 30), std::string(" \x70")) << "past the colour line: the default";
  EXPECT_EQ(cell(3, 0, 79), std::string(" \x70"));
  EXPECT_EQ(cell(3, 1, 0), std::string(" \x70"));
  // Columns count characters and not the bytes of the UTF-8 source: after two blanks and ÄÖÜ the ß
  // stands in column 6, although each umlaut takes two bytes.
  EXPECT_EQ(cell(3, 2, 2), std::string("\x8E\x70"));  // Ä
  EXPECT_EQ(cell(3, 2, 6), std::string("\xE1\x70"));  // ß
  EXPECT_EQ(cell(3, 2, 8), std::string("\xB0\x70"));  // ░
  EXPECT_EQ(cell(3, 2, 10), std::string("\xBA\x70"));  // ║
  EXPECT_EQ(cell(3, 24, 79), std::string(" \x70"));
  // 25 rows of 80 cells need 4000 bytes; the remaining 96 of the slot stay zero.
  EXPECT_EQ(mas.substr(3 * 4096 + 4000, 96), std::string(96, '\0'));
  // The second page has no colours block, so its text takes the legend's default 70.
  EXPECT_EQ(cell(4, 0, 0), std::string("S\x70"));
}

TEST(ScreenForms, FieldMarkersKeepTheirPlace) {
  formc::Diagnostics diag;
  formc::FormSource src;
  ASSERT_TRUE(formc::parse_form(TWO_PAGES, "003-auftrag.scr", src, diag)) << all_errors(diag);
  ASSERT_EQ(src.fields.size(), 2u);
  EXPECT_EQ(src.fields[0].name, "akunden.nummer");
  // Pages count from 0 within the form and have nothing to do with the slot, which would be 3
  // here.
  EXPECT_EQ(src.fields[0].page, 0);
  EXPECT_EQ(src.fields[0].row, 0);
  EXPECT_EQ(src.fields[0].col, 8);
  EXPECT_EQ(src.fields[0].width, 5);
  EXPECT_EQ(src.fields[1].name, "akunden.name");
  EXPECT_EQ(src.fields[1].col, 22);
  EXPECT_EQ(src.fields[1].width, 8);
  EXPECT_EQ(src.pages.size(), 2u);
}

TEST(ScreenForms, BadSourcesAreRejectedWithTheirLine) {
  const std::string row80(80, 'x');
  std::string rows26;
  for (int i = 0; i < 26; ++i) rows26 += "r\n";
  // Lines count from 1 and columns from 0: in the row Preis 5 € the euro sign is in column 8. The
  // window cases go just past the edge: 11 columns from column 70 end at 81 of 80, and 6 rows from
  // row 20 at 26 of 25. A field needs a free cell on both sides, so it may touch neither column 0
  // nor column 79.
  struct Case {
    std::string source, message;
  } cases[] = {
      {"screen 1\ntext\n" + rows26 + "end\n", ":28: a screen has 25 rows"},
      {"screen 1\ntext\n" + row80 + "y\nend\n", ":3: the line is longer than 80"},
      {"screen 1\ntext\nPreis 5 €\nend\n", ":3: column 8: the character has no code page 437"},
      {"screen 1\ntext\na\tb\nend\n", ":3: column 1: the character has no code page 437"},
      {"screen 1\nlegend\n a 07\ntext\nab\ncolours\naz\nend\n", ":7: column 1: colour letter not in the legend"},
      {"screen 1\nlegend\n a 07\ntext\nab\ncolours\naa\naa\nend\n", ":8: the colours block has more rows"},
      {"screen 1\nlegend\n a 07\ntext\nab\ncolours\n" + std::string(81, 'a') + "\nend\n", ":7: the colour line is longer"},
      {"screen 1\ntext\n@@@ @@\nfields a.b\nend\n", ":3: column 4: field marker without a name"},
      {"screen 1\ntext\n@@@\nfields a.b\n  c.d\nend\n", ":5: field 'c.d' has no marker"},
      {"screen 1\ntext\n@@@\nfields a.b\nend\n", ":3: column 0: the field leaves no cell for its left input marker"},
      {"screen 1\ntext\n" + std::string(60, 'x') + std::string(20, '@') + "\nfields a.b\nend\n",
       ":3: column 60: the field leaves no cell for its right input marker"},
      {"screen 1\ntext\n@@@\nfields nummer\nend\n", ":4: field name 'nummer' is not of the form file.field"},
      {"screen 1\ntext\nab\n", ":3: missing 'end'"},
      {"screen 1\nlegend\n a 07\n a 70\nend\n", ":4: letter 'a' is defined twice"},
      {"screen 1\nlegend\n a 07 default\n b 70 default\nend\n", ":4: only one letter can be the default"},
      {"screen 1\nlegend\n a 7G\nend\n", ":3: a legend entry is one letter"},
      {"screen 1000\ntext\nend\n", ":1: screen needs a number from 0 to 999"},
      {"screen 1\npage\ntext\npage\ntext\npage\ntext\npage\ntext\npage\ntext\nend\n", ":10: a screen has at most 4 pages"},
      {"screen 1\ntext\na\nfields\ntext\nend\n", ":5: a page has one text block"},
      {"screen 1\nat 2 3\nend\n", ":2: 'at' belongs to windows"},
      {"text\nend\n", ":1: a source starts with"},
      {"screen 1\ntext\na\nend\nscreen 2\n", ":5: text after 'end'"},
      {"window 3\ntext\nab\nend\n", "a window needs 'at row column'"},
      {"window 3\nat 20 70\ntext\n" + std::string(11, 'w') + "\nend\n", "(1 x 11) does not fit on the screen"},
      {"window 3\nat 20 0\ntext\n1\n2\n3\n4\n5\n6\nend\n", "(6 x 1) does not fit on the screen"},
      {"window 500\nat 0 0\ntext\nx\nend\n", "window needs a number from 0 to 499"},
      {"window 5\nat 0 0\ntext\nx\npage\ntext\ny\nend\n", ":5: a window has one page"},
  };
  for (const Case& k : cases) {
    formc::Diagnostics diag;
    formc::FormSource src;
    EXPECT_FALSE(formc::parse_form(k.source, "bad.scr", src, diag)) << k.source;
    // The wanted text may stand anywhere among the errors, so a source may cause further ones
    // without failing the case.
    EXPECT_NE(all_errors(diag).find(k.message), std::string::npos)
        << "source:\n" << k.source << "errors:\n" << all_errors(diag) << "wanted: " << k.message;
  }
}

TEST(ScreenForms, ScreensWhosePagesShareASlotAreRejected) {
  Scratch s;
  // Two pages from number 5 take slots 5 and 6, so screen 6 clashes while screen 7 is free; that
  // leaves exactly one error.
  write_text(s.forms / "screens" / "a.scr", "screen 5\npage\ntext\na\npage\ntext\nb\nend\n");
  write_text(s.forms / "screens" / "b.scr", "screen 6\ntext\nc\nend\n");
  write_text(s.forms / "screens" / "c.scr", "screen 7\ntext\nd\nend\n");
  formc::Diagnostics diag;
  formc::build_screens(s.forms, s.out, diag);
  ASSERT_EQ(diag.errors.size(), 1u) << all_errors(diag);
  EXPECT_NE(diag.errors[0].find("b.scr: slot 6 is already used by a.scr"), std::string::npos) << diag.errors[0];
  // One bad source stops the whole output, even though the other screens are fine.
  EXPECT_FALSE(fs::exists(s.out / "AUFTRAG.MAS")) << "a file was written from bad sources";
}

TEST(ScreenForms, WindowCompilesToDirectoryHeaderAndRows) {
  Scratch s;
  write_text(s.forms / "windows" / "034-frage.wnd",
             "window 34\nat 10 20\nlegend\n  f 30 default\n  h 3F\ntext\n┌──┐\n│Ja│\n└──┘\ncolours\n\n hh\nend\n");
  // One cell in column 79 is the furthest right a window can start and still fit.
  write_text(s.forms / "windows" / "002-klein.wnd", "window 2\nat 0 79\ntext\nx\nend\n");
  formc::Diagnostics diag;
  formc::build_windows(s.forms, s.out, diag);
  ASSERT_TRUE(diag.ok()) << all_errors(diag);
  std::string wnd = read_bytes(s.out / "AUFTRAG.WND");
  // The numbers are stored low byte first. The cast to uint8_t comes before widening, as a char
  // above 7F could otherwise turn negative and spoil the upper bytes.
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(wnd[at])) | uint32_t(uint8_t(wnd[at + 1])) << 8 | uint32_t(uint8_t(wnd[at + 2])) << 16 |
           uint32_t(uint8_t(wnd[at + 3])) << 24;
  };
  auto u16 = [&](size_t at) { return int(uint8_t(wnd[at])) | int(uint8_t(wnd[at + 1])) << 8; };
  // The directory has 500 entries of 4 bytes, so the first window starts at 2000. Window 2 takes
  // 14 bytes of header and 2 for its single cell, which puts window 34 at 2016. A number without a
  // window has offset 0.
  ASSERT_EQ(u32(2 * 4), 2000u);
  ASSERT_EQ(u32(34 * 4), 2000u + 14 + 2);
  EXPECT_EQ(u32(0), 0u);
  EXPECT_EQ(u32(33 * 4), 0u);
  size_t w = 2016;
  int header[7];
  for (int i = 0; i < 7; ++i) header[i] = u16(w + 2 * size_t(i));
  // The first four values are the top row, left column, bottom row and right column, both ends
  // included: 3 rows from 10 end at 12, and 4 columns from 20 end at 23.
  EXPECT_EQ(std::vector<int>(header, header + 7), (std::vector<int>{10, 20, 12, 23, 2, 3, 0}));
  EXPECT_EQ(wnd.substr(w + 14, 8), std::string("\xDA\x30\xC4\x30\xC4\x30\xBF\x30"));
  // The first colour line is empty and the second starts with a blank, so the frame keeps the
  // default 30 and only Ja gets 3F. The literal is split because the a would otherwise be read as
  // another hex digit.
  EXPECT_EQ(wnd.substr(w + 14 + 8, 8), std::string("\xB3\x30J\x3F" "a\x3F\xB3\x30"));
  EXPECT_EQ(wnd.size(), w + 14 + 3 * 8);
}

TEST(ScreenForms, ColourTable) {
  Scratch s;
  write_text(s.forms / "colours.txt", "# blue screens\n70 1F\n  07 70   # inverse\n");
  formc::Diagnostics diag;
  formc::build_colours(s.forms, s.out, diag);
  ASSERT_TRUE(diag.ok()) << all_errors(diag);
  std::string table = read_bytes(s.out / "FARBEN.DAT");
  ASSERT_EQ(table.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    // Colours without an entry map to themselves, and entries are not chained: 07 becomes 70 and
    // not 1F, although 70 itself becomes 1F.
    int want = i == 0x70 ? 0x1F : i == 0x07 ? 0x70 : i;
    EXPECT_EQ(uint8_t(table[size_t(i)]), want) << i;
  }
  // In turn: a missing value, one value too many, a single hex digit, letters that are not hex,
  // and a colour mapped twice.
  for (const char* bad : {"70\n", "70 1F 3\n", "7 1F\n", "70 GG\n", "70 1F\n70 1E\n"}) {
    write_text(s.forms / "colours.txt", bad);
    formc::Diagnostics d;
    formc::build_colours(s.forms, s.out, d);
    EXPECT_FALSE(d.ok()) << bad;
  }
}

// The delivered sources compile cleanly, and the main screen carries the
// bar labels inside the cells the menu bar highlights.
TEST(ScreenForms, DeliveredMainScreen) {
  formc::Diagnostics diag;
  auto screens = formc::parse_screens(testenv::source_dir() / "forms", diag);
  ASSERT_TRUE(diag.ok()) << all_errors(diag);
  const formc::FormSource* main = nullptr;
  for (const auto& s : screens)
    if (s.number == 51) main = &s;
  // The test stops here if screen 51 is missing, as the pointer is used right after.
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->pages.size(), 1u);
  const auto& cells = main->pages[0].cells;
  auto ch = [&](int r, int c) { return cells[size_t((r * 80 + c) * 2)]; };
  auto text = [&](int r, int c, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += char(ch(r, c + i));
    return t;
  };
  EXPECT_EQ(ch(1, 0), ' ');
  EXPECT_NE(ch(1, 1), ' ') << "entry 1 starts in column 1";
  EXPECT_EQ(ch(1, 9), ' ');
  for (int k = 2; k <= 8; ++k) {
    // Entry 2 covers columns 10 to 18 and entry 8 columns 70 to 78. The column before each entry
    // must be blank, so a label can be at most 9 characters long.
    int from = 10 * (k - 1);
    EXPECT_NE(text(1, from, 9), std::string(9, ' ')) << "entry " << k;
    EXPECT_EQ(ch(1, from - 1), ' ') << "a label runs out of its cell before entry " << k;
  }
  EXPECT_EQ(ch(1, 79), ' ');
  // This cell and the three below must be blank in the form; the date, for example, has columns 61
  // to 68 of the top row.
  EXPECT_EQ(text(0, 61, 8), std::string(8, ' ')) << "date cell";
  EXPECT_EQ(text(0, 71, 8), std::string(8, ' ')) << "clock cell";
  EXPECT_EQ(text(24, 47, 9), std::string(9, ' ')) << "tag cell";
  EXPECT_EQ(text(24, 59, 21), std::string(21, ' ')) << "supplier cell";
  // The offset 80 + c is row 1, and the added 1 picks the colour byte of the cell.
  for (int c = 0; c < 80; ++c) EXPECT_EQ(cells[size_t((80 + c) * 2 + 1)], 0x70) << "the bar is in the normal colours";
}
