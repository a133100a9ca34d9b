// The customer functions on the delivered layouts: the open items with
// their totals by dunning level, the information lines stored by merging
// only what was changed, the customer search, and the working records of
// the caller given back.
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "tools/customer_lookup.h"
#include "tools_fixture.h"

namespace tools_test {

namespace {

using store::F_AKUNDEN;
using store::F_AREBU;

// Window image 30 (interior from row 4, column 12); the open-items view
// (interior from row 2, column 4).
constexpr int OI_ROW = 4, OI_COL = 12;
// Below this origin the totals stand on row +1 and the list on rows +4 to +21, which makes 18
// visible receivables.
constexpr int V_ROW = 2, V_COL = 4;
// Window image 145 (interior from row 6, column 12).
constexpr int INFO_ROW = 6, INFO_COL = 12;

// Sets up three customers with 10001 as the current one, so a tool opened without typing a number
// starts on Müller. Receivables are added by each test that needs them.
class Customers : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    add(F_AKUNDEN, {{{slots::akunden::NUMMER, "10001"}, {slots::akunden::NAME, "Müller"_cp},
                     {slots::akunden::STRASSE, "Hauptstr. 1"}, {slots::akunden::ORT, "12345 Irgendwo"},
                     {slots::akunden::TELEFON, "0123-4567"}}, {}});
    // The only customer with a SUCHBEGRIFF, so a search by that term has exactly one match.
    add(F_AKUNDEN, {{{slots::akunden::NUMMER, "10002"}, {slots::akunden::NAME, "Meier"},
                     {slots::akunden::STRASSE, "Ring 2"}, {slots::akunden::ORT, "12345 Irgendwo"},
                     {slots::akunden::SUCHBEGRIFF, "STAMM"}}, {}});
    // Shares the prefix "Mü" with 10001 but not with Meier, which gives the name search two
    // matches and one customer to leave out.
    add(F_AKUNDEN, {{{slots::akunden::NUMMER, "10003"}, {slots::akunden::NAME, "Mütze"_cp},
                     {slots::akunden::STRASSE, "Weg 3"}, {slots::akunden::ORT, "54321 Anderswo"}}, {}});
    // Exactly five characters are copied, without a terminator, so the tests read the number back
    // with an explicit length of 5.
    std::memcpy(store::record_access().current_customer, "10001", 5);
  }
  // Adds one receivable with fixed dates. The text fields go in the first list and the open
  // amount, as a number, in the second. A settled value of "J" takes it out of the open items, "N"
  // keeps it in.
  static void receivable(const char* invoice, const char* customer, double open, const char* settled,
                         const char* level) {
    add(F_AREBU, {{{slots::arebu::RECHNUNGSNR, invoice}, {slots::arebu::KUNDENNR, customer},
                   {slots::arebu::RECHNUNGSDATUM, "01.04.90"}, {slots::arebu::ERLEDIGT, settled},
                   {slots::arebu::MAHNSTUFE, level}, {slots::arebu::STATUSDATUM, "02.04.90"}},
                  {{slots::arebu::OFFEN, open}}});
  }
  // Marks both working records so that a tool that does not give them
  // back shows.
  static void mark_working_records() {
    // The two records get different letters, so one given back in place of the other shows as
    // well.
    std::memset(store::record_of(F_AKUNDEN), 'k', store::WORK_RECORD_SIZE);
    std::memset(store::record_of(F_AREBU), 'r', store::WORK_RECORD_SIZE);
  }
  // Compares the first 1024 bytes of each record. Call it before the test itself uses the working
  // records again, since clear_record and find_customer overwrite the marks.
  static void expect_working_records_back() {
    EXPECT_EQ(std::string(reinterpret_cast<char*>(store::record_of(F_AKUNDEN)), 1024), std::string(1024, 'k'));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(store::record_of(F_AREBU)), 1024), std::string(1024, 'r'));
  }
};

TEST_F(Customers, OpenItemsWithTotalsByDunningLevel) {
  receivable("900001", "10001", 100, "N", "0");
  receivable("900002", "10001", 50, "N", "1");
  receivable("900003", "10001", 70, "J", "2");  // settled: neither listed nor added
  receivable("900004", "10001", 25, "N", " ");  // blank counts as level 0
  receivable("900005", "10001", 10, "N", "3");
  receivable("900006", "10002", 999, "N", "0");  // another customer
  mark_working_records();
  int depth = 0;
  // Four receivables are listed, so three DOWN reach the last and the fourth has nowhere to go.
  // The callback runs at each SNAP and keeps the greatest window depth seen.
  Script s({SNAP, F1, SNAP, DOWN, DOWN, DOWN, DOWN, SNAP, ESC, ESC}, [&] { depth = std::max(depth, ui::window_depth()); });
  tools::customer_open_items();
  ASSERT_EQ(s.snapshots.size(), 3u);
  const std::string& form = s.snapshots[0];
  EXPECT_EQ(cells(form, OI_ROW + 2, OI_COL + 12, 5), "10001");
  EXPECT_EQ(cells(form, OI_ROW + 3, OI_COL + 12, 6), "Müller"_cp);
  EXPECT_EQ(cells(form, OI_ROW + 5, OI_COL + 12, 14), "12345 Irgendwo");
  const std::string& view = s.snapshots[1];
  EXPECT_EQ(cells(view, V_ROW, V_COL, 21), "Gesamt OP.│ohne Mahn."_cp);
  // The total is 100 + 50 + 25 + 10 = 185. The next cell, without dunning, is 100 + 25 = 125,
  // because the blank level joins level 0. Level 2 stays at 0.00 since its only receivable, the
  // 70, is settled.
  EXPECT_EQ(cells(view, V_ROW + 1, V_COL + 1, 9), "   185.00");
  EXPECT_EQ(cells(view, V_ROW + 1, V_COL + 12, 9), "   125.00");
  EXPECT_EQ(cells(view, V_ROW + 1, V_COL + 23, 9), "    50.00");
  EXPECT_EQ(cells(view, V_ROW + 1, V_COL + 34, 9), "     0.00");
  EXPECT_EQ(cells(view, V_ROW + 1, V_COL + 45, 9), "    10.00");
  EXPECT_EQ(cells(view, V_ROW + 1, V_COL + 56, 9), "     0.00");
  // Comparing the whole line fixes the gaps between the columns too: invoice number, invoice date,
  // open amount, status date and level.
  EXPECT_EQ(cells(view, V_ROW + 4, V_COL, 63),
            "  900001   01.04.90        100.00 EUR      02.04.90           0");
  EXPECT_EQ(cells(view, V_ROW + 5, V_COL + 2, 6), "900002");
  EXPECT_EQ(cells(view, V_ROW + 6, V_COL + 2, 6), "900004");
  // 900005 follows 900004 directly and the row after it is blank: the settled and the foreign
  // receivable leave no gap in the list.
  EXPECT_EQ(cells(view, V_ROW + 7, V_COL + 2, 6), "900005");
  EXPECT_EQ(cells(view, V_ROW + 8, V_COL + 2, 6), "      ");
  // Down beyond the fourth: the highlight stays on it.
  EXPECT_EQ(platform::screen_attr(V_ROW + 7, V_COL + 5), 0x07);
  // The form of window 30 stays open beneath the view, hence two windows.
  EXPECT_EQ(depth, 2);
  expect_working_records_back();
  EXPECT_EQ(std::string(store::record_access().current_customer, 5), "10001");
}

TEST_F(Customers, OnlySettledReceivablesShowNothingOnF1) {
  receivable("900003", "10001", 70, "J", "0");
  int depth = 0;
  // One ESC is enough here, because F1 opens no second window that would need closing.
  Script s({F1, SNAP, ESC}, [&] { depth = ui::window_depth(); });
  tools::customer_open_items();
  EXPECT_EQ(depth, 1);  // only window 30, no view
}

TEST_F(Customers, OpenItemsScrollOverEighteenRows) {
  // The extra zero below 10 keeps each number at six digits, 900001 to 900020, so the order of the
  // numbers is also the order of the amounts 1 to 20.
  for (int i = 1; i <= 20; ++i) receivable(("9000" + std::string(i < 10 ? "0" : "") + std::to_string(i)).c_str(), "10001", i, "N", "0");
  std::vector<int> keys{F1};
  // The highlight starts on the first item, so 18 steps lead to the 19th. That is one more than
  // the rows hold, and the list moves up by one: 900002 on top, 900019 at the bottom.
  for (int i = 0; i < 18; ++i) keys.push_back(DOWN);
  keys.insert(keys.end(), {SNAP, END, SNAP, HOME, SNAP, ESC, ESC});
  Script s(keys);
  tools::customer_open_items();
  ASSERT_EQ(s.snapshots.size(), 3u);
  EXPECT_EQ(cells(s.snapshots[0], V_ROW + 4, V_COL + 2, 6), "900002");
  EXPECT_EQ(cells(s.snapshots[0], V_ROW + 21, V_COL + 2, 6), "900019");
  EXPECT_EQ(cells(s.snapshots[1], V_ROW + 21, V_COL + 2, 6), "900020");
  EXPECT_EQ(cells(s.snapshots[2], V_ROW + 4, V_COL + 2, 6), "900001");
  // The total covers all 20 receivables, not just the 18 visible ones: 1 + 2 + ... + 20 = 210.
  EXPECT_EQ(cells(s.snapshots[0], V_ROW + 1, V_COL + 1, 9), "   210.00");
}

TEST_F(Customers, UnknownNumberLeavesTheFieldsBlank) {
  // Belongs to the customer shown at the start. If the tool kept using 10001 after the unknown
  // number, F1 would open a view and the depth would be 2.
  receivable("900001", "10001", 100, "N", "0");
  int depth = 0;
  Script s(typed("99999") + std::vector<int>{ENTER, SNAP, F1, SNAP, ESC}, [&] { depth = ui::window_depth(); });
  tools::customer_open_items();
  ASSERT_EQ(s.snapshots.size(), 2u);
  EXPECT_EQ(cells(s.snapshots[0], OI_ROW + 3, OI_COL + 12, 6), "      ");
  EXPECT_EQ(cells(s.snapshots[0], OI_ROW + 2, OI_COL + 12, 5), "99999");
  EXPECT_EQ(depth, 1);
}

TEST_F(Customers, InformationLinesStoredByMerge) {
  mark_working_records();
  // While the lines are edited here, another workstation changes the
  // street of the same customer.
  Script s(std::vector<int>{DOWN} + typed("Schlüssel beim Nachbarn"_cp) + std::vector<int>{SNAP, F1}, [] {
    // The change goes through a buffer of its own, because reading into the working record would
    // wipe the marks checked below. It runs at SNAP, after the line is typed and before F1 stores
    // it.
    std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
    uint8_t key[64] = {'1', '0', '0', '0', '1'};
    ASSERT_EQ(store::read_equal(store::key_number(F_AKUNDEN, 1), key, rec.data()), 0);
    const store::FieldDescriptor* d = store::field_descriptor(F_AKUNDEN, slots::akunden::STRASSE);
    // "Neue Str. 9" has 11 characters, as many as the "Hauptstr. 1" it replaces, so nothing of the
    // old street is left behind it.
    std::memcpy(&rec[size_t(d->offset)], "Neue Str. 9", 11);
    ASSERT_EQ(store::rewrite_record(F_AKUNDEN, rec.data()), 0);
  });
  tools::customer_information();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], INFO_ROW + 1, INFO_COL + 13, 6), "Müller"_cp);
  EXPECT_EQ(cells(s.snapshots[0], INFO_ROW + 4, INFO_COL + 13, 9), "0123-4567");
  expect_working_records_back();
  store::clear_record(F_AKUNDEN);
  store::set_text(F_AKUNDEN, slots::akunden::NUMMER, "10001");
  // find_customer takes the number from the working record and loads the stored customer into it,
  // so the checks below see what is in the store and not what the tool left in memory.
  ASSERT_EQ(tools::find_customer(), 0);
  EXPECT_EQ(store::get_trimmed(F_AKUNDEN, slots::akunden::INFO1), "Schlüssel beim Nachbarn"_cp);
  // Writing back the whole record as it was read at the start would have restored "Hauptstr. 1"
  // here.
  EXPECT_EQ(store::get_trimmed(F_AKUNDEN, slots::akunden::STRASSE), "Neue Str. 9");
}

TEST_F(Customers, InformationLeftWithEscStoresNothing) {
  // 'J' and ENTER answer the question that ESC raises once something has been typed.
  Script s(std::vector<int>{DOWN} + typed("weg damit") + std::vector<int>{ESC, 'J', ENTER});
  tools::customer_information();
  store::clear_record(F_AKUNDEN);
  store::set_text(F_AKUNDEN, slots::akunden::NUMMER, "10001");
  ASSERT_EQ(tools::find_customer(), 0);
  EXPECT_TRUE(store::text_empty(F_AKUNDEN, slots::akunden::INFO1));
}

// The ESC that closes an error box goes on to the window: with lines typed
// it asks before they go; without, it leaves at once.
TEST_F(Customers, InformationEscWithTypedLinesAsksFirst) {
  std::vector<std::string> asked;
  {
    // 'N' returns to the window with the typed line still there, so the F1 after it can store
    // "bleibt". The enclosing block ends this script before the second one is set up.
    Script s(std::vector<int>{DOWN} + typed("bleibt") + std::vector<int>{1, ESC, SNAP, 'N', ENTER, F1},
             [&] { asked.push_back(platform::screen_text()); });
    tools::customer_information();
  }
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Wirklich beenden (J/N) ?"), std::string::npos);
  store::clear_record(F_AKUNDEN);
  store::set_text(F_AKUNDEN, 0, "10001");
  ASSERT_EQ(tools::find_customer(), 0);
  EXPECT_EQ(store::get_trimmed(F_AKUNDEN, 10), "bleibt");
  Script s({DOWN, ESC});  // a question would wait for a key the script does not have
  tools::customer_information();
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(Customers, InformationOfAnotherCustomerByNumber) {
  Script s(typed("10002") + std::vector<int>{ENTER, SNAP, ESC});
  tools::customer_information();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], INFO_ROW + 1, INFO_COL + 13, 5), "Meier");
  // Choosing a number in the window also changes the current customer for whatever tool is opened
  // next.
  EXPECT_EQ(std::string(store::record_access().current_customer, 5), "10002");
}

TEST_F(Customers, NoteOpensTheTextOfTheCustomer) {
  // The first ESC leaves the note, whose text is stored without a further key, and the second
  // closes the information window.
  Script s(std::vector<int>{F5} + typed("Hund im Hof") + std::vector<int>{ESC, ESC});
  tools::customer_information();
  std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
  // The key is the customer number filled up with six z to 11 characters. The same 11 bytes lead
  // the stored record, which is why the text is read from offset 11.
  const char key[] = "10001zzzzzz";
  ASSERT_EQ(store::read_equal(store::key_number(store::F_WARTEXT, 1), key, rec.data()), 0);
  std::vector<uint8_t> text(store::variable_record_length(store::F_WARTEXT));
  ASSERT_EQ(store::read_variable_record(store::F_WARTEXT, text.data(), int(text.size())), 0);
  EXPECT_EQ(std::string(text.begin() + 11, text.begin() + 22), "Hund im Hof");
}

TEST_F(Customers, SearchByNamePrefixWithUmlauts) {
  // "MÜ" typed small: two customers begin with it, so the list offers
  // them in name order; the second is taken.
  int rows_seen = 0;
  // DOWN moves from the number to the name as search term. The second ENTER picks from the list,
  // and the last SNAP shows the form filled with that customer.
  Script s(std::vector<int>{F7, DOWN} + typed("mü"_cp) + std::vector<int>{ENTER, SNAP, DOWN, ENTER, SNAP, ESC},
           [&] { rows_seen = ui::window_depth(); });
  tools::customer_open_items();
  ASSERT_EQ(s.snapshots.size(), 2u);
  // The variable holds the window depth at the last snapshot, not a count of rows: search and list
  // are closed again and only the form is left.
  EXPECT_EQ(rows_seen, 1);
  // find searches the snapshot with plain literals, while cells gives code page text and needs _cp
  // for umlauts.
  EXPECT_NE(s.snapshots[0].find("Müller"), std::string::npos);
  EXPECT_NE(s.snapshots[0].find("Mütze"), std::string::npos);
  EXPECT_EQ(s.snapshots[0].find("Meier"), std::string::npos);
  EXPECT_EQ(cells(s.snapshots[1], OI_ROW + 3, OI_COL + 12, 5), "Mütze"_cp);
  EXPECT_EQ(std::string(store::record_access().current_customer, 5), "10003");
}

TEST_F(Customers, SearchByThirdTermTakesTheOnlyMatch) {
  // A single ENTER goes straight back to the form, since no list is offered for one match. "sta"
  // in small letters finds "STAMM".
  Script s(std::vector<int>{F7, DOWN, DOWN} + typed("sta") + std::vector<int>{ENTER, SNAP, ESC});
  tools::customer_open_items();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], OI_ROW + 3, OI_COL + 12, 5), "Meier");
}

TEST_F(Customers, SearchLeftWithEscKeepsTheCustomer) {
  // The first ESC closes only the search and drops the typed "1", and the form behind it still
  // shows the customer it had.
  Script s(std::vector<int>{F7} + typed("1") + std::vector<int>{ESC, SNAP, ESC});
  tools::customer_open_items();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], OI_ROW + 3, OI_COL + 12, 6), "Müller"_cp);
}

TEST_F(Customers, ShiftF8FromAFieldAndTheSpecialFunctions) {
  receivable("900001", "10001", 100, "N", "0");
  int depth = 0;
  // Item 4 of the popup by its hot key "K" (Kunden offene Posten).
  Script s({'K', ENTER, F1, SNAP, ESC, ESC}, [&] { depth = ui::window_depth(); });
  tools::special_functions_menu();
  ASSERT_EQ(s.snapshots.size(), 1u);
  // Form and view make two windows. The popup is closed before the chosen function runs and does
  // not count.
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(cells(s.snapshots[0], V_ROW + 4, V_COL + 2, 6), "900001");
}

}  // namespace

}  // namespace tools_test
