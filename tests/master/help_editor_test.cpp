// Help texts edited in the window F10 opens.
#include "master/text_editor.h"
#include "master_fixture.h"
#include "ui/help_text.h"
#include "ui/menu.h"

namespace master_test {
namespace {

class HelpEditor : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    shell::wire_module_hooks();
  }
  // A missing text and an empty one look alike here, so tests for absence call read_help_text
  // themselves and compare its return code.
  static std::vector<std::string> help(uint16_t n) {
    std::vector<std::string> lines;
    (void)ui::read_help_text(n, lines);  // none: no lines
    return lines;
  }
};

// With the help base 4000 passed to the menu, F10 on its single entry leads to text 4100, the
// number the tests store and read.
const char* const MENU[] = {"Titel", "Eintrag"};

TEST_F(HelpEditor, TextEditedThroughF10IsShownEditedTheNextTime) {
  ASSERT_EQ(ui::write_help_text(4100, {"Alter Hilfetext"}), 0);
  {
    // The first ESC leaves the help window and keeps the text, the second cancels the menu. The
    // block ends this script before the next one supplies its keys.
    Script s(std::vector<int>{F10, F2} + typed("Neuer Hilfetext") + std::vector<int>{ESC, ESC});
    EXPECT_EQ(ui::pull_down_menu(MENU, 1, 1, 2, 0, 0, 4000), ui::MENU_CANCEL);
    ui::close_window();
  }
  EXPECT_EQ(help(4100), std::vector<std::string>{"Neuer Hilfetext"});
  std::string shown;
  {
    // The callback copies the screen at SNAP, while the help window is open; after the menu
    // returns it would be gone.
    Script s({F10, SNAP, ESC, ESC}, [&] { shown = platform::screen_text(); });
    ui::pull_down_menu(MENU, 1, 1, 2, 0, 0, 4000);
    ui::close_window();
  }
  EXPECT_NE(shown.find("Neuer Hilfetext"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Hilfetext Nr. 4100"), std::string::npos);
  EXPECT_EQ(ui::help_nesting(), 0);
}

TEST_F(HelpEditor, HelpOnTheEditorIsEditableTooButNotAThirdLevel) {
  std::string shown;
  // F10 in the help on the editor would open a third window: it does not.
  Script s({F10, SNAP, F10, ESC, ESC}, [&] { shown = platform::screen_text(); });
  // This opens the first level and F10 the second. Two ESC are enough to close everything because
  // the second F10 opened nothing.
  ui::show_help(4100);
  EXPECT_NE(shown.find("Hilfetext Nr. 49999"), std::string::npos) << shown;
  EXPECT_EQ(ui::help_nesting(), 0);
  // Neither window left a text behind.
  std::vector<std::string> lines;
  // Both windows were opened on numbers without a text and nothing was typed, so closing them must
  // not store an empty one.
  EXPECT_EQ(ui::read_help_text(4100, lines), store::ERR_NOT_FOUND);
  EXPECT_EQ(ui::read_help_text(49999, lines), store::ERR_NOT_FOUND);
}

TEST_F(HelpEditor, ShiftF10CopiesTheTextToAnotherNumber) {
  ASSERT_EQ(ui::write_help_text(4100, {"Text 4100"}), 0);
  // The target has two lines and the source one, so a copy that merely overwrote the first line
  // would leave "zweite Zeile" behind.
  ASSERT_EQ(ui::write_help_text(1203, {"Alt 1203", "zweite Zeile"}), 0);
  std::string shown;
  // After ENTER the editor stands on 1203, and X overtypes the first letter: "Text 4100" becomes
  // "Xext 4100" there and nowhere else.
  Script s(std::vector<int>{SHIFT_F10} + typed("1203") + std::vector<int>{ENTER, SNAP, 'X', ESC},
           [&] { shown = platform::screen_text(); });
  master::edit_help_text(4100);
  EXPECT_NE(shown.find("Hilfetext Nr. 1203"), std::string::npos) << shown;
  EXPECT_EQ(help(1203), std::vector<std::string>{"Xext 4100"});  // replaced by the copy, then edited
  EXPECT_EQ(help(4100), std::vector<std::string>{"Text 4100"});  // the old number stays
}

TEST_F(HelpEditor, CopyOfANewTextLeavesNothingUnderTheOldNumber) {
  // N is typed before the copy, while 4100 is not yet stored. The unsaved text moves to 4200 along
  // with the editor.
  Script s(std::vector<int>{'N', SHIFT_F10} + typed("4200") + std::vector<int>{ENTER, ESC});
  master::edit_help_text(4100);
  std::vector<std::string> lines;
  EXPECT_EQ(ui::read_help_text(4100, lines), store::ERR_NOT_FOUND);
  EXPECT_EQ(help(4200), std::vector<std::string>{"N"});
}

TEST_F(HelpEditor, InvalidCopyNumberCopiesNothing) {
  ASSERT_EQ(ui::write_help_text(4100, {"Text"}), 0);
  // Zero is refused as a number and ESC abandons the entry. Both runs work on the same stored
  // text, so the checks after the loop cover both.
  for (std::vector<int> number : {typed("0"), std::vector<int>{ESC}}) {
    Script s(std::vector<int>{SHIFT_F10} + number + std::vector<int>{ENTER, ESC});
    master::edit_help_text(4100);
  }
  std::vector<std::string> lines;
  EXPECT_EQ(ui::read_help_text(0, lines), store::ERR_NOT_FOUND);
  EXPECT_EQ(help(4100), std::vector<std::string>{"Text"});
}

}  // namespace
}  // namespace master_test
