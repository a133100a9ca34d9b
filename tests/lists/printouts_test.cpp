// Whole printouts of one list per layout family against golden files:
// blocks per record (customers), address labels, one line per record with
// a closing line (personnel). A difference shows as the printout written
// next to the golden file's name with ".actual".
#include <fstream>

#include "lists_fixture.h"
#include "slots/aparams.h"

namespace lists_test {
namespace {

class PrintoutsTest : public ListsTest {
 protected:
  // The comparison is byte for byte, which is why the copy is written in binary mode: no newline
  // is converted on the way. EXPECT rather than ASSERT lets a test go on after a mismatch, so
  // CustomerList still checks its filter.
  void expect_golden(const std::string& name, const std::string& text) {
    auto path = testenv::source_dir() / "tests" / "lists" / "golden" / name;
    std::string want = testenv::file_bytes(path);
    if (want != text) {
      std::ofstream(testenv::binary_dir() / (name + ".actual"), std::ios::binary) << text;
    }
    EXPECT_EQ(want, text) << name;
  }
  // The group goes into SUCHBEGRIFF, the field the filter test selects by. The street carries n,
  // so two customers differ in more than number and name.
  static void customer(int n, const std::string& first, const std::string& name, const std::string& addition,
                       const std::string& group) {
    add(F_AKUNDEN, {{slots::akunden::NUMMER, customer_no(n)}, {slots::akunden::ANREDE, "Herrn"},
                    {slots::akunden::VORNAME, first}, {slots::akunden::NAME, name}, {slots::akunden::ZUSATZ, addition},
                    {slots::akunden::STRASSE, "Hauptstraße " + std::to_string(n)}, {slots::akunden::ORT, "12345 Neustadt"},
                    {slots::akunden::TELEFON, "0123/4567"}, {slots::akunden::INFO1, "Stammkunde"},
                    {slots::akunden::SUCHBEGRIFF, group}});
  }
};

TEST_F(PrintoutsTest, CustomerList) {
  customer(1, "Hans", "Müller", "Dipl.-Ing.", "PRIVAT");
  // Empty first name and addition test how the layout treats blank fields.
  customer(2, "", "Schmidt GmbH", "", "GEWERBE");
  expect_golden("customers.txt", printout(1));
  // The customer group filter compares over the length entered.
  lists::ListSelection s;
  s.filter = "GEW";
  std::string out = printout(1, s);
  // "GEW" matches the first three letters of GEWERBE but not PRIVAT, so one of the two customers
  // is left.
  EXPECT_EQ(last_run.records, 1);
  EXPECT_NE(out.find("Schmidt GmbH"), std::string::npos);
}

TEST_F(PrintoutsTest, AddressLabels) {
  set_text(F_APARAMS, slots::aparams::ABSENDER, "Elektro Meier, Postfach 1, 12345 Neustadt");
  set_int16(F_APARAMS, slots::aparams::ETIKETT_ABSTAND, 2);
  // The setters above change only the working record; this call stores it.
  ASSERT_EQ(write_single_record(F_APARAMS), 0);
  customer(1, "Hans", "Müller", "Dipl.-Ing.", "PRIVAT");
  customer(2, "", "Schmidt GmbH", "", "GEWERBE");
  expect_golden("labels.txt", printout(2));
}

TEST_F(PrintoutsTest, PersonnelListWithAverageMinuteWage) {
  add(F_APERS, {{slots::apers::NUMMER, "001"}, {slots::apers::NAME, "Meier"}}, {{slots::apers::STUNDENLOHN, 30.0}});
  add(F_APERS, {{slots::apers::NUMMER, "002"}, {slots::apers::NAME, "Schulz"}}, {{slots::apers::STUNDENLOHN, 42.0}});
  // Hourly wages of 30 and 42 average 36, which is 0.60 a minute. The mean differs from both
  // wages, so taking just one of them would show.
  expect_golden("personnel.txt", printout(30));
}

TEST_F(PrintoutsTest, NoStaffGivesAMinuteWageOfNothing) {
  // No staff record is added, so the average has a count of zero to divide by.
  std::string out = printout(30);
  EXPECT_NE(out.find("Mittellohn-Minute =       0.00 EUR\n"), std::string::npos) << out;
}

TEST(ListRatios, DivisionByACountOfNothingIsNothing) {
  struct Case {
    double value, count, want;
  } cases[] = {{45000.0, 15000.0, 3.0}, {45000.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {72.0, 2.0, 36.0}};
  // Plain division would give infinity for 45000/0 and NaN for 0/0, and either would end up in a
  // printed column.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(lists::ratio_or_zero(c.value, c.count), c.want) << c.value << "/" << c.count;
}

TEST_F(PrintoutsTest, LaterPagesBeginWithTheCarryOverOfThePageBefore) {
  for (int i = 1; i <= 12; ++i) customer(i, "", "Kunde " + std::to_string(i), "", "");
  lists::ListDefinition l;
  ASSERT_TRUE(lists::list_definition(1, l));
  // Seven lines a customer: page 1 takes nine.
  auto print = l.print_record;
  // The original function is captured by value because l.print_record is overwritten here; calling
  // it through l would make the lambda call itself.
  l.print_record = [print](lists::ListPage& p, lists::RunningSums& sums) {
    print(p, sums);
    sums[0] += 1.5;
  };
  l.print_brought_forward = [](lists::ListPage& p, const lists::RunningSums& sums, int previous) {
    // The literal is split because b is a hex digit: written in one piece, the escape \x9a would
    // swallow the first letter of "bertrag". The two bytes are code page characters that the
    // printout returns as "┌Ü".
    p.printf("\xDa\x9a" "bertrag von Seite %3d %10.2f\n", previous, sums[0]);
  };
  std::string out = printout_of(l);
  auto pages = pages_of(out);
  ASSERT_EQ(pages.size(), 2u) << out;
  auto lines = lines_of(pages[1]);
  // Guards the index below, since a short page would otherwise be read past its end.
  ASSERT_GT(lines.size(), 6u);
  // After the head (rule, title, rule, column head, rule) the carry-over.
  EXPECT_EQ(lines[5], "┌Übertrag von Seite   1      13.50") << pages[1];
  EXPECT_EQ(pages[0].find("Übertrag"), std::string::npos);
}

}  // namespace
}  // namespace lists_test
