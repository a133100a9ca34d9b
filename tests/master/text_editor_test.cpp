// The line editor on head and foot texts: what each key does to the lines
// and what is stored when the editor is left.
#include "master/text_editor.h"

#include "master_fixture.h"

namespace master_test {
namespace {

const std::string KEY = "TEST1   ";
constexpr int FIRST_LINE_ROW = 6;  // window 20 at row 3: frame, row 0, rule, then the lines
constexpr int TEXT_COLUMN = 7;

class TextEditor : public MasterTest {
 protected:
  int edit(std::vector<int> keys, const std::string& key = KEY) {
    Script s(std::move(keys));
    return master::edit_text(store::F_LANGTEXT, key.data(), 8, master::HEAD_FOOT_WINDOW);
  }
  std::vector<std::string> lines(const std::string& key = KEY) { return stored_lines(store::F_LANGTEXT, key); }
};

TEST_F(TextEditor, NewTextLeftUntouchedLeavesNoRecord) {
  EXPECT_EQ(edit({ESC}), 0);
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, KEY));
  EXPECT_EQ(edit({ENTER, F1}), 0);  // Enter on the untouched blank line appends nothing
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, KEY));
}

TEST_F(TextEditor, TypedLinesAreStoredWithTheirKey) {
  edit(typed("Sehr geehrte") + std::vector<int>{ENTER} + typed("Damen") + std::vector<int>{ESC});
  EXPECT_EQ(lines(), (std::vector<std::string>{"Sehr geehrte", "Damen"}));
  // An indented last line is typed text, not an empty line to drop.
  edit(std::vector<int>{DOWN, ENTER} + typed("   Ihr Meisterbetrieb") + std::vector<int>{ESC});
  EXPECT_EQ(lines(), (std::vector<std::string>{"Sehr geehrte", "Damen", "   Ihr Meisterbetrieb"}));
}

// Enter on the last line appends a line only when the line was typed into
// or does not begin with a blank.
TEST_F(TextEditor, AppendingAtTheLastLine) {
  struct Case {
    const char* key;
    std::vector<std::string> before;
    std::vector<int> keys;
    std::vector<std::string> after;
    int tones;
  } cases[] = {
      {"UNTOUCH ", {"  eingerueckt"}, {ENTER}, {"  eingerueckt"}, 1},
      {"TEXT    ", {"Text"}, {ENTER, 'Z'}, {"Text", "Z"}, 0},
      {"MOVED   ", {"  eingerueckt"}, {RIGHT, ENTER, 'Z'}, {"  eingerueckt", "Z"}, 0},
      {"TYPED   ", {""}, {' ', ENTER, 'Z'}, {"", "Z"}, 0},
  };
  for (const Case& c : cases) {
    store_lines(store::F_LANGTEXT, c.key, c.before);
    platform::reset_beep_count();
    edit(c.keys + std::vector<int>{ESC}, c.key);
    EXPECT_EQ(lines(c.key), c.after) << c.key;
    EXPECT_EQ(platform::beep_count(), c.tones) << c.key;
  }
}

TEST_F(TextEditor, EnterAppendsUpToLine200) {
  store_lines(store::F_LANGTEXT, KEY, numbered(199));
  edit(std::vector<int>{END, ENTER} + typed("Zeile 200") + std::vector<int>{ENTER, ENTER, ESC});
  std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 200u);
  EXPECT_EQ(l[199], "Zeile 200");
  EXPECT_EQ(platform::beep_count(), 2);  // both Enter on line 200 refused
}

TEST_F(TextEditor, InsertBeforeTheCurrentLine) {
  store_lines(store::F_LANGTEXT, KEY, {"A", "B", "C"});
  edit({DOWN, F4, 'N', ESC});
  EXPECT_EQ(lines(), (std::vector<std::string>{"A", "N", "B", "C"}));
  EXPECT_EQ(platform::beep_count(), 0);
  // On the last line F4 is refused.
  edit({DOWN, DOWN, DOWN, F4, ESC});
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(platform::beep_count(), 1);
}

TEST_F(TextEditor, InsertRefusedAt100LinesWhileEnterStillAppends) {
  store_lines(store::F_LANGTEXT, KEY, numbered(100));
  edit({F4, END, ENTER, 'X', ESC});
  std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 101u);
  EXPECT_EQ(l[0], "Zeile 1");
  EXPECT_EQ(l[100], "X");
  EXPECT_EQ(platform::beep_count(), 1);
}

TEST_F(TextEditor, DeleteLines) {
  store_lines(store::F_LANGTEXT, KEY, {"A", "B", "C"});
  edit({F3, ESC});
  EXPECT_EQ(lines(), (std::vector<std::string>{"B", "C"}));
  // On the last of several lines F3 only sounds.
  edit({DOWN, F3, ESC});
  EXPECT_EQ(lines(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(platform::beep_count(), 1);
}

TEST_F(TextEditor, F3OnTheOnlyLineOffersToDeleteTheText) {
  store_lines(store::F_LANGTEXT, KEY, {"Einzige Zeile"});
  edit({F3, 'N', ENTER, ESC});
  EXPECT_EQ(lines(), (std::vector<std::string>{"Einzige Zeile"}));
  edit({F3, 'J', ENTER});  // the editor ends with the text
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, KEY));
}

TEST_F(TextEditor, ATextThatLostAllItsLinesIsDeleted) {
  store_lines(store::F_LANGTEXT, KEY, {"A", ""});
  edit({F3, ESC});  // one blank line left; its length changed, so it goes
  EXPECT_FALSE(text_exists(store::F_LANGTEXT, KEY));
}

TEST_F(TextEditor, BlankLastLineDroppedOnlyWhenTheLengthChanged) {
  store_lines(store::F_LANGTEXT, KEY, {"A", "B", ""});
  edit({ESC});
  EXPECT_EQ(lines(), (std::vector<std::string>{"A", "B", ""}));  // rewritten as it was
  edit({'X', ESC});  // typed into, same length
  EXPECT_EQ(lines(), (std::vector<std::string>{"X", "B", ""}));
  edit({DOWN, F4, ESC});  // four lines now: the blank last one is dropped
  EXPECT_EQ(lines(), (std::vector<std::string>{"X", "", "B"}));
}

TEST_F(TextEditor, PagingAndScrolling) {
  store_lines(store::F_LANGTEXT, KEY, numbered(20));
  std::vector<std::string> rows_at_snap;
  auto window_row = [](int r) { return text_at(FIRST_LINE_ROW + r, 1, 3); };
  Script s({END, SNAP, PGUP, 'H', PGDN, 'P', HOME, UP, DOWN, 'D', ESC}, [&] {
    rows_at_snap.push_back(window_row(0) + "/" + window_row(13));
  });
  master::edit_text(store::F_LANGTEXT, KEY.data(), 8, master::HEAD_FOOT_WINDOW);
  // End shows lines 7..20 with line 20 on the last row.
  ASSERT_EQ(rows_at_snap.size(), 1u);
  EXPECT_EQ(rows_at_snap[0], "007/020");
  std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 20u);
  EXPECT_EQ(l[5], "Heile 6");    // PgUp from 20: 14 lines up
  EXPECT_EQ(l[19], "Peile 20");   // PgDn from 6 stops at the last line
  EXPECT_EQ(l[1], "Deile 2");     // Home, Up refused on line 1, Down
  EXPECT_EQ(l[0], "Zeile 1");
  EXPECT_EQ(l[18], "Zeile 19");
  EXPECT_EQ(platform::beep_count(), 1);
}

TEST_F(TextEditor, LinesShowWithNumbersInTheWindow) {
  store_lines(store::F_LANGTEXT, KEY, {"Erste", "Zweite"});
  std::string first, second, third;
  Script s({SNAP, ESC}, [&] {
    first = text_at(FIRST_LINE_ROW, 0, 80);
    second = text_at(FIRST_LINE_ROW + 1, 0, 80);
    third = text_at(FIRST_LINE_ROW + 2, 0, 80);
  });
  master::edit_text(store::F_LANGTEXT, KEY.data(), 8, master::HEAD_FOOT_WINDOW);
  EXPECT_EQ(first.substr(1, 3), "001");
  EXPECT_EQ(first.substr(TEXT_COLUMN, 5), "Erste");
  EXPECT_EQ(second.substr(1, 3), "002");
  EXPECT_EQ(third.substr(1, 10), std::string(10, ' '));
}

TEST_F(TextEditor, WithoutItsWindowImageTheEditorDrawsItsOwnFrame) {
  constexpr int NO_SUCH_WINDOW = 499;
  std::string shown;
  Script s({'A', SNAP, ESC}, [&] { shown = platform::screen_text(); });
  EXPECT_EQ(master::edit_text(store::F_LANGTEXT, KEY.data(), 8, NO_SUCH_WINDOW), 0);
  EXPECT_NE(shown.find("F3 Zeile löschen"), std::string::npos) << shown;
  EXPECT_EQ(lines(), std::vector<std::string>{"A"});
  EXPECT_EQ(ui::window_depth(), 0);
}

}  // namespace
}  // namespace master_test
