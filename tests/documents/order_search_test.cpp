// The order and invoice search windows over fixture documents written
// straight into aufdat: prefixes on the three keys, the "R" documents that
// only the invoice search lists, the detail area with the print state, and
// the list moving and stopping at both ends.
#include "../tools/tools_fixture.h"
#include "documents/order_search.h"
#include "slots/akunden.h"
#include "slots/aufdat.h"

namespace documents_test {

namespace {

using namespace tools_test;
using store::F_AKUNDEN;
using store::F_AUFDAT;

// The list window (1,3)-(24,77): interior from row 2, column 4.
constexpr int TOP = 2, LEFT = 4;
// LIST is screen row 6 and DETAIL row 21. The list has 14 rows, 6 to 19, which the scrolling test
// relies on.
constexpr int LIST = TOP + 4, DETAIL = TOP + 19;

// An invoice of six blanks stands for a document without an invoice number. The first name comes
// last and has a default, so most entries can leave it out.
struct Doc {
  const char* order;
  const char* invoice;
  const char* name;
  const char* status;
  const char* first_name = "";
};

class OrderSearch : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    // What separates the two searches is the "R" at the start of the order number, not the status.
    // 900105 has status "R" and is still listed among the orders and missing among the invoices,
    // while R00001 and R00002 behave the other way round.
    const Doc docs[] = {
        {"900101", "      ", "Müller"_cp, " "},
        {"900102", "010001", "Maier", "B"},
        {"900103", "010002", "Mütze"_cp, "S"},
        {"900104", "      ", "Schulz", "A"},
        {"900105", "020001", "Müller"_cp, "R"},
        {"R00001", "030001", "Mühlberg"_cp, "R", "Anna"},
        {"R00002", "030002", "Zander", "R"},
    };
    for (const Doc& d : docs) document(d);
  }
  // The first site line carries the order number, so the detail area tells which document is
  // highlighted even when the list rows are not looked at.
  static void document(const Doc& d) {
    add(F_AUFDAT, {{{slots::aufdat::AUFTRAGSNR, d.order}, {slots::aufdat::RECHNUNGSNR, d.invoice},
                    {slots::aufdat::NAME, d.name}, {slots::aufdat::VORNAME, d.first_name},
                    {slots::aufdat::STRASSE, "Hauptstr. 1"},
                    {slots::aufdat::ORT, "12345 Irgendwo"},
                    {slots::aufdat::BAUSTELLE, std::string("Baustelle ") + d.order},
                    {slots::aufdat::BAUSTELLE2, "Bauabschnitt 1"},
                    {slots::aufdat::BAUSTELLE3, "Keller"}, {slots::aufdat::BESTELLNR, "B-4711"},
                    {slots::aufdat::BESTELLDATUM, "03.04.90"}, {slots::aufdat::RECHNUNGSDATUM, "04.04.90"},
                    {slots::aufdat::STATUS, d.status}},
                   {}});
  }
  // A list row of the order search starts with a blank, then six places of order number, two
  // blanks, six places of invoice number and two blanks. That puts the invoice number at offset 9
  // and the name at 17.
  static std::string list_order(const std::string& screen, int row) { return cells(screen, LIST + row, LEFT + 1, 6); }
  static std::string list_invoice(const std::string& screen, int row) {
    return cells(screen, LIST + row, LEFT + 9, 6);
  }
};

TEST_F(OrderSearch, ByOrderNumberPrefix) {
  Script s(typed("9001") + std::vector<int>{ENTER, SNAP, ESC});
  EXPECT_EQ(documents::search_order(), 1);
  ASSERT_EQ(s.snapshots.size(), 1u);
  const std::string& sc = s.snapshots[0];
  EXPECT_EQ(cells(sc, TOP, LEFT, 36), "Aufträge suchen über Auftrags - Nr. "_cp);
  EXPECT_EQ(cells(sc, TOP + 1, LEFT, 23), "Für Suchbereich : 9001 "_cp);
  EXPECT_EQ(cells(sc, TOP + 3, LEFT, 38), "Auf.-Nr. Rg.-Nr. Name Rechnungsadresse");
  // The compared width of 72 is made up of 17 places before the name, 35 of name and address, and
  // 20 blanks. The blanks prove that nothing is left over to the right of the text.
  EXPECT_EQ(cells(sc, LIST, LEFT, 72),
            std::string(" 900101          ") + "Müller, Hauptstr. 1, 12345 Irgendwo"_cp + std::string(20, ' '));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list_order(sc, i), "90010" + std::to_string(i + 1));
  EXPECT_EQ(list_order(sc, 5), "      ");  // no "R" document in the order search
  // The detail area of the first.
  EXPECT_EQ(cells(sc, DETAIL, LEFT, 16), "Baustelle 900101");
  EXPECT_EQ(cells(sc, DETAIL + 1, LEFT, 14), "Bauabschnitt 1");
  EXPECT_EQ(cells(sc, DETAIL + 2, LEFT, 6), "Keller");
  EXPECT_EQ(cells(sc, DETAIL, LEFT + 40, 14), "║Best.-Datum │"_cp);
  EXPECT_EQ(cells(sc, DETAIL, LEFT + 55, 8), "03.04.90");
  EXPECT_EQ(cells(sc, DETAIL + 1, LEFT + 55, 6), "B-4711");
  EXPECT_EQ(cells(sc, DETAIL + 2, LEFT + 41, 12), "Gedruckt als");
  EXPECT_EQ(cells(sc, DETAIL + 2, LEFT + 55, 13), "Kein Ausdruck");
}

TEST_F(OrderSearch, ByNameInNameOrder) {
  // Typed small with umlaut: only names beginning with MÜ, in name order.
  Script s(std::vector<int>{DOWN} + typed("mü"_cp) + std::vector<int>{ENTER, SNAP, ESC});
  documents::search_order();
  ASSERT_EQ(s.snapshots.size(), 1u);
  const std::string& sc = s.snapshots[0];
  EXPECT_EQ(cells(sc, TOP, LEFT, 36), "Aufträge suchen über Kunden - Name  "_cp);
  EXPECT_EQ(cells(sc, TOP + 1, LEFT, 21), "Für Suchbereich : MÜ "_cp);
  EXPECT_EQ(list_order(sc, 0), "900101");
  EXPECT_EQ(list_order(sc, 1), "900105");
  EXPECT_EQ(list_order(sc, 2), "900103");
  EXPECT_EQ(list_order(sc, 3), "      ");  // Mühlberg is an "R" document
}

TEST_F(OrderSearch, ByInvoiceNumber) {
  // Two Downs lead to the invoice number. "01" fits 010001 and 010002 but not 020001, and the
  // documents with a blank number stay out.
  Script s(std::vector<int>{DOWN, DOWN} + typed("01") + std::vector<int>{ENTER, SNAP, ESC});
  documents::search_order();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(list_order(s.snapshots[0], 0), "900102");
  EXPECT_EQ(list_invoice(s.snapshots[0], 0), "010001");
  EXPECT_EQ(list_order(s.snapshots[0], 1), "900103");
  EXPECT_EQ(list_order(s.snapshots[0], 2), "      ");
}

TEST_F(OrderSearch, PrintStateTexts) {
  // The texts are filled with blanks to 13 places, so a shorter one also has to wipe the remains
  // of the text shown before it. "X" has no text of its own and must leave the field blank.
  struct Case {
    const char* status;
    const char* shown;
  } cases[] = {{" ", "Kein Ausdruck"}, {"A", "Angebot      "}, {"B", "Auftragsbest."}, {"C", "Blankett     "},
               {"G", "Gutschrift   "}, {"L", "Rechnung     "}, {"R", "Rechnung     "}, {"T", "Rechnung     "},
               {"S", "Storno       "}, {"U", "Storno       "}, {"X", "             "}};
  int n = 0;
  for (const Case& c : cases) {
    char order[16];
    // The running number makes the order numbers 700000 to 700010, so the list shows the cases in
    // the order of the table and snapshot i belongs to case i.
    std::snprintf(order, sizeof order, "7000%02d", n++);
    document({order, "      ", "Test", c.status});
  }
  std::vector<int> keys = typed("7000") + std::vector<int>{ENTER, SNAP};
  // The loop starts at 1 because Enter already highlights the first case, which the first SNAP
  // records. The other ten need a Down before their snapshot.
  for (size_t i = 1; i < std::size(cases); ++i) keys.insert(keys.end(), {DOWN, SNAP});
  keys.push_back(ESC);
  Script s(keys);
  documents::search_order();
  ASSERT_EQ(s.snapshots.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cells(s.snapshots[i], DETAIL + 2, LEFT + 55, 13), cases[i].shown) << cases[i].status;
}

TEST_F(OrderSearch, EnterTakesTheHighlightedDocument) {
  Script s(typed("9001") + std::vector<int>{ENTER, DOWN, DOWN, ENTER});
  EXPECT_EQ(documents::search_order(), 0);
  // Enter leaves the chosen document in the working record. Two steps down from 900101 lead to
  // 900103.
  EXPECT_EQ(store::get_text(F_AUFDAT, slots::aufdat::AUFTRAGSNR), "900103");
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(OrderSearch, EscGivesTheWorkingRecordBack) {
  // The record is filled with a pattern no document has, so the comparison after Esc shows that
  // the search put back what was there before it, even after moving through the list.
  std::memset(store::record_of(F_AUFDAT), 'w', store::WORK_RECORD_SIZE);
  Script s(typed("9001") + std::vector<int>{ENTER, DOWN, ESC});
  EXPECT_EQ(documents::search_order(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(store::record_of(F_AUFDAT)), 1024), std::string(1024, 'w'));
}

TEST_F(OrderSearch, NothingFoundKeepsTheFieldsOpen) {
  int depth = 0;
  // The depth has to be taken while the search is running, at the snapshot; once it has returned,
  // its windows are closed. A depth of 2 would mean that an empty list was opened.
  Script s(typed("55") + std::vector<int>{ENTER, SNAP, ESC}, [&] { depth = ui::window_depth(); });
  EXPECT_EQ(documents::search_order(), 1);
  EXPECT_EQ(depth, 1);  // the input window only
}

TEST_F(OrderSearch, ScrollingAtBothEnds) {
  // Twenty documents, 800010 to 800029, are six more than the 14 rows hold. The number is a
  // temporary string, which lives until the call ends, and the record is written by then.
  for (int i = 10; i < 30; ++i) document({("8000" + std::to_string(i)).c_str(), "      ", "Scroll", "B"});
  std::vector<int> highlight;  // list row highlighted at each snapshot
  // Up is pressed on the first row. Thirteen Downs then lead to the last row of the window without
  // scrolling, and the next one has to scroll by one.
  std::vector<int> keys = typed("8000") + std::vector<int>{ENTER, UP, SNAP};
  for (int i = 0; i < 13; ++i) keys.push_back(DOWN);
  keys.insert(keys.end(), {SNAP, DOWN, SNAP, END, SNAP, DOWN, SNAP, HOME, SNAP, PGDN, SNAP, ESC});
  Script s(keys, [&] {
    // A snapshot starts with -1 and keeps it if no row has the highlight attribute, so a lost
    // highlight fails the comparison instead of passing as row 0.
    highlight.push_back(-1);
    for (int r = 0; r < 14; ++r)
      if (platform::screen_attr(LIST + r, LEFT + 3) == 0x07) highlight.back() = r;
  });
  documents::search_order();
  ASSERT_EQ(s.snapshots.size(), 7u);
  // Up leaves the highlight on row 0 and Home returns it there. In the other five snapshots it
  // stands on the last row, while the list moves beneath it or has reached its end.
  EXPECT_EQ(highlight, (std::vector<int>{0, 13, 13, 13, 13, 0, 13}));
  // Up on the first: nothing moves.
  EXPECT_EQ(list_order(s.snapshots[0], 0), "800010");
  // The 14th on the last row, then one more scrolls.
  EXPECT_EQ(list_order(s.snapshots[1], 13), "800023");
  EXPECT_EQ(list_order(s.snapshots[1], 0), "800010");
  EXPECT_EQ(list_order(s.snapshots[2], 13), "800024");
  EXPECT_EQ(list_order(s.snapshots[2], 0), "800011");
  EXPECT_EQ(list_order(s.snapshots[3], 13), "800029");
  EXPECT_EQ(list_order(s.snapshots[4], 13), "800029");  // down on the last: still there
  EXPECT_EQ(list_order(s.snapshots[5], 0), "800010");
  EXPECT_EQ(cells(s.snapshots[6], DETAIL, LEFT, 16), "Baustelle 800028");  // 18 steps down
}

TEST_F(OrderSearch, TonesAtTheEnds) {
  // "90010" lists five documents, fewer than a window holds, so End gets to the last one without
  // scrolling and sounds there.
  Script s(typed("90010") + std::vector<int>{ENTER, UP, END, SNAP, DOWN, ESC});
  // Set to zero right before the search, so that tones from the setup don't count.
  platform::reset_beep_count();
  documents::search_order();
  EXPECT_EQ(platform::beep_count(), 3);  // up on the first, End's last step, down on the last
}

TEST_F(OrderSearch, InvoiceSearchListsOnlyRDocuments) {
  Script s(typed("03") + std::vector<int>{ENTER, SNAP, ESC});
  EXPECT_EQ(documents::search_invoice(), 1);
  ASSERT_EQ(s.snapshots.size(), 1u);
  const std::string& sc = s.snapshots[0];
  EXPECT_EQ(cells(sc, TOP, LEFT, 38), "Rechnungen suchen über Rechnungs-Nr.  "_cp);
  EXPECT_EQ(cells(sc, TOP + 3, LEFT, 31), "Rg.-Nr.   Name Rechnungsadresse");
  // Here the name starts at offset 10, as there is no second number column. First and last name
  // are joined by a blank, not a comma. The full text has 42 characters, of which the 50 compared
  // places take in 40.
  EXPECT_EQ(cells(sc, LIST, LEFT, 50), std::string(" 030001   ") + std::string("Anna Mühlberg, Hauptstr. 1, 12345 Irgendwo"_cp).substr(0, 40));
  EXPECT_EQ(cells(sc, LIST + 1, LEFT + 1, 6), "030002");
  EXPECT_EQ(cells(sc, LIST + 2, LEFT + 1, 6), "      ");
  // The invoice search shows the invoice date at the place where the order search shows the print
  // state.
  EXPECT_EQ(cells(sc, DETAIL + 2, LEFT + 41, 12), "Gedruckt am ");
  EXPECT_EQ(cells(sc, DETAIL + 2, LEFT + 55, 8), "04.04.90");

  // By name: Mühlberg, but not the orders of Müller.
  Script s2(std::vector<int>{DOWN} + typed("mü"_cp) + std::vector<int>{ENTER, SNAP, ESC});
  documents::search_invoice();
  ASSERT_EQ(s2.snapshots.size(), 1u);
  EXPECT_EQ(cells(s2.snapshots[0], LIST, LEFT + 1, 6), "030001");
  EXPECT_EQ(cells(s2.snapshots[0], LIST + 1, LEFT + 1, 6), "      ");
}

TEST_F(OrderSearch, F7InTheNameFieldTakesTheCustomersName) {
  add(F_AKUNDEN, {{{slots::akunden::NUMMER, "10001"}, {slots::akunden::NAME, "Schulz"}}, {}});
  // Customer search dialog: number 10001, Enter; then the list of Schulz.
  Script s(std::vector<int>{DOWN, F7} + typed("10001") + std::vector<int>{ENTER, SNAP, ESC});
  documents::search_order();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(cells(s.snapshots[0], TOP + 1, LEFT, 25), "Für Suchbereich : SCHULZ "_cp);
  EXPECT_EQ(list_order(s.snapshots[0], 0), "900104");
}

TEST_F(OrderSearch, F1SearchesTheWholeKey) {
  // With nothing typed, F1 lists from the start of the key, so the lowest order number comes
  // first.
  Script s(std::vector<int>{F1, SNAP, ESC});
  documents::search_order();
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(list_order(s.snapshots[0], 0), "900101");
}

}  // namespace

}  // namespace documents_test
