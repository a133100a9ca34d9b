// Customers through the form: entered, found again by number, by name and
// by a word inside the name; an existing number is not entered twice; the
// salutation code fills both salutations.
#include "editor_fixture.h"
#include "slots/akunden.h"

namespace masterfiles_test {

namespace {

// Drives the customer form from the keyboard and then reads the customer file to see what was
// really stored. Key scripts count fields from the salutation code, where the cursor stands once a
// number is accepted: three steps down is the first name, four the name, six the street. Snapshots
// are taken between keys and compared by screen row, so both the field order and the rows here
// must match the form. After a save the search or number prompt is back, and one more ESC ends the
// editor, except in record mode.
constexpr int NAME_ROW = 8, LIST_FIRST = 4;

class CustomerEditor : public EditorTest {
 protected:
  // Number 1, salutation code 4, then three ENTER to pass both salutations and the first name,
  // which keeps what the code filled in. After the name a double ENTER skips one field to the
  // street. F1 saves and ESC leaves the empty form.
  static std::vector<int> enter_mueller() {
    return std::vector<int>{'1', ENTER, '4', ENTER, ENTER, ENTER, ENTER} + text("Müller Sanitär") +
           std::vector<int>{ENTER, ENTER} + text("Hauptstraße 5") + std::vector<int>{ENTER} + text("8000 München") +
           std::vector<int>{ENTER} + text("089/1") + std::vector<int>{F1, ESC};
  }
};

TEST_F(CustomerEditor, EnteredCustomerIsFoundByNumberByNamePrefixAndByKeyword) {
  edit(F_AKUNDEN, master::MODE_NEW, enter_mueller());
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Müller Sanitär");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::ANREDE), "Firma");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::BRIEFANREDE), "Sehr geehrte Damen und Herren");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::STRASSE), "Hauptstraße 5");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::TELEFON), "089/1");

  auto by_number = edit(F_AKUNDEN, master::MODE_CHANGE, std::vector<int>{'1', ENTER, SNAP} + quit_edit() + std::vector<int>{ESC});
  EXPECT_NE(row_of(by_number[0], NAME_ROW).find("Müller Sanitär"), std::string::npos) << by_number[0];
  // Numbers are held right-aligned in five places, hence the four blanks.
  EXPECT_STREQ(master::current_customer(), "    1");

  // DOWN leaves the number for the name search. The first ENTER opens the list, which shows names
  // in capitals although "mü" was typed small; the second takes the entry under the cursor.
  auto by_name = edit(F_AKUNDEN, master::MODE_CHANGE,
                      std::vector<int>{DOWN} + text("mü") + std::vector<int>{ENTER, SNAP, ENTER, SNAP} + quit_edit() +
                          std::vector<int>{ESC});
  EXPECT_NE(row_of(by_name[0], LIST_FIRST).find("MÜLLER SANITÄR"), std::string::npos) << by_name[0];
  EXPECT_NE(row_of(by_name[1], NAME_ROW).find("Müller Sanitär"), std::string::npos) << by_name[1];

  // F8 in place of ENTER looks for the word anywhere in the name, so "sanit" finds a customer
  // whose name begins with "Müller".
  auto by_word = edit(F_AKUNDEN, master::MODE_CHANGE,
                      std::vector<int>{DOWN} + text("sanit") + std::vector<int>{F8, SNAP, ENTER, SNAP} + quit_edit() +
                          std::vector<int>{ESC});
  EXPECT_NE(row_of(by_word[0], 2).find("Suche SANIT"), std::string::npos) << by_word[0];
  EXPECT_NE(row_of(by_word[1], NAME_ROW).find("Müller Sanitär"), std::string::npos) << by_word[1];
}

TEST_F(CustomerEditor, ChangedFieldIsSavedAndSearchStartsAgain) {
  add_customer(1, "Alt", "Weg 1");
  edit(F_AKUNDEN, master::MODE_CHANGE,
       std::vector<int>{'1', ENTER, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN} + text("Neuer Weg 2") +
           std::vector<int>{F1, SNAP, ESC});
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::STRASSE), "Neuer Weg 2");
  // The name was only passed over with DOWN and must survive the save.
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Alt");
}

TEST_F(CustomerEditor, AnExistingNumberIsShownAndNothingIsWritten) {
  add_customer(1, "Alt", "Weg 1");
  std::vector<std::string> before = keys(F_AKUNDEN);
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  // Copied now, because record_of points at the working record, which the editor and the later
  // find fill again.
  std::vector<uint8_t> stored(record_of(F_AKUNDEN), record_of(F_AKUNDEN) + record_length(F_AKUNDEN));
  platform::reset_beep_count();
  // The record is shown for a moment; then the form is empty again at the
  // number.
  auto shots = edit(F_AKUNDEN, master::MODE_NEW, std::vector<int>{'1', ENTER, SNAP, ESC});
  EXPECT_EQ(row_of(shots[0], NAME_ROW).find("Alt"), std::string::npos) << shots[0];
  EXPECT_GT(platform::beep_count(), 0);
  EXPECT_EQ(keys(F_AKUNDEN), before);
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  // Compares the whole record, so a change in a field the form does not show would be noticed as
  // well.
  EXPECT_EQ(std::memcmp(stored.data(), record_of(F_AKUNDEN), stored.size()), 0);
}

TEST_F(CustomerEditor, SalutationCodeFillsSalutationAndLetterSalutation) {
  struct Case {
    int code;
    const char* salutation;
    const char* letter;
  } cases[] = {
      {1, "Herrn", "Sehr geehrter Herr"},        {2, "Frau", "Sehr geehrte Frau"},
      {3, "Frl.", "Sehr geehrtes Frl."},         {4, "Firma", "Sehr geehrte Damen und Herren"},
      {5, "Familie", "Sehr geehrte Familie"},    {6, "Eheleute", "Sehr geehrte Eheleute"},
      {7, "", ""},
  };
  for (const Case& c : cases) {
    // Each code doubles as the customer number, so every case creates its own customer. Adding the
    // code to '0' yields one key, which limits the table to codes 1 to 9.
    edit(F_AKUNDEN, master::MODE_NEW, std::vector<int>{'0' + c.code, ENTER, '0' + c.code, ENTER, F1, ESC});
    ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(c.code)}}), 0) << c.code;
    EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::ANREDE), c.salutation) << c.code;
    EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::BRIEFANREDE), c.letter) << c.code;
    // Read untrimmed: the letter salutation fills its 40 characters with blanks, for code 7 too,
    // where the text is empty.
    EXPECT_EQ(get_text(F_AKUNDEN, slots::akunden::BRIEFANREDE).size(), 40u);
  }
}

TEST_F(CustomerEditor, EscWithoutSavingLeavesNothingBehind) {
  // Number and salutation code are entered before leaving, so there is input that could have been
  // stored by mistake.
  edit(F_AKUNDEN, master::MODE_NEW, std::vector<int>{'5', ENTER, '1', ENTER} + quit_edit() + std::vector<int>{ESC});
  EXPECT_EQ(count(F_AKUNDEN), 0);
}

TEST_F(CustomerEditor, CtrlPageDownSavesAndShowsTheNextCustomerByTheLastSearch) {
  add_customer(1, "Adam");
  add_customer(2, "Berg");
  auto shots = edit(F_AKUNDEN, master::MODE_CHANGE,
                    std::vector<int>{'1', ENTER, DOWN, DOWN, DOWN} + text("Anna") +
                        std::vector<int>{CTRL_PGDN, SNAP, CTRL_PGDN, SNAP} + quit_edit() + std::vector<int>{ESC});
  EXPECT_NE(row_of(shots[0], NAME_ROW).find("Berg"), std::string::npos) << shots[0];
  EXPECT_GT(platform::beep_count(), 0);  // no customer after the last
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(1)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::VORNAME), "Anna");
}

}  // namespace

}  // namespace masterfiles_test

namespace masterfiles_test {

namespace {

TEST_F(CustomerEditor, ModeThreeEditsTheRecordInTheWorkingRecordAndEndsWithTheSave) {
  // As the order entry hands over a customer that does not exist yet.
  clear_record(F_AKUNDEN);
  // Taken from the cleared record before number and name are set, so both already differ from the
  // before image when the form opens.
  take_before_image(F_AKUNDEN);
  set_text(F_AKUNDEN, slots::akunden::NUMMER, customer_no(9));
  set_text(F_AKUNDEN, slots::akunden::NAME, "Neu");
  // No number is typed, as the cursor starts at the salutation code, and no ESC follows F1, as the
  // save itself ends the editor.
  auto shots = edit(F_AKUNDEN, master::MODE_RECORD, std::vector<int>{SNAP, '2', ENTER, F1});
  EXPECT_NE(row_of(shots[0], NAME_ROW).find("Neu"), std::string::npos) << shots[0];
  ASSERT_EQ(find(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(9)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Neu");
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::ANREDE), "Frau");
}

}  // namespace

}  // namespace masterfiles_test
