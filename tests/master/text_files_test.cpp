// "Kopf & Fußtext     Datei": texts created, edited and deleted by number
// or from the list.
#include "master/text_files.h"

#include "master_fixture.h"
#include "platform/cp437.h"

namespace master_test {
namespace {

// Runs the text menu with scripted keys and checks both the screen and the records left behind.
// ENTER on the opening menu leads to creating, DOWN and ENTER to deleting. The Script callback
// reads the screen at each SNAP, while the dialogue is still open.
class TextFiles : public MasterTest {};

TEST_F(TextFiles, CreateATextByItsNumber) {
  std::string mode;
  // The three ESC keys leave the line editor, which stores the text, then the number prompt, then
  // the menu.
  Script s(std::vector<int>{ENTER, SNAP} + typed("neu1") + std::vector<int>{ENTER} + typed("Hallo") +
               std::vector<int>{ESC, ESC, ESC},
           [&] { mode = text_at(0, 38, 8); });
  master::text_file_menu(store::F_LANGTEXT);
  EXPECT_EQ(mode, "erfassen");
  EXPECT_EQ(stored_lines(store::F_LANGTEXT, "NEU1    "), std::vector<std::string>{"Hallo"});  // typed in capitals
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(TextFiles, DeleteATextChosenFromTheList) {
  store_lines(store::F_LANGTEXT, "AAA     ", {"Erster"});
  store_lines(store::F_LANGTEXT, "BBB     ", {"Zweiter"});
  std::string question, mode;
  Script s({DOWN, ENTER, SNAP, F7, DOWN, ENTER, SNAP, 'J', ENTER, ESC, ESC}, [&] {
    // The first SNAP finds mode empty and fills it; the second, at the confirmation, fills
    // question.
    if (mode.empty()) mode = text_at(0, 38, 8);
    else question = platform::screen_text();
  });
  master::text_file_menu(store::F_LANGTEXT);
  // Eight columns are read, so the seven-letter word needs its trailing blank.
  EXPECT_EQ(mode, "löschen "_cp);
  EXPECT_NE(question.find("Wirklich löschen"), std::string::npos) << question;
  EXPECT_NE(question.find("Zweiter"), std::string::npos);  // the text is shown before it goes
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, "BBB     "));
  EXPECT_TRUE(text_exists(store::F_LANGTEXT, "AAA     "));
}

TEST_F(TextFiles, DeletingATextThatIsNotThereOnlySounds) {
  Script s(std::vector<int>{DOWN, ENTER} + typed("FEHLT") + std::vector<int>{ENTER, ESC, ESC});
  master::text_file_menu(store::F_LANGTEXT);
  EXPECT_EQ(platform::beep_count(), 1);
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, "FEHLT   "));
}

}  // namespace
}  // namespace master_test
