// Two workstations saving one customer: a customer entered as new at both
// is never merged into the one stored first, and a field both changed is
// shown and overwritten only when the user says so; every other field
// merges as a whole.
#include "editor_fixture.h"
#include "other_instance.h"

namespace masterfiles_test {

namespace {

constexpr int NAME_ROW = 8;

class ConcurrentSave : public EditorTest {
 protected:
  // Runs the editor; `at_snap` runs at each SNAP (with its number).
  static std::vector<std::string> edit_with(int mode, std::vector<int> keys, const std::function<void(int)>& at_snap) {
    int n = 0;
    Script s(std::move(keys), [&] { at_snap(n++); });
    master::edit_master_file(F_AKUNDEN, 0, mode);
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
  // From the first editable field of the customer form.
  static std::vector<int> down(int n) { return std::vector<int>(size_t(n), DOWN); }
  static constexpr int TO_NAME = 4, NAME_TO_STREET = 2;
};

TEST_F(ConcurrentSave, ACustomerEnteredAsNewAtBothIsRefusedAtTheSecondAndTheFormStays) {
  ASSERT_EQ(close_file_set(), 0);
  OtherInstance other([](int) {
    clear_record(F_AKUNDEN);
    take_before_image(F_AKUNDEN);
    set_text(F_AKUNDEN, 0, customer_no(4900));
    set_text(F_AKUNDEN, 5, "Berta");
    set_text(F_AKUNDEN, 8, "Frankfurt");
    return master::store_record(F_AKUNDEN, true);
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  // The number is free when it is typed here; the other workstation saves
  // it while the name is typed.
  auto shots = edit_with(master::MODE_NEW,
                         typed("4900") + std::vector<int>{ENTER} + down(TO_NAME) + text("Anna") +
                             std::vector<int>{DOWN, DOWN} + text("Amselweg") +
                             std::vector<int>{SNAP, F1, SNAP, ENTER, SNAP} + quit_edit() + std::vector<int>{ESC},
                         [&](int n) {
                           if (n == 0) {
                             EXPECT_EQ(other.run(0), 0);
                           }
                         });
  EXPECT_EQ(other.finish(), 0);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots[1].find("Nummer inzwischen vergeben ! Nicht gespeichert."), std::string::npos) << shots[1];
  EXPECT_NE(row_of(shots[2], NAME_ROW).find("Anna"), std::string::npos) << shots[2];
  EXPECT_EQ(count(F_AKUNDEN), 1);
  ASSERT_EQ(find(F_AKUNDEN, {{0, customer_no(4900)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, 5), "Berta");
  EXPECT_EQ(trimmed(F_AKUNDEN, 7), "");
  EXPECT_EQ(trimmed(F_AKUNDEN, 8), "Frankfurt");
}

TEST_F(ConcurrentSave, AFieldBothChangedIsShownAndOverwrittenOnlyOnYes) {
  struct Case {
    int customer;
    char answer;
    const char* name;
  } cases[] = {{1, 'J', "Meier"}, {2, 'N', "Mustermann-Schulz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    add_customer(c.customer, "Mustermann", "Weg 1", "Altstadt");
    ASSERT_EQ(close_file_set(), 0);
    OtherInstance other([](int number) {
      clear_record(F_AKUNDEN);
      set_text(F_AKUNDEN, 0, customer_no(number));
      if (master::lookup_record(F_AKUNDEN, 1, 5) != 0) return -2;
      set_text(F_AKUNDEN, 5, "Mustermann-Schulz");
      set_text(F_AKUNDEN, 8, "Neustadt");
      return master::store_record(F_AKUNDEN);
    });
    ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
    auto shots = edit_with(master::MODE_CHANGE,
                           std::vector<int>{'0' + c.customer, ENTER} + down(TO_NAME) + std::vector<int>{F2} + text("Meier") +
                               down(NAME_TO_STREET) + std::vector<int>{F2} + text("Neuer Weg 2") +
                               std::vector<int>{SNAP, F1, SNAP, c.answer, ENTER, ESC},
                           [&](int n) {
                             if (n == 0) {
                               EXPECT_EQ(other.run(c.customer), 0);
                             }
                           });
    EXPECT_EQ(other.finish(), 0);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[1].find("Inzwischen an einem anderen Arbeitsplatz geändert :"), std::string::npos) << shots[1];
    EXPECT_NE(shots[1].find("Mustermann-Schulz"), std::string::npos) << shots[1];
    EXPECT_NE(shots[1].find("Diese Felder überschreiben  (J/N) :"), std::string::npos) << shots[1];
    EXPECT_EQ(shots[1].find("Neustadt"), std::string::npos) << "only the fields both changed are listed\n" << shots[1];
    ASSERT_EQ(find(F_AKUNDEN, {{0, customer_no(c.customer)}}), 0);
    EXPECT_EQ(trimmed(F_AKUNDEN, 5), c.name);
    EXPECT_EQ(trimmed(F_AKUNDEN, 7), "Neuer Weg 2");
    EXPECT_EQ(trimmed(F_AKUNDEN, 8), "Neustadt");
  }
}

}  // namespace

}  // namespace masterfiles_test
