// Jumbo articles through the form: component lines looked up as they are
// typed, lines inserted and deleted, and the supplier the editor found
// given back when it ends.
#include "editor_fixture.h"
#include "slots/ajumbo.h"

namespace masterfiles_test {

namespace {

// A Jumbo record has 18 component lines; on the form they begin at screen row 4, so line k is
// looked for at FIRST_LINE_ROW + k.
constexpr int LINES = 18, FIRST_LINE_ROW = 4;

// Tests enter a Jumbo "J1" by keys, save it with F1 and then compare the stored record through
// stored_lines(), so what they check is the file and not just the screen.
class JumboEditor : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    add_supplier("00001", "Meier");
    add_supplier("00002", "Schulze");
    // The one article most tests have: R1 can be looked up, other numbers are unknown.
    add_article("00001", "R1", "Kupferrohr 10 mm", "", "m");
    current_supplier_is("00001");
  }
  // A Jumbo with components A01.. of supplier 00001, quantities 1, 2, ...
  static void add_jumbo(int lines) {
    // Lines beyond `lines` stay as cleared, without article, quantity or supplier, and read back
    // as "/0/".
    clear_record(F_AJUMBO);
    set_text(F_AJUMBO, slots::ajumbo::NUMMER, "J1");
    set_text(F_AJUMBO, slots::ajumbo::TEXT, "Rohrleitung");
    for (int k = 0; k < lines; ++k) {
      char nr[16];
      std::snprintf(nr, sizeof nr, "A%02d", k + 1);
      // Article and quantity slots alternate, so they advance by 2 per line, while the suppliers
      // lie in a block of their own and advance by 1: the third line (k = 2) uses ARTIKEL01 + 4,
      // MENGE01 + 4 and LIEFERANT01 + 2.
      set_text(F_AJUMBO, slots::ajumbo::ARTIKEL01 + 2 * k, nr);
      set_double(F_AJUMBO, slots::ajumbo::MENGE01 + 2 * k, k + 1);
      set_text(F_AJUMBO, slots::ajumbo::LIEFERANT01 + k, "00001");
    }
    ASSERT_EQ(add_record(F_AJUMBO, record_of(F_AJUMBO)), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }
  static std::vector<std::string> stored_lines() {
    // Fetches the record anew, as the fields are read from its record area afterwards. The test of
    // the typed components also reads TEXT from there after this call.
    EXPECT_EQ(find(F_AJUMBO, {{slots::ajumbo::NUMMER, "J1"}}), 0);
    std::vector<std::string> out;
    // A line becomes "article/quantity/supplier", the quantity cut to a whole number: R1 with 2.0
    // of supplier 00001 gives "R1/2/00001".
    for (int k = 0; k < LINES; ++k)
      out.push_back(trimmed(F_AJUMBO, slots::ajumbo::ARTIKEL01 + 2 * k) + "/" +
                    std::to_string(int(get_double(F_AJUMBO, slots::ajumbo::MENGE01 + 2 * k))) + "/" +
                    trimmed(F_AJUMBO, slots::ajumbo::LIEFERANT01 + k));
    return out;
  }
  static std::vector<int> open_j1() { return std::vector<int>{'J', '1', ENTER}; }
};

// "XX" is refused and its field emptied with the cursor staying there, so "J7" lands in the same
// second line. No quantity is typed for J7, which is why it is stored with 0.
TEST_F(JumboEditor, TypedComponentsAreLookedUpAndUnknownArticlesRefused) {
  auto shots = edit(F_AJUMBO, master::MODE_NEW,
                    open_j1() + std::vector<int>{ENTER, ENTER} + typed("R1") + std::vector<int>{ENTER} + typed("2") +
                        std::vector<int>{ENTER} + typed("XX") + std::vector<int>{ENTER, SNAP} + typed("J7") +
                        std::vector<int>{ENTER, SNAP, F1, ESC});
  const std::string& refused = shots[0];
  EXPECT_NE(row_of(refused, FIRST_LINE_ROW).find("m    Kupferrohr 10 mm"), std::string::npos) << refused;
  EXPECT_NE(row_of(refused, FIRST_LINE_ROW + 1).find("Artikel nicht angelegt !"), std::string::npos) << refused;
  EXPECT_EQ(row_of(refused, FIRST_LINE_ROW + 1).find("XX"), std::string::npos) << "the number stays";
  EXPECT_NE(row_of(shots[1], FIRST_LINE_ROW + 1).find("---> J u m b o !"), std::string::npos) << shots[1];
  std::vector<std::string> lines = stored_lines();
  EXPECT_EQ(lines[0], "R1/2/00001");
  EXPECT_EQ(lines[1], "J7/0/00001");
  EXPECT_EQ(lines[2], "/0/00001");  // a new Jumbo's lines belong to the current supplier
  EXPECT_EQ(trimmed(F_AJUMBO, slots::ajumbo::TEXT), "Kupferrohr 10 mm");  // the description of its first article
}

TEST_F(JumboEditor, InsertingALineMovesTheOthersDownAndLosesOnlyTheBlankLastLine) {
  add_jumbo(17);
  std::vector<std::string> before = stored_lines();
  edit(F_AJUMBO, master::MODE_CHANGE, open_j1() + std::vector<int>{HOME, F4, F1, ESC});
  std::vector<std::string> after = stored_lines();
  EXPECT_EQ(after[0], "/0/00001");
  for (int k = 1; k < LINES; ++k) EXPECT_EQ(after[k], before[k - 1]) << k;
}

// F1 still saves after the refusal, so the comparison shows that the refused insertion left the
// lines in the editor alone too.
TEST_F(JumboEditor, InsertingIntoAFullListIsRefused) {
  add_jumbo(LINES);
  std::vector<std::string> before = stored_lines();
  platform::reset_beep_count();
  edit(F_AJUMBO, master::MODE_CHANGE, open_j1() + std::vector<int>{HOME, F4, F1, ESC});
  EXPECT_EQ(stored_lines(), before);
  EXPECT_GT(platform::beep_count(), 0);
}

// The line that becomes free at the end has no supplier ("/0/"), unlike an inserted one, which
// reads "/0/00001".
TEST_F(JumboEditor, DeletingTheFirstLineOfAFullListLeavesTheLastEmpty) {
  add_jumbo(LINES);
  std::vector<std::string> before = stored_lines();
  edit(F_AJUMBO, master::MODE_CHANGE, open_j1() + std::vector<int>{HOME, F3, F1, ESC});
  std::vector<std::string> after = stored_lines();
  for (int k = 0; k < LINES - 1; ++k) EXPECT_EQ(after[k], before[k + 1]) << k;
  EXPECT_EQ(after[LINES - 1], "/0/");
}

// The component belongs to 00002 while 00001 is current. Moving onto its line switches the
// supplier shown in row 24.
TEST_F(JumboEditor, TheLinesSupplierBecomesCurrentAndTheEntrySupplierIsGivenBack) {
  add_article("00002", "S1", "Schelle");
  clear_record(F_AJUMBO);
  set_text(F_AJUMBO, slots::ajumbo::NUMMER, "J1");
  set_text(F_AJUMBO, slots::ajumbo::ARTIKEL01, "S1");
  set_double(F_AJUMBO, slots::ajumbo::MENGE01, 1);
  set_text(F_AJUMBO, slots::ajumbo::LIEFERANT01, "00002");
  ASSERT_EQ(add_record(F_AJUMBO, record_of(F_AJUMBO)), 0);
  shell::wire_module_hooks();
  auto shots = edit(F_AJUMBO, master::MODE_CHANGE, open_j1() + std::vector<int>{HOME, SNAP} + quit_edit() + std::vector<int>{ESC});
  EXPECT_NE(row_of(shots[0], 24).find("Schulze"), std::string::npos) << row_of(shots[0], 24);
  EXPECT_NE(row_of(shots[0], FIRST_LINE_ROW).find("Schelle"), std::string::npos) << shots[0];
  EXPECT_STREQ(master::current_supplier(), "00001");
  // Read from the live screen, because the last SNAP was taken while the editor was still running.
  EXPECT_NE(platform::screen_row(24).find("Meier"), std::string::npos);
}

}  // namespace

}  // namespace masterfiles_test

namespace masterfiles_test {

namespace {

// Both suppliers have an article R1, so the list is told apart by the text "Fremdrohr". Down moves
// from R1 to R2, and without a typed quantity the line is stored with 0.
TEST_F(JumboEditor, F7OnAComponentChoosesFromTheCurrentSuppliersArticles) {
  add_article("00001", "R2", "Rohrbogen");
  add_article("00002", "R1", "Fremdrohr");
  auto shots = edit(F_AJUMBO, master::MODE_NEW,
                    open_j1() + std::vector<int>{ENTER, ENTER, F7, SNAP, DOWN, ENTER, F1, ESC});
  EXPECT_EQ(shots[0].find("Fremdrohr"), std::string::npos) << shots[0];
  std::vector<std::string> lines = stored_lines();
  EXPECT_EQ(lines[0], "R2/0/00001");
}

}  // namespace

}  // namespace masterfiles_test
