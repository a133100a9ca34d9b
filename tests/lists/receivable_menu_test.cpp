// The order and receivables items of the menus open their dialog, and a
// run from the menu takes the month with the year typed in.
#include "lists_fixture.h"
#include "shell/dispatch.h"
#include "slots/arebu.h"

namespace lists_test {
namespace {

namespace r = slots::arebu;

class ReceivableMenuTest : public ListsTest {};

TEST_F(ReceivableMenuTest, EachItemShowsItsDialog) {
  const std::pair<int, const char*> cases[] = {
      {40, "Liste der offenen Kundenforderungen"}, {41, "Rechnungsjournal"},
      {60, "Angebots - Liste"},                    {61, "Auftrags - Liste"},
  };
  for (const auto& [type, title] : cases) {
    // The screen is captured while the dialog is still open; ESC then leaves it without running
    // the list.
    Script s({ENTER, SNAP, ESC});
    shell::run_action({shell::Action::LIST, type}, "Eintrag");
    ASSERT_EQ(s.snapshots.size(), 1u) << type;
    EXPECT_NE(s.snapshots[0].find(title), std::string::npos) << type << "\n" << s.snapshots[0];
    EXPECT_EQ(s.snapshots[0].find("Ausbaustufe"), std::string::npos) << type;
    // A window left open would lie under the dialog of the next case.
    EXPECT_EQ(ui::window_depth(), 0) << type;
  }
}

TEST_F(ReceivableMenuTest, OpenItemsOfAMonthOfAnEarlierCenturyFromTheMenu) {
  // Both invoices are open, for the same amount and dated in March, so only the year can separate
  // them. The first element names std::pair to fix the element type, which lets the second be a
  // plain brace list.
  for (auto [nr, date] : {std::pair{"000001", "10.03.99"}, {"000002", "11.03.26"}}) {
    add(store::F_AREBU, {{r::RECHNUNGSNR, nr}, {r::KUNDENNAME, "Meier"}, {r::RECHNUNGSDATUM, date}, {r::ERLEDIGT, "N"}},
        {{r::RECHNUNGSBETRAG, 100.0}, {r::OFFEN, 100.0}});
  }
  // Sort order, from, to, month 03, year 1999 over today's, output C,
  // then the notice is acknowledged.
  Script s({ENTER, ENTER, ENTER, '0', '3', ENTER, '1', '9', '9', '9', ENTER, 'C', ENTER, SNAP, ENTER});
  shell::run_action({shell::Action::LIST, 40}, "Eintrag");
  ASSERT_EQ(s.snapshots.size(), 1u);
  // One of the two invoices is counted, the one from 1999.
  EXPECT_NE(s.snapshots[0].find("LISTE40.CSV geschrieben: 1 Zeilen"), std::string::npos) << s.snapshots[0];
  std::string csv = testenv::file_bytes("LISTE40.CSV");
  // The line break before the number and the semicolon after it tie the match to a whole first
  // column, and show that another line stands above it.
  EXPECT_NE(csv.find("\r\n000001;"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("000002"), std::string::npos);
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(ReceivableMenuTest, F7InTheRangeTakesTheInvoiceChosenFromTheList) {
  add(store::F_AREBU, {{r::RECHNUNGSNR, "000007"}, {r::KUNDENNAME, "Meier"}, {r::RECHNUNGSDATUM, "10.03.26"}});
  // F7 opens the list, ENTER takes its only entry, and the screen is captured before ESC leaves
  // the dialog. No digit is typed, so the number expected in the "von" field has to come from the
  // stored invoice.
  Script s({ENTER, ext(platform::SCAN_F7), ENTER, SNAP, ESC});
  shell::run_action({shell::Action::LIST, 40}, "Eintrag");
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("von :►000007◄"), std::string::npos) << s.snapshots[0];
  EXPECT_EQ(ui::window_depth(), 0);
}

}  // namespace
}  // namespace lists_test
