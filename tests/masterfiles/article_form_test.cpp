// The article form's two pages: the title of each page beside the mode
// word, and the page keys that stay within the form's pages although the
// supplier field, on page 1, is the dictionary's last.
#include "editor_fixture.h"

namespace masterfiles_test {

namespace {

class ArticleForm : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    add_supplier("00001", "Meier");
    current_supplier_is("00001");
  }
};

TEST_F(ArticleForm, SecondPageKeepsItsTitleBesideTheModeWord) {
  auto shots = edit(F_AARTIKEL, master::MODE_NEW, std::vector<int>{'A', '1', ENTER, SNAP, PGDN, SNAP} + quit_edit() +
                                                      std::vector<int>{ESC});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(row_of(shots[0], 0).find("Artikel-Datei"), std::string::npos) << shots[0];
  EXPECT_NE(row_of(shots[0], 0).find("neu erfassen"), std::string::npos) << shots[0];
  std::string title = row_of(shots[1], 0);
  EXPECT_NE(title.find("Seite 2: Bestand und Umsatz  neu erfassen"), std::string::npos) << shots[1];
}

TEST_F(ArticleForm, PageKeysGoToTheNeighbouringPageAndStopAtTheLast) {
  struct Case {
    const char* number;
    std::vector<int> moves;
    std::string typed;
    int slot;  // where the typed value must land
    bool text;
  } cases[] = {
      {"A2", {PGDN, PGDN}, "77", 15, false},  // PgDn on the last page: its last field
      {"A3", {PGDN, PGUP}, "J", 36, true},    // PgUp from page 2: the last field of page 1
      {"A4", {PGDN}, "12", 10, false},        // PgDn from page 1: the first field of page 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    std::vector<int> keys =
        typed(c.number) + std::vector<int>{ENTER} + c.moves + typed(c.typed) + std::vector<int>{ENTER, F1, ESC};
    edit(F_AARTIKEL, master::MODE_NEW, keys);
    ASSERT_EQ(find(F_AARTIKEL, {{30, "00001"}, {0, c.number}}), 0);
    if (c.text) EXPECT_EQ(trimmed(F_AARTIKEL, c.slot), c.typed);
    else EXPECT_DOUBLE_EQ(get_double(F_AARTIKEL, c.slot), std::stod(c.typed));
    EXPECT_EQ(trimmed(F_AARTIKEL, 30), "00001") << "the supplier is not typed over";
  }
}

}  // namespace

}  // namespace masterfiles_test
