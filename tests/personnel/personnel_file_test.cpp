// The personnel file through the master-file editor: its form, a new
// staff member entered, his wage changed, his help texts.
#include "personnel_fixture.h"
#include <fstream>
#include <set>

namespace personnel_test {

namespace {

// Enters a staff member through the master-file editor, changes his wage and checks the stored
// record; a second test looks for the help texts in the delivered HILFE.TXT and needs no company
// files.
class PersonnelFile : public PersonnelTest {};

TEST_F(PersonnelFile, ANewStaffMemberIsEnteredAndHisWageChangedOnTheForm) {
  auto shots = edit(F_APERS, master::MODE_NEW,
                    entered("7") + text("Schäfer") + std::vector<int>{ENTER} + entered("18.5") +
                        std::vector<int>{SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Personal-Datei"), std::string::npos) << shots[0];
  EXPECT_NE(row_of(shots[0], 4).find("Schäfer"), std::string::npos) << shots[0];
  ASSERT_EQ(find(F_APERS, {{P::NUMMER, "7"}}), 0);
  EXPECT_EQ(trimmed(F_APERS, P::NAME), "Schäfer");
  EXPECT_DOUBLE_EQ(get_double(F_APERS, P::STUNDENLOHN), 18.5);

  (void)edit(F_APERS, master::MODE_CHANGE, entered("7") + std::vector<int>{ENTER} + entered("21") +
                                               std::vector<int>{F1, ESC});
  // The bare ENTER in the script passes over the name; find then loads the record afresh, so the
  // wage compared is the stored one.
  ASSERT_EQ(find(F_APERS, {{P::NUMMER, "7"}}), 0);
  EXPECT_DOUBLE_EQ(get_double(F_APERS, P::STUNDENLOHN), 21.0);
}

TEST(PersonnelHelp, EveryFieldOfTheFormAndOfTheTimeSheetHasItsText) {
  // If the file cannot be read, the set stays empty and the checks below fail.
  std::ifstream in(testenv::delivered_dir() / "HILFE.TXT", std::ios::binary);
  std::set<unsigned> numbers;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] == '@') numbers.insert(unsigned(std::stoul(line.substr(1))));
  // A form field's text is numbered 100 * F_APERS + slot + 1, so a new field needs an @ line with
  // that number.
  for (int slot : {P::NUMMER, P::NAME, P::STUNDENLOHN})
    EXPECT_TRUE(numbers.count(unsigned(100 * F_APERS + slot + 1))) << slot;
  for (unsigned n = 1; n <= 3; ++n) EXPECT_TRUE(numbers.count(personnel::TIME_SHEET_HELP + n)) << n;
}

}  // namespace

}  // namespace personnel_test
