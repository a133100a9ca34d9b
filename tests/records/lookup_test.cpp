// Lookups that fall back to the selection list: exact reads, the article
// list within the current supplier, ESC, scrolling with the panel, the
// remembered search and the keyword list.
#include <cstdio>

#include "records_fixture.h"
#include "slots/aartikel.h"
#include "slots/akunden.h"
#include "ui/list_window.h"

namespace records_test {

namespace {

// Screen rows of the list window: its title row, message row, first row.
constexpr int TITLE = 2, MESSAGE = 3, FIRST = 4;

// Adds nothing to the fixture; it gives these tests their own suite name and a base for
// KeywordSearch below. In the lookup calls the second argument is the key slot and the third the
// number of typed characters to compare, so "Ma" goes with 2 and "Meier" with 5.
class Lookup : public RecordsTest {};

TEST_F(Lookup, CustomerByNumberIsReadWithoutAListAndBecomesCurrent) {
  add_customer(7, "Schmidt");
  add_customer(8, "Huber");
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, slots::akunden::NUMMER, customer_no(8));
  ASSERT_EQ(master::lookup_record(F_AKUNDEN, 1, 5), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Huber");
  // The exact read fills the before image along with the working record, so both must hold the
  // same bytes over the record length.
  EXPECT_EQ(std::memcmp(before_image(F_AKUNDEN), record_of(F_AKUNDEN), size_t(record_length(F_AKUNDEN))), 0);
  EXPECT_STREQ(master::current_customer(), "    8");

  set_text(F_AKUNDEN, slots::akunden::NUMMER, customer_no(9));
  EXPECT_EQ(master::lookup_record(F_AKUNDEN, 1, 5), ERR_NOT_FOUND);  // no list: the script has no keys
}

// B1 exists only under supplier 00002, so a lookup that ignored the current supplier would find it
// at once. Within 00001 the number falls between A1 and B2, and the list opens at the next greater
// key, B2.
TEST_F(Lookup, MissingArticleOpensTheSuppliersListWhereTheNumberWouldStand) {
  add_supplier("00001", "Meier");
  add_supplier("00002", "Schulze");
  add_article("00001", "A1", "Alpha");
  add_article("00001", "B2", "Beta");
  add_article("00001", "C3", "Gamma");
  add_article("00002", "B1", "Fremd");
  current_supplier_is("00001");
  clear_record(F_AARTIKEL);
  // Only the article number is entered. The supplier part of the key comes from the current
  // supplier set above, and the record chosen at the end carries 00001.
  set_text(F_AARTIKEL, slots::aartikel::ARTIKELNR, "B1");
  // UP from the first row has to bring in a row from above the opening position, which is why A1
  // is expected in row FIRST of the second snapshot.
  Script s({SNAP, UP, SNAP, ENTER});
  ASSERT_EQ(master::lookup_record(F_AARTIKEL, 1, 2), 0);
  const std::string& first = s.snapshots[0];
  EXPECT_NE(row_of(first, FIRST).find("B2"), std::string::npos) << first;
  EXPECT_NE(row_of(first, FIRST + 1).find("C3"), std::string::npos);
  EXPECT_EQ(first.find("Fremd"), std::string::npos) << "another supplier's article listed";
  // Up shows the supplier's article before it.
  EXPECT_NE(row_of(s.snapshots[1], FIRST).find("A1"), std::string::npos) << s.snapshots[1];
  EXPECT_EQ(trimmed(F_AARTIKEL, slots::aartikel::ARTIKELNR), "A1");
  EXPECT_EQ(trimmed(F_AARTIKEL, slots::aartikel::LIEFERANT), "00001");
}

TEST_F(Lookup, EscInTheListLeavesTheWorkingRecordAsItWas) {
  add_customer(1, "Maier");
  add_customer(2, "Mayr");
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, slots::akunden::NAME, "Ma");
  set_text(F_AKUNDEN, slots::akunden::TELEFON, "nicht gespeichert");
  // The whole working record is copied, not just the name, so a lookup that restored the key field
  // but lost the unsaved telephone entry would fail the comparison.
  std::vector<uint8_t> before(record_of(F_AKUNDEN), record_of(F_AKUNDEN) + WORK_RECORD_SIZE);
  Script s({DOWN, ESC});
  EXPECT_EQ(master::lookup_record(F_AKUNDEN, 2, 2), -1);
  EXPECT_EQ(std::memcmp(before.data(), record_of(F_AKUNDEN), WORK_RECORD_SIZE), 0);
  // Leaving by ESC must also take the list window off the stack, or the next screen would be drawn
  // above a leftover window.
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(Lookup, CustomerListOfFortyShowsSeventeenRowsScrollsAndFollowsWithThePanel) {
  for (int i = 1; i <= 40; ++i) {
    char name[16], phone[16], fax[16];
    // Two digits keep the names in numeric order in the name key; without the leading zero, "Kunde
    // 10" would sort before "Kunde 2".
    std::snprintf(name, sizeof name, "Kunde %02d", i);
    std::snprintf(phone, sizeof phone, "tel-%02d", i);
    std::snprintf(fax, sizeof fax, "fax-%02d", i);
    add_customer(i, name, "", "", phone, fax);
  }
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, slots::akunden::NAME, "Kunde");
  std::vector<int> keys = {SNAP};
  // The bar starts on Kunde 01, so 16 steps reach the last of the 17 rows and the 17th step lands
  // on Kunde 18, moving the top row to Kunde 02.
  for (int i = 0; i < 17; ++i) keys.push_back(DOWN);
  keys.push_back(SNAP);
  keys.push_back(ENTER);
  Script s(keys);
  ASSERT_EQ(master::lookup_record(F_AKUNDEN, 2, 5), 0);
  const std::string& top = s.snapshots[0];
  // The title and the list rows show the folded key text in capitals, while the record read at the
  // end keeps its own spelling, "Kunde 18".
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
  // The panel must describe the row under the bar after the scroll, not the one that was there
  // when the list opened.
  EXPECT_NE(row_of(moved, FIRST + 19).find("tel-18"), std::string::npos);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Kunde 18");
  EXPECT_STREQ(master::current_customer(), customer_no(18).c_str());
}

// The three calls depend on their order: the first chooses Meier 3, the second opens there and
// leaves by ESC, and the third starts again at Meier 1 because that ESC dropped the remembered
// place.
TEST_F(Lookup, TheListOpensAtTheRecordChosenLastUntilEscForgetsIt) {
  for (int i = 1; i <= 5; ++i) add_customer(i, "Meier " + std::to_string(i));
  auto look = [&](std::vector<int> keys) {
    // Clearing the record and entering the same prefix each time leaves the remembered choice as
    // the only thing that can make the opening row differ between calls.
    clear_record(F_AKUNDEN);
    set_text(F_AKUNDEN, slots::akunden::NAME, "Meier");
    Script s(keys);
    int rc = master::lookup_record(F_AKUNDEN, 2, 5);
    // The snapshots are returned by copy because the script ends with the lambda.
    return std::make_pair(rc, s.snapshots);
  };
  EXPECT_EQ(look({DOWN, DOWN, ENTER}).first, 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Meier 3");
  auto again = look({SNAP, ESC});
  EXPECT_EQ(again.first, -1);
  EXPECT_NE(row_of(again.second[0], FIRST).find("MEIER 3"), std::string::npos) << again.second[0];
  auto fresh = look({SNAP, ESC});
  EXPECT_NE(row_of(fresh.second[0], FIRST).find("MEIER 1"), std::string::npos) << fresh.second[0];
}

// The word is matched at any position and without regard to case: "rohr" finds Kupferrohr and
// Stahlrohr at the end of a word and Rohrschelle at its beginning.
TEST_F(Lookup, KeywordListShowsOnlyKeysWithTheWordAndCountsTheKeysExamined) {
  add_supplier("00001", "Meier");
  add_article("00001", "1", "Kupferrohr 10 mm");
  add_article("00001", "2", "Muffe 1/2");
  add_article("00001", "3", "Rohrschelle");
  add_article("00001", "4", "Stahlrohr 20 mm");
  add_article("00001", "5", "Winkel");
  clear_record(F_AARTIKEL);
  set_text(F_AARTIKEL, slots::aartikel::TEXT1, "rohr");
  // Two steps down reach Stahlrohr, the last hit. The third finds nothing further, leaves the bar
  // where it is and puts up the message seen in the second snapshot, so ENTER still takes
  // Stahlrohr.
  Script s({SNAP, DOWN, DOWN, DOWN, SNAP, ENTER});
  ASSERT_EQ(master::keyword_search(F_AARTIKEL, 2, 4), 0);
  const std::string& list = s.snapshots[0];
  EXPECT_NE(row_of(list, FIRST).find("Kupferrohr"), std::string::npos) << list;
  EXPECT_NE(row_of(list, FIRST + 1).find("Rohrschelle"), std::string::npos);
  EXPECT_NE(row_of(list, FIRST + 2).find("Stahlrohr"), std::string::npos);
  EXPECT_EQ(list.find("Muffe"), std::string::npos);
  // The message row names the last examined key as WINKEL in capitals, so this search in mixed
  // case is not met by it.
  EXPECT_EQ(list.find("Winkel"), std::string::npos);
  // All five keys were examined, the last one shown.
  EXPECT_NE(row_of(list, MESSAGE).find("     5 WINKEL"), std::string::npos) << row_of(list, MESSAGE);
  EXPECT_NE(s.snapshots[1].find("Kein weiterer Eintrag !"), std::string::npos);
  EXPECT_EQ(trimmed(F_AARTIKEL, slots::aartikel::TEXT1), "Stahlrohr 20 mm");
}

TEST_F(Lookup, KeywordNotInAnyKeyOpensNoList) {
  add_supplier("00001", "Meier");
  add_article("00001", "1", "Muffe");
  clear_record(F_AARTIKEL);
  set_text(F_AARTIKEL, slots::aartikel::TEXT1, "rohr");
  EXPECT_EQ(master::keyword_search(F_AARTIKEL, 2, 4), ERR_NOT_FOUND);
}

// Keyword searches over a larger article file: the walk looks at the
// keyboard by the progress clock, not per key.
class KeywordSearch : public Lookup {
 protected:
  // Articles of supplier 00001, "T0000" … in key order; every `every`th
  // (0: none) also holds ROHR.
  void add_articles(int n, int every) {
    // The supplier goes in before the batch begins, and the loop calls add_record directly,
    // because the fixture's add() flushes the disk buffers after each record.
    add_supplier("00001", "Meier");
    ASSERT_EQ(begin_batch(), 0);
    for (int i = 0; i < n; ++i) {
      char text[32];
      // Testing `every > 0` first keeps 0 from becoming a divisor. With any other value article 0
      // is a hit: for 300 articles and 12 the hits are 0, 12, … 288, which makes 25.
      std::snprintf(text, sizeof text, every > 0 && i % every == 0 ? "T%04d Rohr" : "T%04d", i);
      clear_record(F_AARTIKEL);
      set_text(F_AARTIKEL, 30, "00001");
      set_text(F_AARTIKEL, 0, std::to_string(i));
      set_text(F_AARTIKEL, 1, text);
      ASSERT_EQ(add_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
    }
    ASSERT_EQ(end_batch(), 0);
  }
  int search_rohr() {
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, 1, "rohr");
    return master::keyword_search(F_AARTIKEL, 2, 4);
  }
  // The progress clock moves one millisecond each time it is read (or
  // stands still), and counts the readings.
  struct TestClock {
    // With a moving clock this is both the time in milliseconds and the number of readings so far.
    // The first reading returns 1.
    uint64_t now = 0;
    explicit TestClock(bool moving = true) {
      // The lambda holds the address of this object, so a TestClock must stay in place while it is
      // installed and must not be copied.
      platform::set_millis_source([this, moving] { return moving ? ++now : now; });
    }
    // Takes the lambda out again before the counter it points to goes away.
    ~TestClock() { platform::set_millis_source(nullptr); }
  };
  static void type_ahead(int n, uint8_t c) {
    for (int i = 0; i < n; ++i) platform::push_char(c);
  }
};

TEST_F(KeywordSearch, TheKeyboardIsLookedAtOncePerIntervalAndAMissingWordOpensNoList) {
  add_articles(2000, 0);
  // Keys typed meanwhile are taken one per look at the keyboard.
  type_ahead(500, 'x');
  TestClock clock;
  EXPECT_EQ(search_rohr(), ERR_NOT_FOUND);
  // Each look takes one key from the queue, so the keys missing from the 500 give the number of
  // looks. A look for each of the 2000 articles would empty the queue.
  long looks = 500 - long(platform::pending_keys());
  EXPECT_GE(looks, 1);
  // The clock's end value is the time the search took, so dividing it by the interval gives the
  // looks allowed, plus one for a look before the first interval is over. If the interval were
  // 100, 2000 readings would allow 21.
  EXPECT_LE(uint64_t(looks), clock.now / ui::list::PROGRESS_INTERVAL_MS + 1) << clock.now;
  EXPECT_FALSE(platform::screen_contains("Suche ROHR"));
}

TEST_F(KeywordSearch, EscapeBeforeTheFirstHitEndsWithNothingFound) {
  add_articles(2000, 1999);  // T0000 and T1999 hold the word
  clear_record(F_AARTIKEL);
  set_text(F_AARTIKEL, 30, "00001");
  set_text(F_AARTIKEL, 0, "0");
  set_text(F_AARTIKEL, 1, "T0000");  // no longer a hit: only T1999 is
  uint8_t out[WORK_RECORD_SIZE];
  // The stored article is read into a separate buffer so that the new text in the working record
  // survives. The read makes article 0 the current record, which the rewrite then replaces.
  ASSERT_EQ(read_by_primary_key(F_AARTIKEL, record_of(F_AARTIKEL), out), 0);
  ASSERT_EQ(rewrite_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  TestClock clock;
  // 27 is the Esc character. It is already waiting when the walk starts and is taken long before
  // the only hit, the last of the 2000 keys.
  type_ahead(1, 27);
  Script s({SNAP, ENTER});
  EXPECT_EQ(search_rohr(), ERR_NOT_FOUND);
  EXPECT_TRUE(s.snapshots.empty());  // no list waited for a key
}

TEST_F(KeywordSearch, EscapeAfterTheFirstHitKeepsWhatWasFound) {
  add_articles(2000, 1999);
  TestClock clock;
  // Here the very first key is a hit, so the same Esc ends the walk but not the list: T0000 stays
  // on show and can be chosen, and T1999 is never reached.
  Script s({27, SNAP, ENTER});
  EXPECT_EQ(search_rohr(), 0);
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(row_of(s.snapshots[0], FIRST).find("T0000 ROHR"), std::string::npos) << s.snapshots[0];
  EXPECT_EQ(s.snapshots[0].find("T1999"), std::string::npos);
  EXPECT_EQ(trimmed(F_AARTIKEL, 1), "T0000 Rohr");
}

TEST_F(KeywordSearch, TheListShowsEveryHitInKeyOrderAndCountsEveryKeyExamined) {
  add_articles(300, 12);  // 25 hits: T0000, T0012, … T0288
  // With the clock standing still no progress interval runs out during the walk, so the scripted
  // keys are left for the list itself.
  TestClock frozen(false);
  Script s({SNAP, END, SNAP, ENTER});
  ASSERT_EQ(search_rohr(), 0);
  const std::string& first = s.snapshots[0];
  // The 25 hits do not fit into 19 rows, so the walk pauses once the window is full, and the count
  // below shows 217 keys and not 300. END makes it go on to the last hit.
  for (int row = 0; row < 19; ++row) {
    char want[16];
    std::snprintf(want, sizeof want, "T%04d ROHR", row * 12);
    EXPECT_NE(row_of(first, FIRST + row).find(want), std::string::npos) << row << "\n" << first;
  }
  // The 19th hit is T0216, the 217th key.
  EXPECT_NE(row_of(first, MESSAGE).find("   217 T0216 ROHR"), std::string::npos) << row_of(first, MESSAGE);
  EXPECT_NE(row_of(s.snapshots[1], FIRST + 18).find("T0288 ROHR"), std::string::npos) << s.snapshots[1];
  EXPECT_EQ(trimmed(F_AARTIKEL, 1), "T0288 Rohr");
}

// No stored name begins with "Zander", so the prefix is filled in but matches nothing. The list
// still opens with the caller's own text in its first row, and ENTER there reports ERR_NOT_FOUND,
// neither success nor the -1 of ESC.
TEST_F(Lookup, EmptyPrefixShowsTheCallersRecordAndMovingFindsNothing) {
  add_customer(1, "Adam");
  clear_record(F_AKUNDEN);
  set_text(F_AKUNDEN, slots::akunden::NAME, "Zander");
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
  // A width of 0 compares no characters, so every key qualifies. Key 1 orders by number, which
  // puts customer 1 first although customer 3 was stored before it.
  ASSERT_EQ(master::select_record(F_AKUNDEN, 1, 0), 0);
  EXPECT_NE(row_of(s.snapshots[0], FIRST).find("    1"), std::string::npos) << s.snapshots[0];
  EXPECT_NE(row_of(s.snapshots[0], FIRST + 1).find("    3"), std::string::npos);
  EXPECT_EQ(trimmed(F_AKUNDEN, slots::akunden::NAME), "Adam");
}

TEST_F(Lookup, InformationPanelHeadIsWhiteOnRedAcrossTheWindow) {
  add_customer(1, "Adam");
  add_supplier("00001", "Meier");
  add_article("00001", "A1", "Alpha");
  add_group("00001", "G1", "Rohre");
  struct Case {
    int file, head_row;  // window row of the panel's head
  } cases[] = {{F_AKUNDEN, 19}, {F_AARTIKEL, 18}, {F_WGRUPPE, 19}};
  // In a text mode attribute the background is in the high four bits: 4 * 16 + 15 = 79, bright
  // white on red. It is translated here so that it can be compared with what the screen holds.
  const uint8_t head = ui::translate_attribute(4 << 4 | 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(file_name(c.file));
    ui::ListRequest r;
    r.file = c.file;
    r.key_width = 10;
    r.first_offset = 0;
    r.first_width = 30;
    int width = r.key_width + r.first_width + 3;
    std::vector<uint8_t> attrs;
    // The attributes have to be gathered while the list is open, since the window is gone once the
    // call returns. Window rows count from the title in screen row 2, so head row 19 is screen row
    // 21.
    Script s({SNAP, ESC}, [&] {
      for (int col = 0; col < width - 1; ++col) attrs.push_back(platform::screen_attr(c.head_row + 2, 4 + col));
    });
    EXPECT_EQ(ui::run_selection_list(r), -1);
    // Width is 10 + 30 + 3 = 43, so 42 columns are expected. Another size would mean the callback
    // did not run exactly once, and an empty vector would let the loop below pass unnoticed.
    ASSERT_EQ(attrs.size(), size_t(width - 1));
    for (size_t col = 0; col < attrs.size(); ++col) EXPECT_EQ(attrs[col], head) << "column " << col;
  }
}

TEST_F(Lookup, SupplierChosenByNameBecomesCurrent) {
  add_supplier("00001", "Zeller");
  add_supplier("00002", "Adam");
  shell::wire_module_hooks();
  // The list is in name order, so Adam stands first although stored second, and a single ENTER
  // chooses supplier 00002.
  Script s({ENTER});
  shell::change_current_supplier();
  EXPECT_STREQ(shell::status_line().current_supplier, "00002");
  EXPECT_NE(platform::screen_row(24).find("Adam"), std::string::npos);
}

}  // namespace

}  // namespace records_test
