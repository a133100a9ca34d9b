// Pull-down menus through scripted keys: geometry, the cells of the frame,
// hot keys, cursor keys, results, the global keys and the menu bar.
#include "screen_fixture.h"

#include "../support/test_env.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "ui/menu.h"

using namespace ui;
using platform::push_char;
using platform::push_scan;
using platform::screen_attr;
using platform::screen_char;

namespace {

// Entry 0 is the title and is not counted in n, so these five texts make a menu of 4 items. `_cp`
// gives CP437 text, where an umlaut is one byte and so one cell.
const char* const FOUR[] = {"Titel", "Aufträge"_cp, "Aufmass", "Akonto", "Listen"};
const char* const UMLAUT[] = {"Wahl", "Angebot", "Übersicht"_cp, "Ende"};

struct Calls {
  int special = 0, calendar = 0, open_items = 0, supplier = 0;
  std::string owner;
  std::vector<int> help;
};
// Global so that the registered lambdas can count in it without a capture; SetUp clears it for
// each test.
Calls calls;

class Menu : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    calls = {};
    set_help_text_editor([](uint16_t n) {
      calls.help.push_back(n);
      return 0;
    });
  }
  void TearDown() override { set_help_text_editor(nullptr); }

  // Runs a menu over the given key script and closes its window as the
  // callers do.
  static int run(const char* const* table, int n, int current, int mode = 0, unsigned help_base = 0) {
    // The keys must be queued before this call and end with one that leaves the menu. The menu
    // returns with its window still open, so the close belongs to the caller.
    int r = pull_down_menu(table, n, current, 2, 0, mode, help_base);
    close_window();
    return r;
  }
};

void keys(std::initializer_list<int> ks) {
  for (int k : ks) {
    // Codes from 0x100 up stand for scan codes with 0x100 added, smaller ones for plain
    // characters. 0x81 is therefore typed as a character, not as a special key.
    if (k >= 0x100) push_scan(uint8_t(k - 0x100));
    else push_char(uint8_t(k));
  }
}
constexpr int ENTER = 13, ESC = 27;
constexpr int UP = 0x100 + platform::SCAN_UP, DOWN = 0x100 + platform::SCAN_DOWN;
constexpr int LEFT = 0x100 + platform::SCAN_LEFT, RIGHT = 0x100 + platform::SCAN_RIGHT;
constexpr int F9 = 0x100 + platform::SCAN_F9, F10 = 0x100 + platform::SCAN_F10;
constexpr int ALT_K = 0x100 + platform::SCAN_ALT_K;
// The shifted function keys have consecutive scan codes, so Shift-F7 is six after Shift-F1.
constexpr int SHIFT_F7 = 0x100 + platform::SCAN_SHIFT_F1 + 6, SHIFT_F8 = 0x100 + platform::SCAN_SHIFT_F1 + 7;

}  // namespace

TEST_F(Menu, CellsOfTheMenu) {
  fill_pattern();
  auto original = display_copy();
  ASSERT_EQ(pull_down_menu(FOUR, 4, 2, 3, 10, MENU_DRAW_ONLY, 0), 0);
  // The right frame is at left + w, so a row is w + 1 = 13 cells wide. The rows run from the frame
  // at 3 through title, separator and items 6 to 9 to the bottom frame at 10.
  const int w = 4 + 8;  // "Aufträge" is the longest text
  EXPECT_EQ(text_at(3, 10, w + 1), "\xC9" + std::string(w - 1, '\xCD') + "\xBB");
  EXPECT_EQ(text_at(4, 10, w + 1), "\xBA  Titel    \xBA");
  EXPECT_EQ(screen_attr(4, 11), 0x30);
  EXPECT_EQ(screen_attr(4, 10 + w - 1), 0x30);
  EXPECT_EQ(screen_attr(4, 10), 0x70);
  EXPECT_EQ(text_at(5, 10, w + 1), "\xCC\xCD\xD1" + std::string(w - 3, '\xCD') + "\xB9");
  // Frame, marker column and dividing line take three cells, the text 8, then a blank and the
  // right frame: 13 in all.
  EXPECT_EQ(text_at(6, 10, w + 1), "\xBA\xB1\xB3" + std::string("Aufträge"_cp) + " \xBA");
  EXPECT_EQ(text_at(9, 10, w + 1), "\xBA\xB1\xB3Listen   \xBA");
  EXPECT_EQ(text_at(10, 10, w + 1), "\xC8\xCD\xCF" + std::string(w - 3, '\xCD') + "\xBC");
  // Item 2 highlighted: pointer on light cyan, text in the selection colours.
  EXPECT_EQ(screen_char(7, 11), 0x10);
  // The pointer cell has its own attribute; the selection colours begin with the text and run up
  // to the right frame.
  EXPECT_EQ(screen_attr(7, 11), 0xB0);
  EXPECT_EQ(screen_attr(7, 13), 0x30);
  EXPECT_EQ(screen_attr(7, 10 + w - 1), 0x30);
  EXPECT_EQ(screen_attr(6, 13), 0x70);
  EXPECT_EQ(screen_attr(11, 11), 0x08) << "shadow below";
  EXPECT_EQ(window_depth(), 1) << "draw-only leaves the window open";
  EXPECT_EQ(platform::pending_keys(), 0u);
  close_window();
  EXPECT_EQ(display_copy(), original);
}

TEST_F(Menu, PositionIsCorrected) {
  const char* const table[] = {"12345678901234567890123456", "x"};  // w = 30
  // With w = 30, left 48 puts the right frame at 78, so 49 and 75 are moved back to 48, while 80
  // and -4 go to 0. One item makes five rows: top 21 would end at row 25, below the last row 24,
  // and is replaced by 5, as is -1.
  struct Case {
    int top, left, want_top, want_left;
  } cases[] = {
      {2, 75, 2, 48}, {2, 48, 2, 48}, {2, 49, 2, 48}, {21, 0, 5, 0}, {-1, 3, 5, 3}, {2, 80, 2, 0}, {2, -4, 2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.top << "," << k.left);
    platform::headless_reset();
    ASSERT_EQ(pull_down_menu(table, 1, 1, k.top, k.left, MENU_DRAW_ONLY, 0), 0);
    EXPECT_EQ(screen_char(k.want_top, k.want_left), 0xC9);
    EXPECT_EQ(screen_char(k.want_top, k.want_left + 30), 0xBB);
    EXPECT_EQ(screen_char(k.want_top + 4, k.want_left + 30), 0xBC);
    close_window();
  }
  // Wider than the screen: from column 0, cut at the edge.
  std::string title(90, 'T');
  const char* const wide[] = {title.c_str(), "x"};
  // Column 30 is asked for, but a menu this wide starts at 0. Its first item is then in row 5,
  // with the text from column 3.
  ASSERT_EQ(pull_down_menu(wide, 1, 1, 2, 30, MENU_DRAW_ONLY, 0), 0);
  EXPECT_EQ(screen_char(2, 0), 0xC9);
  EXPECT_EQ(screen_char(5, 3), 'x');
  close_window();
}

TEST_F(Menu, HotKeysCycleThroughItemsWithTheSameLetter) {
  struct Case {
    std::initializer_list<int> script;
    int result;
  } cases[] = {
      {{'a', ENTER}, 2},
      {{'a', 'a', ENTER}, 3},
      {{'a', 'a', 'a', ENTER}, 1},
      {{'A', 'L', ENTER}, 4},
      {{'l', 'q', ENTER}, 4},  // no item with Q: the highlight stays
      {{'x', ESC}, MENU_CANCEL},
  };
  for (const Case& k : cases) {
    keys(k.script);
    EXPECT_EQ(run(FOUR, 4, 1), k.result);
    EXPECT_EQ(platform::pending_keys(), 0u);
  }
  // The small umlaut must find the capital one, which plain ASCII case conversion would not
  // manage.
  keys({0x81, ENTER});  // ü
  EXPECT_EQ(run(UMLAUT, 3, 1), 2);
  keys({0x9A, ENTER});  // Ü from item 2 itself: no other item, stays
  EXPECT_EQ(run(UMLAUT, 3, 2), 2);
}

TEST_F(Menu, CursorKeysWrapAndSideKeysLeave) {
  const char* sixteen[17] = {"T"};
  static char items[16][4];
  for (int i = 0; i < 16; ++i) {
    // The longest text, "p16", fills the four bytes exactly, with its terminating zero.
    std::snprintf(items[i], sizeof items[i], "%c%d", 'a' + i, i + 1);
    sixteen[i + 1] = items[i];
  }
  struct Case {
    std::initializer_list<int> script;
    int current, result;
  } cases[] = {
      {{UP, ENTER}, 1, 16},   {{DOWN, ENTER}, 16, 1}, {{DOWN, DOWN, UP, ENTER}, 3, 4},
      {{LEFT}, 5, MENU_PREVIOUS}, {{RIGHT}, 5, MENU_NEXT}, {{ESC}, 5, MENU_CANCEL},
      {{ENTER}, 40, 16},  // a current item above n is the last
  };
  for (const Case& k : cases) {
    // Each script is used up by one run. UP from item 1 gives 16, DOWN from 16 gives 1, and a
    // start at 40 is taken as 16.
    keys(k.script);
    EXPECT_EQ(run(sixteen, 16, k.current), k.result);
    EXPECT_EQ(window_depth(), 0);
  }
  EXPECT_EQ(platform::display().cursor_size, 7) << "the cursor comes back after the menu";
}

TEST_F(Menu, F10ShowsTheHelpOfTheHighlightedItem) {
  keys({DOWN, DOWN, F10, ESC});
  run(FOUR, 4, 1, 0, 8000);
  keys({DOWN, F10, ESC});
  run(FOUR, 4, 1, MENU_SPECIAL, 40000);
  keys({F10, ESC});
  run(FOUR, 4, 1, 0, 65500);  // the number is 16 bits
  // The number is the base plus 100 times the item: 8000 + 300 = 8300. In the last run 65500 + 100
  // = 65600 wraps at 65536 to 64.
  EXPECT_EQ(calls.help, (std::vector<int>{8300, 40200, 64}));
  EXPECT_EQ(platform::display().cursor_size, 7);
}

TEST_F(Menu, SpecialHelpNumbersOnlyForTheFirstFiveItems) {
  const char* const six[] = {"S", "a", "b", "c", "d", "e", "f"};
  // UP from item 1 wraps to 6, and the second UP goes to 5, so the script asks on both sides of
  // the limit.
  keys({UP, F10, UP, F10, ESC});
  run(six, 6, 1, MENU_SPECIAL, 1000);
  // Item 6 uses the base given, 1000 + 600. Item 5 ignores it and counts from 40000, hence 40500.
  EXPECT_EQ(calls.help, (std::vector<int>{1600, 40500}));
}

TEST_F(Menu, GlobalKeysCallTheRegisteredFunctions) {
  GlobalFunctions& g = global_functions();
  g.special_functions = [] { ++calls.special; };
  g.appointment_calendar = [](const char* owner) {
    ++calls.calendar;
    calls.owner = owner;
  };
  g.customer_open_items = [] { ++calls.open_items; };
  g.change_current_supplier = [] {
    ++calls.supplier;
    // The menu has to set its own colours again after the call instead of drawing on with these.
    set_colours(15, 4);  // a function that leaves other colours behind
  };
  // The four functions run while the menu stays open. DOWN then ENTER giving 2 shows that the
  // highlight was still on item 1 afterwards.
  keys({F9, ALT_K, SHIFT_F8, SHIFT_F7, DOWN, ENTER});
  EXPECT_EQ(run(FOUR, 4, 1), 2);
  EXPECT_EQ(calls.special, 1);
  EXPECT_EQ(calls.calendar, 1);
  // From a menu the calendar is called with five blanks as owner, not with an empty text.
  EXPECT_EQ(calls.owner, "     ");
  EXPECT_EQ(calls.open_items, 1);
  EXPECT_EQ(calls.supplier, 1);

  keys({F9, ENTER});
  EXPECT_EQ(run(FOUR, 4, 3, MENU_SPECIAL), 3);
  // The count is still that of the first run: in this mode F9 is ignored and the menu goes on to
  // ENTER.
  EXPECT_EQ(calls.special, 1) << "F9 inside the special-functions popup";
}

TEST_F(Menu, MenuStaysAsItWasAfterAGlobalFunction) {
  global_functions().change_current_supplier = [] {
    set_colours(15, 4);
    set_cursor_size(7);
  };
  // A reference picture of the same menu with item 1 highlighted, taken before any function has
  // run.
  ASSERT_EQ(pull_down_menu(FOUR, 4, 1, 2, 0, MENU_DRAW_ONLY, 0), 0);
  auto drawn = display_copy();
  close_window();
  // DOWN and UP redraw both items and end on item 1 again, so the cells must equal the reference
  // even though the function left other colours.
  keys({SHIFT_F7, DOWN, UP});
  // Runs once the scripted keys are used up and the menu is waiting, so the comparison sees it
  // still open. It must push ESC, or the menu would wait on with no key to come.
  platform::set_idle_hook([&] {
    EXPECT_EQ(display_copy(), drawn);
    EXPECT_EQ(platform::display().cursor_size, 0);
    push_char(ESC);
    return true;
  });
  EXPECT_EQ(run(FOUR, 4, 1), MENU_CANCEL);
  // The hook refers to `drawn`, a local of this test, so it must be gone before the test ends.
  platform::set_idle_hook(nullptr);
}

TEST_F(Menu, KeysWithoutAFunctionAreIgnored) {
  // Nothing is registered here, so the test depends on the four functions being empty at its
  // start. ENTER returning 3 shows that no key moved the highlight.
  keys({F9, ALT_K, SHIFT_F8, SHIFT_F7, 0x100 + platform::SCAN_F3, 0x100 + platform::SCAN_PGDN, ENTER});
  EXPECT_EQ(run(FOUR, 4, 3), 3);
}

TEST_F(Menu, RefusedMenuDoesNotCostTheCallerAWindow) {
  for (int i = 0; i < MAX_WINDOWS; ++i) ASSERT_EQ(open_window(i, i, i + 3, i + 10, 0, 7, 1, false, 0), 0);
  auto before = display_copy();
  // With all windows in use a menu that waits for keys reports MENU_CANCEL, but a draw-only one
  // returns 0 just as when it succeeds, so the result does not tell its caller of the refusal.
  EXPECT_EQ(pull_down_menu(FOUR, 4, 1, 2, 0, 0, 0), MENU_CANCEL);
  EXPECT_EQ(pull_down_menu(FOUR, 4, 1, 2, 0, MENU_DRAW_ONLY, 0), 0);
  EXPECT_EQ(display_copy(), before);
  // One close for each of the two refused menus. Both must be absorbed, so refusals have to be
  // counted, not just remembered as a single flag.
  close_window();
  close_window();
  EXPECT_EQ(window_depth(), MAX_WINDOWS);
  for (int i = 0; i < MAX_WINDOWS; ++i) close_window();
  EXPECT_EQ(window_depth(), 0);
}

TEST_F(Menu, BarMarksTheCellOfTheCurrentEntry) {
  testenv::CompanyDir dir;
  // The bar is drawn again on the same display, so a mark left over from the previous entry would
  // be found too.
  for (int current = 1; current <= 8; ++current) {
    show_menu_bar(8, current);
    // Entry 1 is marked from column 1 to 8, the others over nine columns from a multiple of ten:
    // entry 2 from 10 to 18, entry 8 from 70 to 78.
    int from = current == 1 ? 1 : 10 * (current - 1);
    int to = current == 1 ? 8 : from + 8;
    for (int c = 0; c < 80; ++c) {
      bool marked = c >= from && c <= to;
      // Compared in both directions: cells inside the range must have 0x9F and cells outside it
      // must not.
      EXPECT_EQ(screen_attr(1, c) == 0x9F, marked) << "entry " << current << " column " << c;
    }
  }
}
