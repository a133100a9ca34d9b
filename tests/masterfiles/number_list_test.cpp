// F7 on the number field of every master form opens the list of that file,
// as the forms' key line promises; the chosen record is shown in the form.
#include "editor_fixture.h"
#include "store/dictionary.h"

namespace masterfiles_test {

namespace {

class NumberList : public EditorTest {
 protected:
  // The form's cells of the number field in a captured screen.
  static std::string number_field(const std::string& screen, int file) {
    const FieldDescriptor* d = field_descriptor(file, 0);
    if (!d) return "";
    return row_of(screen, d->row).substr(size_t(d->col), size_t(d->length));
  }
};

TEST_F(NumberList, F7OnTheNumberFieldListsTheFileAndShowsTheChosenRecord) {
  add_supplier("00011", "Erster Lieferant");
  add_supplier("00022", "Zweiter Lieferant");
  add_article("     ", "A-100", "Rohr");  // articles and groups: of the current supplier (none here)
  add_article("     ", "A-200", "Muffe");
  add(F_AJUMBO, {{0, "J-100"}, {1, "Bad komplett"}});
  add(F_AJUMBO, {{0, "J-200"}, {1, "Dusche"}});
  add(F_AREBU, {{0, "R10001"}, {1, "    1"}});
  add(F_AREBU, {{0, "R10002"}, {1, "    1"}});
  add_group("     ", "100", "Rohre");
  add_group("     ", "200", "Formteile");
  add(F_RABATT, {{0, "RA01"}});
  add(F_RABATT, {{0, "RA02"}});
  struct Case {
    int file;
    const char* second;  // the second record of the list, as the field shows it
  } cases[] = {
      {F_ALIEFER, "00022"}, {F_AARTIKEL, "A-200"}, {F_AJUMBO, "J-200"},
      {F_AREBU, "R10002"},  {F_WGRUPPE, "200"},    {F_RABATT, "RA02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(file_name(c.file));
    platform::reset_beep_count();
    auto shots = edit(c.file, master::MODE_CHANGE, std::vector<int>{F7, SNAP, DOWN, ENTER, SNAP} + quit_edit() +
                                                       std::vector<int>{ESC});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0].find(c.second), std::string::npos) << "the list shows the file\n" << shots[0];
    std::string shown = number_field(shots[1], c.file);
    EXPECT_EQ(shown.substr(0, std::string(c.second).size()), c.second) << shots[1];
  }
}

}  // namespace

}  // namespace masterfiles_test
