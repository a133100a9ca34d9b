// Lookups that fall back to the selection list: exact reads, the article
// list within the current supplier, ESC, scrolling with the panel, the
// remembered search and the keyword list.
#include "records_fixture.h"

namespace records_test {

namespace {

// Screen rows of the list window: its title row, message row, first row.
constexpr int TITLE = 2, MESSAGE = 3, FIRST = 4;

class Lookup : public RecordsTest {};

TEST_F(Lookup, CustomerByNumberIsReadWithoutAListAndBecomesCurrent) {
  add_customer(7, "Schmidt");
  add_customer(8, "Huber");
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, 0, customer_no(8));
  ASSERT_EQ(master::lookup_record(F_AKUNDEN, 1, 5), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, 5), "Huber");
  EXPECT_EQ(std::memcmp(before_image(F_AKUNDEN), record_of(F_AKUNDEN), size_t(record_length(F_AKUNDEN))), 0);
  EXPECT_STREQ(master::current_customer(), "    8");

  set_text(F_AKUNDEN, 0, customer_no(9));
  EXPECT_EQ(master::lookup_record(F_AKUNDEN, 1, 5), ERR_NOT_FOUND);  // no list: the script has no keys
}

TEST_F(Lookup, MissingArticleOpensTheSuppliersListWhereTheNumberWouldStand) {
  add_supplier("00001", "Meier");
  add_supplier("00002", "Schulze");
  add_article("00001", "A1", "Alpha");
  add_article("00001", "B2", "Beta");
  add_article("00001", "C3", "Gamma");
  add_article("00002", "B1", "Fremd");
  current_supplier_is("00001");
  clear_record(F_AARTIKEL);
  set_text(F_AARTIKEL, 0, "B1");
  Script s({SNAP, UP, SNAP, ENTER});
  ASSERT_EQ(master::lookup_record(F_AARTIKEL, 1, 2), 0);
  const std::string& first = s.snapshots[0];
  EXPECT_NE(row_of(first, FIRST).find("B2"), std::string::npos) << first;
  EXPECT_NE(row_of(first, FIRST + 1).find("C3"), std::string::npos);
  EXPECT_EQ(first.find("Fremd"), std::string::npos) << "another supplier's article listed";
  // Up shows the supplier's article before it.
  EXPECT_NE(row_of(s.snapshots[1], FIRST).find("A1"), std::string::npos) << s.snapshots[1];
  EXPECT_EQ(trimmed(F_AARTIKEL, 0), "A1");
  EXPECT_EQ(trimmed(F_AARTIKEL, 30), "00001");
}

TEST_F(Lookup, EscInTheListLeavesTheWorkingRecordAsItWas) {
  add_customer(1, "Maier");
  add_customer(2, "Mayr");
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, 5, "Ma");
  set_text(F_AKUNDEN, 9, "nicht gespeichert");
  std::vector<uint8_t> before(record_of(F_AKUNDEN), record_of(F_AKUNDEN) + WORK_RECORD_SIZE);
  Script s({DOWN, ESC});
  EXPECT_EQ(master::lookup_record(F_AKUNDEN, 2, 2), -1);
  EXPECT_EQ(std::memcmp(before.data(), record_of(F_AKUNDEN), WORK_RECORD_SIZE), 0);
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(Lookup, CustomerListOfFortyShowsSeventeenRowsScrollsAndFollowsWithThePanel) {
  for (int i = 1; i <= 40; ++i) {
    char name[16], phone[16], fax[16];
    std::snprintf(name, sizeof name, "Kunde %02d", i);
    std::snprintf(phone, sizeof phone, "tel-%02d", i);
    std::snprintf(fax, sizeof fax, "fax-%02d", i);
    add_customer(i, name, "", "", phone, fax);
  }
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, 5, "Kunde");
  std::vector<int> keys = {SNAP};
  for (int i = 0; i < 17; ++i) keys.push_back(DOWN);
  keys.push_back(SNAP);
  keys.push_back(ENTER);
  Script s(keys);
  ASSERT_EQ(master::lookup_record(F_AKUNDEN, 2, 5), 0);
  const std::string& top = s.snapshots[0];
  EXPECT_NE(row_of(top, TITLE).find("Suche KUNDE"), std::string::npos) << top;
  EXPECT_NE(row_of(top, FIRST).find("KUNDE 01"), std::string::npos) << top;
  EXPECT_NE(row_of(top, FIRST + 16).find("KUNDE 17"), std::string::npos);
  EXPECT_NE(row_of(top, FIRST + 17).find("Weitere Informationen zum unterlegten Kunden"), std::string::npos);
  EXPECT_NE(row_of(top, FIRST + 18).find("Telefax    : fax-01"), std::string::npos);
  EXPECT_NE(row_of(top, FIRST + 19).find("Telefon    : tel-01"), std::string::npos);
  // The 17th step down scrolled by one row.
  const std::string& moved = s.snapshots[1];
  EXPECT_NE(row_of(moved, FIRST).find("KUNDE 02"), std::string::npos) << moved;
  EXPECT_NE(row_of(moved, FIRST + 16).find("KUNDE 18"), std::string::npos);
  EXPECT_NE(row_of(moved, FIRST + 19).find("tel-18"), std::string::npos);
  EXPECT_EQ(trimmed(F_AKUNDEN, 5), "Kunde 18");
  EXPECT_STREQ(master::current_customer(), customer_no(18).c_str());
}

TEST_F(Lookup, TheListOpensAtTheRecordChosenLastUntilEscForgetsIt) {
  for (int i = 1; i <= 5; ++i) add_customer(i, "Meier " + std::to_string(i));
  auto look = [&](std::vector<int> keys) {
    clear_record(F_AKUNDEN);
    set_text(F_AKUNDEN, 5, "Meier");
    Script s(keys);
    int rc = master::lookup_record(F_AKUNDEN, 2, 5);
    return std::make_pair(rc, s.snapshots);
  };
  EXPECT_EQ(look({DOWN, DOWN, ENTER}).first, 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, 5), "Meier 3");
  auto again = look({SNAP, ESC});
  EXPECT_EQ(again.first, -1);
  EXPECT_NE(row_of(again.second[0], FIRST).find("MEIER 3"), std::string::npos) << again.second[0];
  auto fresh = look({SNAP, ESC});
  EXPECT_NE(row_of(fresh.second[0], FIRST).find("MEIER 1"), std::string::npos) << fresh.second[0];
}

TEST_F(Lookup, KeywordListShowsOnlyKeysWithTheWordAndCountsTheKeysExamined) {
  add_supplier("00001", "Meier");
  add_article("00001", "1", "Kupferrohr 10 mm");
  add_article("00001", "2", "Muffe 1/2");
  add_article("00001", "3", "Rohrschelle");
  add_article("00001", "4", "Stahlrohr 20 mm");
  add_article("00001", "5", "Winkel");
  clear_record(F_AARTIKEL);
  set_text(F_AARTIKEL, 1, "rohr");
  Script s({SNAP, DOWN, DOWN, DOWN, SNAP, ENTER});
  ASSERT_EQ(master::keyword_search(F_AARTIKEL, 2, 4), 0);
  const std::string& list = s.snapshots[0];
  EXPECT_NE(row_of(list, FIRST).find("Kupferrohr"), std::string::npos) << list;
  EXPECT_NE(row_of(list, FIRST + 1).find("Rohrschelle"), std::string::npos);
  EXPECT_NE(row_of(list, FIRST + 2).find("Stahlrohr"), std::string::npos);
  EXPECT_EQ(list.find("Muffe"), std::string::npos);
  EXPECT_EQ(list.find("Winkel"), std::string::npos);
  // Muffe, Rohrschelle, Stahlrohr, Winkel were examined after the first hit.
  EXPECT_NE(row_of(list, MESSAGE).find("     4 WINKEL"), std::string::npos) << row_of(list, MESSAGE);
  EXPECT_NE(s.snapshots[1].find("Kein weiterer Eintrag !"), std::string::npos);
  EXPECT_EQ(trimmed(F_AARTIKEL, 1), "Stahlrohr 20 mm");
}

TEST_F(Lookup, KeywordNotInAnyKeyOpensNoList) {
  add_supplier("00001", "Meier");
  add_article("00001", "1", "Muffe");
  clear_record(F_AARTIKEL);
  set_text(F_AARTIKEL, 1, "rohr");
  EXPECT_EQ(master::keyword_search(F_AARTIKEL, 2, 4), ERR_NOT_FOUND);
}

TEST_F(Lookup, EmptyPrefixShowsTheCallersRecordAndMovingFindsNothing) {
  add_customer(1, "Adam");
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, 5, "Zander");
  Script s({DOWN, SNAP, ENTER});
  EXPECT_EQ(master::lookup_record(F_AKUNDEN, 2, 6), ERR_NOT_FOUND);
  EXPECT_NE(row_of(s.snapshots[0], FIRST).find("Zander"), std::string::npos) << s.snapshots[0];
  EXPECT_NE(row_of(s.snapshots[0], MESSAGE).find("Kein weiterer Eintrag !"), std::string::npos);
  EXPECT_GT(platform::beep_count(), 0);
}

TEST_F(Lookup, BlankPrefixListsTheWholeFileFromItsFirstRecord) {
  add_customer(3, "Zeller");
  add_customer(1, "Adam");
  clear_record(F_AKUNDEN);
  Script s({SNAP, ENTER});
  ASSERT_EQ(master::select_record(F_AKUNDEN, 1, 0), 0);
  EXPECT_NE(row_of(s.snapshots[0], FIRST).find("    1"), std::string::npos) << s.snapshots[0];
  EXPECT_NE(row_of(s.snapshots[0], FIRST + 1).find("    3"), std::string::npos);
  EXPECT_EQ(trimmed(F_AKUNDEN, 5), "Adam");
}

TEST_F(Lookup, SupplierChosenByNameBecomesCurrent) {
  add_supplier("00001", "Zeller");
  add_supplier("00002", "Adam");
  shell::wire_module_hooks();
  Script s({ENTER});
  shell::change_current_supplier();
  EXPECT_STREQ(shell::status_line().current_supplier, "00002");
  EXPECT_NE(platform::screen_row(24).find("Adam"), std::string::npos);
}

}  // namespace

}  // namespace records_test
