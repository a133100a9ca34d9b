// The main menu driven through the headless terminal: every item reaches
// its action with the right argument, the bar wraps around, ESC keeps the
// user in the menu, and no window is left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "shell/dispatch.h"
#include "shell/main_menu.h"
#include "shell/menu_tables.h"
#include "shell/process_wiring.h"
#include "shell/shell_state.h"
#include "ui/input.h"
#include "ui/screen.h"

using shell::Action;

namespace {

// Replays keystrokes through the pull-down menus and compares the action that comes out with a
// table. A menu test fills the keyboard queue first, or lets an idle hook do it, and then calls
// shell::run_pull_down, which reads keys until one of them makes it return. observe() is installed
// as the shell's action observer and appends what it is handed to seen, so results are read from
// there, from current_bar and from the keys left over. seen and the shell state outlive a single
// test, which is why the fixture resets both. The command line tag test works on the shell state
// alone.
struct Seen {
  Action action;
  int arg, arg2, arg3;
  std::string text;
};
std::vector<Seen> seen;

// The text arrives in code page 437 and is kept as a UTF-8 std::string, so an entry does not
// depend on the caller's buffer. The answer is true for whatever action comes in, EXIT included.
bool observe(const shell::ItemAction& a, const char* text) {
  seen.push_back({a.action, a.arg, a.arg2, a.arg3, platform::cp437_to_utf8(text)});
  return true;
}

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::reset_process_state();
    platform::terminal_open_headless();
    platform::headless_reset();
    // Set after reset_process_state, so that the reset cannot undo it.
    shell::shell_state().action_observer = observe;
    seen.clear();
  }
  // Runs after each test, so one without a window check of its own, such as the sideways one,
  // still fails when a box stays on the stack.
  void TearDown() override { EXPECT_EQ(ui::window_depth(), 0) << "a window was left open"; }

  // Queues n presses and returns at once; the menu reads them later. The highlight starts on item
  // 1, so callers pass the item number less one, and down(0) queues nothing.
  static void down(int n) {
    for (int i = 0; i < n; ++i) platform::push_scan(platform::SCAN_DOWN);
  }
  static void enter() { platform::push_char(13); }
  static void esc() { platform::push_char(27); }
};

// bar, item and second count from 1; arg to arg3 are the values the observer must be given.
struct Case {
  int bar, item, second;  // second: item of the second level, 0 = none
  Action action;
  int arg, arg2, arg3;
};

// In the MASTER_MODE rows arg3 is second less one. {4, 6, 3, MASTER_MODE, 15, 0, 2} means bar 4,
// five times DOWN, ENTER, twice DOWN, ENTER, and the observer must get 15, 0 and 2. Inserting a
// menu item shifts the positions below it, so their rows have to be renumbered too.
const Case CASES[] = {
    {1, 1, 0, Action::ORDERS, 1, 0, 0},          {1, 2, 0, Action::DOCUMENT_HUB, 99, 0, 0},
    {1, 3, 0, Action::MEASUREMENTS, 99, 0, 0},   {1, 4, 0, Action::INVOICES, 0, 0, 0},
    {1, 5, 0, Action::INVOICES, 20, 0, 0},       {1, 6, 0, Action::DOCUMENT_HUB, 98, 0, 0},
    {1, 7, 0, Action::TODAY_DATE, 0, 0, 0},      {1, 8, 0, Action::TIME_SHEETS, 0, 0, 0},
    {2, 1, 0, Action::PRINT_BATCH, 0, 0, 0},     {2, 2, 0, Action::PRINT_BATCH, 8, 0, 0},
    {2, 3, 0, Action::DOCUMENT_HUB, 2, 0, 0},    {2, 4, 0, Action::DOCUMENT_HUB, 3, 0, 0},
    {2, 5, 0, Action::DOCUMENT_HUB, 5, 0, 0},    {2, 6, 0, Action::DOCUMENT_HUB, 15, 0, 0},
    {2, 7, 0, Action::DOCUMENT_HUB, 4, 0, 0},    {2, 8, 0, Action::DOCUMENT_HUB, 13, 0, 0},
    {2, 9, 0, Action::DOCUMENT_HUB, 6, 0, 0},    {2, 10, 0, Action::PRINT_BATCH, 9, 0, 0},
    {2, 11, 0, Action::AUFMASS_SPOOL, 0, 0, 0},  {2, 12, 0, Action::DEPOSIT_REQUEST, 0, 0, 0},
    {2, 13, 0, Action::PRINT_BATCH, 1, 0, 0},    {2, 14, 0, Action::PRINT_BATCH, 11, 0, 0},
    {2, 15, 0, Action::DOCUMENT_HUB, 7, 0, 0},   {2, 16, 0, Action::ORDER_OVERVIEW, 0, 0, 0},
    {3, 1, 0, Action::PAYMENTS, 0, 0, 0},        {3, 2, 0, Action::LIST, 40, 0, 0},
    {3, 3, 0, Action::DUNNING, 1, 0, 0},         {3, 4, 0, Action::DUNNING, 0, 0, 0},
    {3, 5, 0, Action::LIST, 41, 0, 0},           {3, 6, 0, Action::LIST, 42, 0, 0},
    {4, 1, 1, Action::MASTER_MODE, 0, 19, 0},    {4, 1, 3, Action::MASTER_MODE, 0, 19, 2},
    {4, 2, 2, Action::MASTER_MODE, 1, 5, 1},     {4, 3, 1, Action::MASTER_MODE, 2, 0, 0},
    {4, 4, 2, Action::MASTER_MODE, 4, 0, 1},     {4, 5, 1, Action::MASTER_MODE, 14, 0, 0},
    {4, 6, 3, Action::MASTER_MODE, 15, 0, 2},    {4, 7, 2, Action::MASTER_MODE, 17, 0, 1},
    {4, 8, 0, Action::TEXT_FILES, 8, 0, 0},      {4, 9, 0, Action::SINGLE_RECORD, 11, 0, 0},
    {4, 10, 0, Action::SINGLE_RECORD, 7, 0, 0},  {4, 11, 1, Action::MASTER_MODE, 3, 0, 0},
    {4, 11, 3, Action::MASTER_MODE, 3, 0, 2},
    {5, 1, 0, Action::LIST, 1, 0, 0},            {5, 2, 0, Action::LIST, 2, 0, 0},
    {5, 3, 1, Action::LIST, 10, 0, 0},           {5, 3, 2, Action::LIST, 11, 0, 0},
    {5, 3, 3, Action::LIST, 12, 0, 0},           {5, 3, 4, Action::LIST, 18, 0, 0},
    {5, 3, 5, Action::LIST, 13, 0, 0},           {5, 3, 6, Action::LIST, 14, 0, 0},
    {5, 3, 9, Action::LIST, 17, 0, 0},           {5, 3, 10, Action::LIST, 19, 0, 0},
    {5, 4, 0, Action::LIST, 20, 0, 0},           {5, 5, 0, Action::LIST, 21, 0, 0},
    {5, 6, 0, Action::LIST, 22, 0, 0},           {5, 7, 0, Action::LIST, 60, 0, 0},
    {5, 8, 0, Action::LIST, 61, 0, 0},           {5, 9, 2, Action::MATCHCODE_LIST, 2, 0, 0},
    {5, 10, 0, Action::LIST, 70, 0, 0},          {5, 11, 0, Action::LIST, 71, 0, 0},
    {5, 12, 0, Action::LIST, 80, 0, 0},          {5, 13, 0, Action::LIST, 30, 0, 0},
    {6, 1, 0, Action::CLOSING, 1, 0, 0},         {6, 2, 0, Action::CLOSING, 2, 0, 0},
    {7, 1, 0, Action::STOCK_MOVEMENT, 0, 0, 0},  {7, 2, 0, Action::STOCK_MOVEMENT, 1, 0, 0},
    {7, 3, 0, Action::STOCK_MOVEMENT, 2, 0, 0},  {7, 4, 0, Action::ARTICLE_PRICES, 0, 0, 0},
    {7, 5, 0, Action::ARTICLE_MATCHCODES, 0, 0, 0}, {7, 6, 0, Action::JUMBO_MATCHCODES, 0, 0, 0},
    {7, 7, 0, Action::DATANORM, 0, 0, 0},        {7, 8, 0, Action::ZVEH, 0, 0, 0},
    {7, 9, 0, Action::ARTICLE_SUPPLIER, 0, 0, 0}, {7, 10, 0, Action::JUMBO_COMPONENTS, 0, 0, 0},
    {7, 11, 0, Action::AVERAGE_PRICE, 0, 0, 0},  {7, 12, 0, Action::BUILD_DISCOUNT_GROUPS, 0, 0, 0},
    {7, 13, 0, Action::BUILD_PRODUCT_GROUPS, 0, 0, 0}, {7, 14, 0, Action::ASSIGN_DISCOUNT_GROUP, 0, 0, 0},
    {7, 15, 0, Action::ASSIGN_PRODUCT_GROUP, 0, 0, 0}, {7, 16, 0, Action::MATCHCODE_BY_KEYWORD, 0, 0, 0},
    {8, 1, 0, Action::EXIT, 0, 0, 0},
};

}  // namespace

TEST_F(MainMenu, EveryItemReachesItsAction) {
  for (const Case& c : CASES) {
    SCOPED_TRACE("bar " + std::to_string(c.bar) + " item " + std::to_string(c.item) + " second " +
                 std::to_string(c.second));
    // SetUp ran once for the whole table, so each row empties the record itself; otherwise the
    // size check would count earlier rows.
    seen.clear();
    shell::shell_state().current_bar = c.bar;
    down(c.item - 1);
    enter();
    if (c.second) {
      down(c.second - 1);
      enter();
      // After the matchcode list has run, the second level does not come back, so this row gets no
      // ESC for it. The other second-level actions return to their box, which takes an ESC of its
      // own.
      if (c.action == Action::MATCHCODE_LIST) enter();  // printer question, default J
      else esc();                                       // leave the second level
    }
    esc();  // leave the pull-down
    // The whole script is queued by now. For {5, 9, 2} the call reads eight DOWN, ENTER, one DOWN,
    // ENTER, ENTER and ESC.
    shell::run_pull_down(c.bar);
    // An ASSERT, because seen[0] is read next and does not exist in an empty vector.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].action, c.action);
    EXPECT_EQ(seen[0].arg, c.arg);
    EXPECT_EQ(seen[0].arg2, c.arg2);
    EXPECT_EQ(seen[0].arg3, c.arg3);
    EXPECT_EQ(shell::shell_state().current_bar, c.bar) << "ESC must not leave the bar entry";
    // A key left over means the menu closed earlier than the script assumes, and it would spill
    // into the next row.
    EXPECT_EQ(platform::pending_keys(), 0u);
    EXPECT_EQ(ui::window_depth(), 0);
  }
}

TEST_F(MainMenu, BarWrapsAroundAtBothEnds) {
  // The bar has eight entries, so LEFT from 1 gives 8 and RIGHT from 8 gives 1; the two moves from
  // 4 check the plain step. The sideways key itself makes run_pull_down return, so no ESC is
  // queued.
  struct { int from; uint8_t key; int to; } moves[] = {
      {1, platform::SCAN_LEFT, 8}, {8, platform::SCAN_RIGHT, 1}, {4, platform::SCAN_RIGHT, 5},
      {4, platform::SCAN_LEFT, 3}};
  for (auto m : moves) {
    shell::shell_state().current_bar = m.from;
    platform::push_scan(m.key);
    shell::run_pull_down(m.from);
    EXPECT_EQ(shell::shell_state().current_bar, m.to) << "from " << m.from;
  }
}

TEST_F(MainMenu, SidewaysInSecondLevelMovesTheBarAndClosesBoth) {
  shell::shell_state().current_bar = 4;
  enter();  // Kunden Datei -> second level
  platform::push_scan(platform::SCAN_RIGHT);
  shell::run_pull_down(4);
  EXPECT_EQ(shell::shell_state().current_bar, 5);
  EXPECT_TRUE(seen.empty());
}

TEST_F(MainMenu, SecondLevelTitleIsTheChosenItem) {
  shell::shell_state().current_bar = 4;
  down(1);
  enter();  // Artikel Datei
  bool title_seen = false;
  // The title can be checked only while the box stands waiting for a key, so the ESCs are not
  // queued beforehand. The hook looks at the screen first and then pushes one ESC for the second
  // level and one for the pull-down.
  platform::set_idle_hook([&] {
    title_seen = platform::screen_contains("Artikel            Datei") &&
                 platform::screen_contains("bestehende Daten suchen/ändern");
    if (platform::pending_keys() == 0 && seen.empty()) {
      esc();
      esc();
      return true;
    }
    return false;
  });
  shell::run_pull_down(4);
  // The hook holds references to locals of this test and must be gone before they are.
  platform::set_idle_hook(nullptr);
  EXPECT_TRUE(title_seen);
}

TEST_F(MainMenu, MatchcodeListAnsweredNoRunsNothingAndReopens) {
  shell::shell_state().current_bar = 5;
  down(8);
  enter();                 // Matchcode - Liste
  enter();                 // Artikel - Matchcodes
  // Replaces the default J, which a bare ENTER would accept as in the table test.
  platform::push_char('N');
  enter();                 // printer question answered N
  // Unlike after a printed list, the second level is open again here, so two ESCs are needed
  // instead of one.
  esc();                   // second level again: leave it
  esc();
  shell::run_pull_down(5);
  EXPECT_TRUE(seen.empty());
}

TEST_F(MainMenu, CommandLineTagIsCutToNineCharacters) {
  char prog[] = "auftrag", longarg[] = "Arbeitsplatz2", shortarg[] = "P2";
  char* argv1[] = {prog, longarg, nullptr};
  shell::set_command_line_tag(2, argv1);
  EXPECT_STREQ(shell::shell_state().command_line_tag, "Arbeitspl");
  // The three calls share one state, so this also shows that a shorter tag leaves no rest of
  // "Arbeitspl" behind, and the last call that a missing argument empties it.
  char* argv2[] = {prog, shortarg, nullptr};
  shell::set_command_line_tag(2, argv2);
  EXPECT_STREQ(shell::shell_state().command_line_tag, "P2");
  char* argv3[] = {prog, nullptr};
  shell::set_command_line_tag(1, argv3);
  EXPECT_STREQ(shell::shell_state().command_line_tag, "");
}
