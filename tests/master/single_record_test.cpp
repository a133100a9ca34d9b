// The editor of the company parameters and the text assignments, as the
// main menu runs it: it writes by merging the changed bytes into what is
// stored, and the shell takes its settings from the result.
#include "master/single_record.h"

#include <cmath>

#include "master_fixture.h"
#include "shell/dispatch.h"
#include "shell/menu_tables.h"
#include "slots/aliefer.h"
#include "slots/aparams.h"
#include "slots/textparm.h"
#include "ui/help_text.h"

namespace master_test {
namespace {

class SingleRecord : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
    store::set_text(store::F_APARAMS, slots::aparams::FIRMA1, "Alte Firma");
    store::set_text(store::F_APARAMS, slots::aparams::MENGE_3_STELLEN, "N");
    store::set_text(store::F_APARAMS, slots::aparams::RECHNUNG_SCHALTER, "N");
    store::set_int16(store::F_APARAMS, slots::aparams::AUSWAHL2, 3);
    store::set_double(store::F_APARAMS, slots::aparams::MINUTENSATZ, 1.0);
    store::set_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN1, 10);
    store::set_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN2, 5);
    ASSERT_EQ(store::write_single_record(store::F_APARAMS), 0);
  }

  static void run(int file) {
    shell::run_action(shell::ItemAction{shell::Action::SINGLE_RECORD, file}, "Firmen    -    Parameter");
  }

  // The stored record, bytes of one slot as text.
  static std::string stored_text(int slot) {
    uint8_t rec[store::WORK_RECORD_SIZE + 8] = {};
    if (store::read_at(store::F_APARAMS, store::SINGLE_RECORD_POSITION, rec) != 0) return "<not stored>";
    const store::FieldDescriptor* d = store::field_descriptor(store::F_APARAMS, slot);
    std::string s(reinterpret_cast<const char*>(rec + d->offset), size_t(d->length));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  // Another instance writes slot `slot` while this one edits.
  static void stored_elsewhere(int slot, const std::string& text) {
    uint8_t rec[store::WORK_RECORD_SIZE + 8] = {};
    ASSERT_EQ(store::read_at(store::F_APARAMS, store::SINGLE_RECORD_POSITION, rec), 0);
    const store::FieldDescriptor* d = store::field_descriptor(store::F_APARAMS, slot);
    std::memset(rec + d->offset, ' ', size_t(d->length));
    std::memcpy(rec + d->offset, text.data(), text.size());
    ASSERT_EQ(store::write_at(store::F_APARAMS, store::SINGLE_RECORD_POSITION, rec), 0);
  }
};

TEST_F(SingleRecord, WritesByMergingAndTheShellDerivesItsSettingsAgain) {
  // Slot 0 first; on page 2 End is the last field (the retention years),
  // above it slot 59, the invoice entry switch (40) and the three-decimals
  // switch (39). F1 shows
  // window 34, which takes a key.
  std::string message;
  Script s(std::vector<int>{SNAP, F2} + typed("Neue Firma") +
               std::vector<int>{PGDN, END, UP, UP, 'J', UP, 'J', F1, SNAP, 'x'},
           [&] {
             if (s.snapshots.size() == 1) stored_elsewhere(1, "Zweite Zeile von nebenan");
             else message = platform::screen_text();
           });
  run(store::F_APARAMS);
  EXPECT_NE(message.find("werden jetzt"), std::string::npos) << message;
  EXPECT_EQ(stored_text(0), "Neue Firma");
  EXPECT_EQ(stored_text(1), "Zweite Zeile von nebenan");  // the other instance's change survives
  EXPECT_EQ(stored_text(39), "J");
  EXPECT_EQ(stored_text(40), "J");
  const store::CompanySettings& c = store::company_settings();
  EXPECT_EQ(c.price_decimals, 3);
  EXPECT_EQ(c.invoice_entry_flag, 0);
  EXPECT_EQ(c.order_search_mode, 2);
}

TEST_F(SingleRecord, EscLeavesStoredAndWorkingRecordAsTheyWere) {
  Script s(std::vector<int>{F2} + typed("Vertippt") + std::vector<int>{PGDN, 'J', ESC, 'J', ENTER});
  master::edit_single_record(store::F_APARAMS);
  EXPECT_EQ(stored_text(0), "Alte Firma");
  EXPECT_EQ(store::get_trimmed(store::F_APARAMS, slots::aparams::FIRMA1), "Alte Firma");
  EXPECT_EQ(store::get_double(store::F_APARAMS, slots::aparams::AUFSCHLAG_VK1), 0.0);
}

// The ESC that closes an error box goes on to the form: with changes typed
// it asks before they go, and ESC or "N" there keeps editing.
TEST_F(SingleRecord, EscWithTypedChangesAsksFirst) {
  std::vector<std::string> asked;
  Script s(std::vector<int>{F2} + typed("Neue Firma") +
               std::vector<int>{1, ESC, SNAP, ESC, ESC, SNAP, 'N', ENTER, F1, 'x'},
           [&] { asked.push_back(platform::screen_text()); });
  master::edit_single_record(store::F_APARAMS);
  ASSERT_EQ(asked.size(), 2u);
  for (const std::string& screen : asked) EXPECT_NE(screen.find("Wirklich beenden (J/N) ?"), std::string::npos);
  EXPECT_EQ(stored_text(0), "Neue Firma");
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(SingleRecord, EscWithoutChangesLeavesAtOnce) {
  std::string shown;
  Script s({DOWN, ESC, SNAP}, [&] { shown = platform::screen_text(); });
  master::edit_single_record(store::F_APARAMS);
  EXPECT_EQ(shown.find("Wirklich beenden"), std::string::npos);
  EXPECT_EQ(stored_text(0), "Alte Firma");
}

TEST_F(SingleRecord, HelpNumbersByFieldSlot) {
  std::vector<std::string> shown;
  // Slot 0 gives 701; the first printer code on page 4 (slot 67) and the
  // booking fields beyond slot 65 share 799.
  Script s({F10, SNAP, ESC, PGDN, PGDN, PGDN, F10, SNAP, ESC, ESC}, [&] { shown.push_back(platform::screen_text()); });
  master::edit_single_record(store::F_APARAMS);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("Hilfetext Nr. 701"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("Hilfetext Nr. 799"), std::string::npos) << shown[1];
}

TEST_F(SingleRecord, LabourMinuteRateWithOverheadsShownAndUpdated) {
  // Page 2, row 11, column 65: rate + (10 % + 5 %) of the rate.
  std::vector<std::string> rate;
  // From End (the retention years) six fields up is the minute rate (slot 14).
  Script s({PGDN, SNAP, END, UP, UP, UP, UP, UP, UP, '2', ENTER, SNAP, ESC, 'J', ENTER},
           [&] { rate.push_back(text_at(11, 65, 6)); });
  master::edit_single_record(store::F_APARAMS);
  ASSERT_EQ(rate.size(), 2u);
  EXPECT_EQ(rate[0], "  1.15");
  EXPECT_EQ(rate[1], "  2.30");
}

TEST_F(SingleRecord, TextAssignmentTakesATextFromTheList) {
  store_lines(store::F_LANGTEXT, "ANGKOPF ", {"Sehr geehrte Damen und Herren,"});
  store_lines(store::F_LANGTEXT, "ZZZ     ", {"Letzter"});
  std::string help;
  Script s({F7, ENTER, DOWN, F10, SNAP, ESC, F1}, [&] { help = platform::screen_text(); });
  run(store::F_TEXTPARM);
  EXPECT_NE(help.find("Hilfetext Nr. 1102"), std::string::npos) << help;  // foot text of quotations
  ASSERT_EQ(store::read_single_record(store::F_TEXTPARM), 0);
  EXPECT_EQ(store::get_text(store::F_TEXTPARM, slots::textparm::KOPF_ANGEBOT), "ANGKOPF ");
}

TEST_F(SingleRecord, DefaultSupplierChosenFromTheSupplierList) {
  store::clear_record(store::F_ALIEFER);
  store::set_text(store::F_ALIEFER, slots::aliefer::NUMMER, "00042");
  store::set_text(store::F_ALIEFER, slots::aliefer::NAME, "Großhandel Nord");
  ASSERT_EQ(store::add_record(store::F_ALIEFER, store::record_of(store::F_ALIEFER)), 0);
  // In reading order the default supplier is the eleventh field of page 1.
  std::vector<int> keys(10, DOWN);
  Script s(keys + std::vector<int>{F7, ENTER, F1, 'x'});
  run(store::F_APARAMS);
  EXPECT_EQ(stored_text(31), "00042");
}

}  // namespace
}  // namespace master_test

namespace master_test {
namespace {

TEST_F(SingleRecord, F6LeadsToThePrinterOutputScreen) {
  shell::wire_module_hooks();
  std::string shown;
  constexpr int F6 = ext(platform::SCAN_F6);
  Script s(std::vector<int>{PGDN, PGDN, PGDN, F6, SNAP, ESC, ESC}, [&] { shown = platform::screen_text(); });
  run(store::F_APARAMS);
  EXPECT_NE(shown.find("Ausgabe der Drucker (DRUCKER.TAB)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("LPT2    pdf      druck"), std::string::npos) << shown;
}

}  // namespace
}  // namespace master_test
