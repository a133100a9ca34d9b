// The items of "L i s t e n" open their list's dialog, not the notice of a
// module missing from the build; a whole run from the menu writes its CSV.
#include "lists_fixture.h"
#include "shell/dispatch.h"
#include "shell/menu_tables.h"
#include "slots/rabatt.h"

namespace lists_test {
namespace {

// Adds nothing to its base; it gives the menu tests a suite name of their own.
class ListMenuTest : public ListsTest {};

TEST_F(ListMenuTest, EachListItemShowsItsDialog) {
  struct Case {
    int type;
    const char* title;
    // True when a choice of the sort order comes before the dialog and has to be confirmed with
    // one more key.
    bool sort_menu;
  };
  const Case cases[] = {
      {1, "Kunden - Liste", true},          {2, "Kunden - Adressaufkleber", true},
      {10, "Artikel - Kurzliste", true},    {11, "Leistungstext - Liste", true},
      {12, "Artikel Inventur - Liste", true}, {18, "Inventur - Zählliste", true},
      {13, "Artikel - Preisliste", true},   {17, "Artikel - Preisliste", true},
      {19, "Artikel-Etiketten", true},      {20, "Jumbo Leistung / Material", true},
      {21, "Jumbo - Kurz - Liste", true},   {22, "Jumbo Leistung / Material", true},
      {70, "Warengruppen - Liste", true},   {71, "Rabattgruppen - Liste", false},
      {80, "Lieferanten - Liste", true},
  };
  for (const Case& c : cases) {
    // The keys are laid down before the action runs: ENTER accepts the sort order where there is
    // one, SNAP captures the dialog, ESC leaves it. An ENTER too many would go into the dialog's
    // first field.
    std::vector<int> keys;
    if (c.sort_menu) keys.push_back(ENTER);
    keys.insert(keys.end(), {SNAP, ESC});
    Script s(keys);
    shell::run_action({shell::Action::LIST, c.type}, "Eintrag");
    // Stops the test before the first snapshot is accessed if the dialog never came up.
    ASSERT_EQ(s.snapshots.size(), 1u) << c.type;
    EXPECT_NE(s.snapshots[0].find(c.title), std::string::npos) << c.type << "\n" << s.snapshots[0];
    EXPECT_EQ(s.snapshots[0].find("Ausbaustufe"), std::string::npos) << c.type;
    // Leaving with ESC has to close the dialog and the sort menu under it, or the next case would
    // start on a screen with leftover windows.
    EXPECT_EQ(ui::window_depth(), 0) << c.type;
  }
}

TEST_F(ListMenuTest, ARunFromTheMenuWritesTheCsvFile) {
  // The numbers that are not set here are expected in the row below as 0,000 and 0,00, next to the
  // discount of 12,50.
  add(F_RABATT, {{slots::rabatt::RABATTGRUPPE, "R1"}, {slots::rabatt::TEXT, "Kabel"}, {slots::rabatt::LIEFERANT, "00001"}},
      {{slots::rabatt::RABATT, 12.5}});
  // From, to, output "C", then the notice is acknowledged.
  Script s({ENTER, ENTER, 'C', ENTER, SNAP, ENTER});
  shell::run_action({shell::Action::LIST, 71}, "Eintrag");
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("LISTE71.CSV geschrieben: 1 Zeilen"), std::string::npos) << s.snapshots[0];
  std::string csv = testenv::file_bytes("LISTE71.CSV");
  // The leading line end proves that the row is not the first in the file, so a heading stands
  // before it.
  EXPECT_NE(csv.find("\r\nR1;Kabel;0,000;0,00;12,50;\r\n"), std::string::npos) << csv;
  EXPECT_EQ(ui::window_depth(), 0);
}

}  // namespace
}  // namespace lists_test

namespace lists_test {
namespace {

// The two outputs that write no CSV have to end with all windows closed too. The row of ESC keys
// at the end closes whatever the run leaves waiting for a key.
TEST_F(ListMenuTest, PrinterAndScreenRunsLeaveNoWindow) {
  add(F_RABATT, {{slots::rabatt::RABATTGRUPPE, "R1"}, {slots::rabatt::TEXT, "Kabel"}, {slots::rabatt::LIEFERANT, "00001"}});
  for (int out : {'D', 'B'}) {
    Script s({ENTER, ENTER, out, ENTER, ESC, ESC, ESC, ESC});
    shell::run_action({shell::Action::LIST, 71}, "Eintrag");
    EXPECT_EQ(ui::window_depth(), 0) << char(out);
  }
  add_customer(1, "Meier");
  {
    // The inner block ends this script's life before the next one is set up further down.
    Script s({ENTER, ENTER, ENTER, ENTER, ESC, ESC, ESC, ESC});
    shell::run_action({shell::Action::LIST, 2}, "Eintrag");
    EXPECT_EQ(ui::window_depth(), 0) << "labels";
  }
  Script s({'J', ESC, ESC, ESC});
  shell::run_action({shell::Action::MATCHCODE_LIST, 1}, "Eintrag");
  EXPECT_EQ(ui::window_depth(), 0);
}

}  // namespace
}  // namespace lists_test

namespace lists_test {
namespace {

TEST_F(ListMenuTest, F7InARangeFieldTakesTheKeyOfTheRecordChosenFromTheList) {
  for (int n : {1, 2, 3}) add_customer(n, n == 1 ? "Meier" : n == 2 ? "Schulz" : "Wagner");
  // Empties the record left from the last customer added, so that the number in the field can come
  // only from the choice in the list.
  clear_record(F_AKUNDEN);
  // Sorted by number; F7 in "von", the second customer chosen; "bis"
  // left blank, no group, output C; the notice is acknowledged.
  Script s({ENTER, ext(platform::SCAN_F7), ext(platform::SCAN_DOWN), ENTER, SNAP, ENTER, ENTER, ENTER, 'C', ENTER,
            ENTER});
  shell::run_action({shell::Action::LIST, 1}, "Eintrag");
  ASSERT_EQ(s.snapshots.size(), 1u);
  // The key is taken over as the record holds it, right-justified in five places.
  EXPECT_NE(s.snapshots[0].find("von   :  ►    2◄"), std::string::npos) << s.snapshots[0];
  // The type is written with two digits in the file name, so list 1 goes to LISTE01.CSV.
  std::string csv = testenv::file_bytes("LISTE01.CSV");
  // The range runs from customer 2 and a blank "bis" sets no upper end: number 1 is left out,
  // number 3 is still in.
  EXPECT_EQ(csv.find("Meier"), std::string::npos) << csv;
  EXPECT_NE(csv.find("Schulz"), std::string::npos) << csv;
  EXPECT_NE(csv.find("Wagner"), std::string::npos) << csv;
  EXPECT_EQ(ui::window_depth(), 0);
}

}  // namespace
}  // namespace lists_test
