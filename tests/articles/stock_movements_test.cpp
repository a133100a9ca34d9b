// Stock bookings: the figures of intake, issue and stock count, the screen
// that books them (search, live figures, F1, ESC), and two workstations
// booking the same article.
#include <functional>
#include <optional>

#include "../masterfiles/editor_fixture.h"
#include "../masterfiles/other_instance.h"
#include "articles/stock_movements.h"
#include "shell/dispatch.h"
#include "shell/menu_tables.h"
#include "slots/aartikel.h"
#include "support/refused_commit.h"

namespace articles_test {

namespace {

using namespace masterfiles_test;
using articles::EditedField;
using articles::Movement;
using articles::StockFigures;
namespace A = slots::aartikel;

// Checks stock bookings on three levels: the calculation alone, the entry screen driven by
// scripted keys, and two instances working on one article. In the screen tests book() plays the
// keys and returns the snapshots, value_at() cuts a figure out of them, and stored() reads back
// what reached the file. Variants 0, 1 and 2 of the screen are intake, issue and stock count.
// Tests with a second instance trigger it from the snapshot callback, so that it acts between this
// screen's reading of the article and its F1.
constexpr int QUANTITY_ROW = 12, PRICE_ROW = 13, OLD_STOCK_ROW = 15, NEW_STOCK_ROW = 16, VALUE_ROW = 17,
              AVERAGE_ROW = 19;

TEST(StockFigures, IntakeIssueAndCountFollowThePriceUnitRule) {
  // The first intake adds 10 at 2.00 to 5 at 1.00: the value is 25.00 and the average 25.00 / 15 =
  // 1.67. With price unit 100, 50 pieces at 12.00 are worth 50 * 12.00 / 100 = 6.00, and the
  // average is again per 100. Price unit 0 counts as 1: 2 * 1.50 + 1 * 3.00 = 6.00, which is 2.00
  // each for 3.
  struct Case {
    const char* what;
    Movement movement;
    // Stock and average as they are on file before the booking.
    double stock, average;
    int unit;
    double quantity, price;
    // The field the figures are worked out for; the last two cases show that it can decide the
    // result.
    EditedField edited;
    // Expected figures. An issue that empties the stock also sets the average to 0, while a count
    // of 0 keeps the price as the average.
    double new_stock, value, new_average;
  } cases[] = {
      {"intake", Movement::intake, 5, 1.00, 1, 10, 2.00, EditedField::quantity, 15, 25.00, 1.67},
      {"intake per 100", Movement::intake, 0, 0, 100, 50, 12.00, EditedField::price, 50, 6.00, 12.00},
      {"intake without price unit", Movement::intake, 2, 1.50, 0, 1, 3.00, EditedField::price, 3, 6.00, 2.00},
      {"issue below zero", Movement::issue, 5, 2.00, 1, 8, 99.0, EditedField::quantity, -3, -6.00, 2.00},
      {"issue of the whole stock", Movement::issue, 5, 2.00, 1, 5, 0, EditedField::quantity, 0, 0, 0},
      {"count", Movement::count, 7, 3.50, 1, 20, 3.50, EditedField::quantity, 20, 70.00, 3.50},
      {"count at a new price", Movement::count, 7, 3.50, 1, 20, 4.00, EditedField::price, 20, 80.00, 4.00},
      {"count to nothing keeps the price", Movement::count, 7, 3.50, 1, 0, 3.50, EditedField::quantity, 0, 0, 3.50},
      // The intake's quantity field has the closed band, every other one
      // the open band: 0.0095 is stock after the one and none after the other.
      {"closed band", Movement::intake, 0.0095, 0, 1, 0, 0, EditedField::quantity, 0.0095, 0, 0},
      {"open band", Movement::intake, 0.0095, 2.00, 1, 0, 0, EditedField::price, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The booking starts from the figures the screen would show on loading the article, not from
    // bare stock and average.
    StockFigures loaded = articles::loaded_figures(c.stock, c.average, c.unit);
    StockFigures f = articles::figures_after(c.movement, loaded, c.quantity, c.price, c.unit, c.edited);
    EXPECT_NEAR(f.stock, c.new_stock, 1e-9);
    EXPECT_NEAR(f.value, c.value, 1e-9);
    EXPECT_NEAR(f.average, c.new_average, 1e-9);
  }
  // The value of a loaded stock is rounded to cents even without a price unit.
  EXPECT_NEAR(articles::loaded_figures(3, 0.333, 0).value, 1.00, 1e-9);
}

class StockEntry : public EditorTest {
 protected:
  // The supplier must be on file and current before a screen opens, because the tests type only
  // article numbers and add_stocked() files its articles under 00001.
  void SetUp() override {
    EditorTest::SetUp();
    add_supplier("00001", "Meier");
    current_supplier_is("00001");
  }
  // Clears the record first so that slots not set here keep nothing from an earlier article. The
  // matchcode is made from the number, B1 giving "MCB1", and the searches rely on that. After the
  // call the new article is still in the working record. A failing ASSERT leaves only this helper,
  // not the test that called it.
  static void add_stocked(const std::string& nr, double stock, double average, double purchase, int unit = 1,
                          const std::string& text = "Kupferrohr") {
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, A::LIEFERANT, "00001");
    set_text(F_AARTIKEL, A::ARTIKELNR, nr);
    set_text(F_AARTIKEL, A::TEXT1, text);
    set_text(F_AARTIKEL, A::MATCHCODE, "MC" + nr);
    set_text(F_AARTIKEL, A::EINHEIT, "Stck");
    set_double(F_AARTIKEL, A::BESTAND, stock);
    set_double(F_AARTIKEL, A::EK_DURCHSCHNITT, average);
    set_double(F_AARTIKEL, A::EK_NETTO, purchase);
    set_int16(F_AARTIKEL, A::PREISEINHEIT, int16_t(unit));
    ASSERT_EQ(add_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }
  struct Stored {
    double stock, average, purchase;
  };
  // Reads the article from the file again, replacing the working record. EXPECT is used because
  // ASSERT cannot stand in a function that returns a value; if the article is missing, the failure
  // is reported and the slots are returned as they are.
  static Stored stored(const std::string& nr) {
    EXPECT_EQ(find(F_AARTIKEL, {{A::LIEFERANT, "00001"}, {A::ARTIKELNR, nr}}), 0) << nr;
    return {get_double(F_AARTIKEL, A::BESTAND), get_double(F_AARTIKEL, A::EK_DURCHSCHNITT),
            get_double(F_AARTIKEL, A::EK_NETTO)};
  }
  // Runs one entry screen with the given keys, which must also include those that leave it.
  // at_snap is called at each SNAP with the number of the snapshot, counted from 0, and lets a
  // test change something outside the screen at that moment.
  static std::vector<std::string> book(int variant, std::vector<int> keys,
                                       const std::function<void(int)>& at_snap = {}) {
    int n = 0;
    Script s(std::move(keys), [&] {
      // Calling an empty std::function would throw, and most tests pass none.
      if (at_snap) at_snap(n++);
    });
    articles::stock_movement_entry(variant);
    EXPECT_EQ(ui::window_depth(), 0);
    return s.snapshots;
  }
  // A row of a snapshot in screen cells (one byte each).
  static std::string cells(const std::string& shot, int r) { return platform::utf8_to_cp437(row_of(shot, r)); }
  // The value shown at column 19 of a row.
  static std::string value_at(const std::string& shot, int r) { return cells(shot, r).substr(19, 10); }
  // ENTER after the number starts the search; when the article is found, the next keys go to the
  // quantity.
  static std::vector<int> number(const std::string& nr) { return typed(nr) + std::vector<int>{ENTER}; }
};

TEST_F(StockEntry, TheThreeMenuItemsOpenTheirScreens) {
  const char* titles[] = {"Zugang verbuchen", "Ausgang verbuchen", "Bestand eingeben"};
  for (int variant = 0; variant < 3; ++variant) {
    Script s({SNAP, ESC});
    // All three menu items share one action and differ only in the variant, which also picks the
    // expected title.
    shell::run_action(shell::ItemAction{shell::Action::STOCK_MOVEMENT, variant}, "Material");
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_NE(row_of(s.snapshots[0], 0).find(titles[variant]), std::string::npos) << s.snapshots[0];
    EXPECT_EQ(s.snapshots[0].find("Ausbaustufe"), std::string::npos);
    EXPECT_EQ(ui::window_depth(), 0);
  }
}

TEST_F(StockEntry, AnIntakeShowsTheFiguresAtOnceAndStoresStockAverageAndPurchasePrice) {
  add_stocked("4711", 5, 1.00, 1.00);
  // The four snapshots show the loaded article, the figures after the quantity, those after the
  // price, and the screen after F1.
  auto shots = book(0, number("4711") + std::vector<int>{SNAP} + typed("10") + std::vector<int>{ENTER, SNAP} +
                           typed("2") + std::vector<int>{ENTER, SNAP, F1, SNAP, ESC});
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NE(row_of(shots[0], 0).find("Zugang verbuchen"), std::string::npos);
  EXPECT_NE(row_of(shots[0], 8).find("Kupferrohr"), std::string::npos);
  EXPECT_EQ(value_at(shots[0], OLD_STOCK_ROW), "      5.00");
  EXPECT_EQ(value_at(shots[0], VALUE_ROW), "      5.00");
  EXPECT_EQ(value_at(shots[0], AVERAGE_ROW), "      1.00");
  EXPECT_NE(row_of(shots[0], QUANTITY_ROW).find("Stck"), std::string::npos);
  // The price is still the old one after the quantity: 15 at 1.00 more.
  EXPECT_EQ(value_at(shots[1], NEW_STOCK_ROW), "     15.00");
  EXPECT_EQ(value_at(shots[1], VALUE_ROW), "     15.00");
  EXPECT_EQ(value_at(shots[2], NEW_STOCK_ROW), "     15.00");
  EXPECT_EQ(value_at(shots[2], VALUE_ROW), "     25.00");
  EXPECT_EQ(value_at(shots[2], AVERAGE_ROW), "      1.67");
  // F1 started afresh and says what is on file now.
  EXPECT_EQ(cells(shots[3], 7).substr(19, 15), std::string(15, ' '));
  EXPECT_NE(shots[3].find("Gespeichert: 4711  Bestand 15.00"), std::string::npos) << shots[3];
  Stored s = stored("4711");
  EXPECT_DOUBLE_EQ(s.stock, 15);
  // The average is stored as rounded on screen, not as 25 / 15 in full.
  EXPECT_DOUBLE_EQ(s.average, 1.67);
  // An intake also makes the typed price the new purchase price, here 2.00 in place of 1.00.
  EXPECT_DOUBLE_EQ(s.purchase, 2.00);
}

TEST_F(StockEntry, PriceUnitHundredShowsItsTextAndDividesTheValue) {
  add_stocked("R100", 0, 0, 12.00, 100);
  // No price is typed: the 12.00 is the article's purchase price, so 50 pieces are worth 50 *
  // 12.00 / 100 = 6.00.
  auto shots = book(0, number("R100") + typed("50") + std::vector<int>{ENTER, SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(value_at(shots[0], VALUE_ROW), "      6.00");
  EXPECT_EQ(value_at(shots[0], AVERAGE_ROW), "     12.00");
  EXPECT_EQ(cells(shots[0], PRICE_ROW).substr(40, 13), "pro  100 Stck");
  EXPECT_EQ(cells(shots[0], AVERAGE_ROW).substr(40, 13), "pro  100 Stck");
  Stored s = stored("R100");
  EXPECT_DOUBLE_EQ(s.stock, 50);
  EXPECT_DOUBLE_EQ(s.average, 12.00);
}

TEST_F(StockEntry, AnIssueGoesOutAtTheAverageAndATypedPriceIsNotStored) {
  // Average, purchase price and the 9 typed below all differ, so each figure shows which price it
  // came from.
  add_stocked("A8", 5, 2.00, 1.50);
  auto shots = book(1, number("A8") + typed("8") + std::vector<int>{ENTER} + typed("9") +
                           std::vector<int>{ENTER, SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(row_of(shots[0], 0).find("Ausgang verbuchen"), std::string::npos);
  EXPECT_EQ(value_at(shots[0], NEW_STOCK_ROW), "     -3.00");
  // -3 at the average of 2.00; the typed 9 would have given -27.00.
  EXPECT_EQ(value_at(shots[0], VALUE_ROW), "     -6.00");
  EXPECT_EQ(value_at(shots[0], AVERAGE_ROW), "      2.00");
  Stored s = stored("A8");
  EXPECT_DOUBLE_EQ(s.stock, -3);
  EXPECT_DOUBLE_EQ(s.average, 2.00);
  EXPECT_DOUBLE_EQ(s.purchase, 1.50);
}

TEST_F(StockEntry, AStockCountReplacesTheStockAndItsPriceFieldIsTheAverage) {
  add_stocked("Z1", 7, 3.50, 3.00);
  // The old stock of 7 plays no part: 20 * 3.50 = 70.00 after the quantity, 20 * 4.00 = 80.00
  // after the price.
  auto shots = book(2, number("Z1") + typed("20") + std::vector<int>{ENTER, SNAP} + typed("4") +
                           std::vector<int>{ENTER, SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(row_of(shots[0], 0).find("Bestand eingeben"), std::string::npos);
  EXPECT_EQ(value_at(shots[0], NEW_STOCK_ROW), "     20.00");
  EXPECT_EQ(value_at(shots[0], VALUE_ROW), "     70.00");
  EXPECT_EQ(value_at(shots[1], VALUE_ROW), "     80.00");
  EXPECT_EQ(value_at(shots[1], AVERAGE_ROW), "      4.00");
  Stored s = stored("Z1");
  EXPECT_DOUBLE_EQ(s.stock, 20);
  EXPECT_DOUBLE_EQ(s.average, 4.00);
  // Unlike an intake, a count leaves the purchase price alone.
  EXPECT_DOUBLE_EQ(s.purchase, 3.00);
}

TEST_F(StockEntry, TheArticleIsFoundByDescriptionMatchcodeAndProductGroupToo) {
  add_group("00001", "W01", "Fittings");
  add_stocked("B1", 1, 1.00, 1.00, 1, "Bogen 90 Grad");
  // add_stocked() sets no product group. The article it added is still in the working record, so
  // it can be completed and rewritten without a search.
  set_text(F_AARTIKEL, A::WARENGRUPPE, "W01");
  ASSERT_EQ(rewrite_record(F_AARTIKEL, record_of(F_AARTIKEL)), 0);
  // A prefix opens the list from there (Enter takes its first entry); F7
  // in the product group chooses the group, whose articles follow.
  struct Case {
    const char* what;
    // The number of DOWN keys picks the search field: none for the number, one for the
    // description, two for the matchcode, three for the product group.
    std::vector<int> keys;
  } cases[] = {
      {"description", std::vector<int>{DOWN} + typed("Bog") + std::vector<int>{ENTER, ENTER}},
      {"matchcode", std::vector<int>{DOWN, DOWN} + typed("MCB") + std::vector<int>{ENTER, ENTER}},
      {"matchcode list", std::vector<int>{DOWN, DOWN, F7, ENTER}},
      {"product group list", std::vector<int>{DOWN, DOWN, DOWN, F7, ENTER, ENTER}},
      {"number list", std::vector<int>{F7, ENTER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With an article loaded and not booked, ESC asks first, and 'J' with ENTER confirms leaving.
    // After F1 the other tests need ESC alone.
    auto shots = book(0, c.keys + std::vector<int>{SNAP, ESC, 'J', ENTER});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(row_of(shots[0], 8).find("Bogen 90 Grad"), std::string::npos) << shots[0];
    EXPECT_EQ(value_at(shots[0], OLD_STOCK_ROW), "      1.00") << shots[0];
  }
}

TEST_F(StockEntry, AnUnknownArticleSoundsBlanksTheNumberAndTheSearchGoesOn) {
  add_stocked("4711", 5, 1.00, 1.00);
  // The count goes on from whatever ran before, so it is reset to catch only the sounds of this
  // search.
  platform::reset_beep_count();
  // Enter after the unknown number went on to the description.
  auto shots = book(0, number("9999") + std::vector<int>{SNAP, UP} + number("4711") +
                           std::vector<int>{SNAP, ESC, 'J', ENTER});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_GE(platform::beep_count(), 1);
  EXPECT_EQ(cells(shots[0], 7).substr(19, 15), std::string(15, ' '));
  EXPECT_EQ(value_at(shots[1], OLD_STOCK_ROW), "      5.00");
}

TEST_F(StockEntry, EscapeLosesNothing) {
  add_stocked("4711", 5, 1.00, 1.00);
  // ESC in the list a description opened keeps what was typed.
  auto search = book(0, std::vector<int>{DOWN} + typed("Kup") +
                            std::vector<int>{ENTER, ESC, SNAP, F7, ENTER, SNAP, ESC, 'J', ENTER});
  ASSERT_EQ(search.size(), 2u);
  EXPECT_EQ(cells(search[0], 8).substr(19, 3), "Kup") << search[0];
  EXPECT_EQ(value_at(search[1], OLD_STOCK_ROW), "      5.00") << search[1];
  // ESC in the list of F7 chooses nothing; the search stays.
  auto shots = book(0, std::vector<int>{F7, SNAP, ESC, SNAP} + number("4711") + typed("10") +
                           std::vector<int>{ENTER} + typed("2") +
                           // "N" keeps the booking on screen; it is then stored.
                           std::vector<int>{ENTER, ESC, 'N', ENTER, SNAP, F1, ESC});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(value_at(shots[2], VALUE_ROW), "     25.00") << shots[2];
  EXPECT_DOUBLE_EQ(stored("4711").stock, 15);
  // "J" leaves without storing.
  (void)book(0, number("4711") + typed("10") + std::vector<int>{ENTER, ESC, 'J', ENTER});
  EXPECT_DOUBLE_EQ(stored("4711").stock, 15);
  // Nothing typed: F1 stores nothing new.
  (void)book(0, number("4711") + std::vector<int>{ENTER, ENTER, F1, ESC});
  Stored s = stored("4711");
  EXPECT_DOUBLE_EQ(s.stock, 15);
  EXPECT_DOUBLE_EQ(s.average, 1.67);
}

TEST_F(StockEntry, HelpAndTheSpecialFunctionsComeBackToTheSameField) {
  add_stocked("4711", 5, 1.00, 1.00);
  constexpr int F9 = ext(platform::SCAN_F9);
  // F9 is pressed while the 10 is typed but not yet confirmed; the ENTER that confirms it comes
  // only after the help. Had the cursor come back to another field, the following "2" would not
  // land in the price and the stored figures would differ.
  auto shots = book(0, number("4711") + typed("10") + std::vector<int>{F9, SNAP, ESC, SNAP, F10, SNAP, ESC, ENTER} +
                           typed("2") + std::vector<int>{ENTER, F1, ESC});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots[0].find("Taschenrechner"), std::string::npos) << shots[0];
  // The typed quantity already counts after the calculator is closed, before its ENTER.
  EXPECT_EQ(value_at(shots[1], NEW_STOCK_ROW), "     15.00");
  EXPECT_EQ(shots[1].find("Taschenrechner"), std::string::npos) << shots[1];
  EXPECT_NE(shots[2].find("Hilfetext Nr. 191"), std::string::npos) << shots[2];
  Stored s = stored("4711");
  EXPECT_DOUBLE_EQ(s.stock, 15);
  EXPECT_DOUBLE_EQ(s.average, 1.67);
}

TEST_F(StockEntry, AFailedWriteIsShownAndTheBookingStaysForAnotherTry) {
  add_stocked("4711", 5, 1.00, 1.00);
  // Declared outside the callback so that the refusal set up at one snapshot lasts until a later
  // one ends it.
  std::optional<testenv::RefusedCommits> refused;
  // The first F1 meets the refused commit, ENTER closes the message, and the second F1 stores the
  // booking still on screen.
  auto shots = book(0, number("4711") + typed("10") + std::vector<int>{ENTER, SNAP, F1, SNAP, ENTER, SNAP, F1, ESC},
                    [&](int n) {
                      // Snapshot 0 lies after the quantity and before the first F1.
                      if (n == 0) refused.emplace();
                      // Snapshot 2 lies after the message is closed and before the second F1.
                      if (n == 2) refused.reset();
                    });
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots[1].find("Datei-Fehler"), std::string::npos) << shots[1];
  EXPECT_EQ(value_at(shots[2], NEW_STOCK_ROW), "     15.00") << shots[2];
  // 15 and not 25: the failed try left nothing behind, and the second booked the 10 once.
  EXPECT_DOUBLE_EQ(stored("4711").stock, 15);
}

class TwoWorkstations : public StockEntry {};

TEST_F(TwoWorkstations, TwoIntakesOfOneArticleBothCount) {
  add_stocked("4711", 5, 1.00, 1.00);
  // The file set is closed before the other instance is created and opened again afterwards; the
  // other two tests here keep the same order.
  ASSERT_EQ(close_file_set(), 0);
  // The other workstation books 10 at 2.00 after this one has read the
  // article with its stock of 5.
  masterfiles_test::OtherInstance other([](int) {
    // Only the key is filled in, no stock or average: book_stock() has to take those from the
    // file.
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, A::LIEFERANT, "00001");
    set_text(F_AARTIKEL, A::ARTIKELNR, "4711");
    articles::StockBooking b;
    b.movement = Movement::intake;
    b.calculated = true;
    b.quantity = 10;
    b.price = 2.00;
    StockFigures stored;
    // The result comes back through run(), where the callback below expects 0.
    return articles::book_stock(record_of(F_AARTIKEL), b, stored);
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  auto shots = book(0, number("4711") + typed("10") + std::vector<int>{ENTER} + typed("2") +
                           std::vector<int>{ENTER, SNAP, F1, SNAP, ESC},
                    [&](int n) {
                      // By now this screen has read the stock of 5 and worked out its 15, but F1
                      // has not been pressed.
                      if (n == 0) { EXPECT_EQ(other.run(0), 0); }
                    });
  EXPECT_EQ(other.finish(), 0);
  ASSERT_EQ(shots.size(), 2u);
  // This screen showed 15 from the 5 it read; on file are all 25.
  EXPECT_EQ(value_at(shots[0], NEW_STOCK_ROW), "     15.00");
  // 5 + 10 + 10: F1 adds the quantity to the stock now on file instead of writing the 15 from the
  // screen, which would lose the other booking.
  EXPECT_NE(shots[1].find("Bestand 25.00"), std::string::npos) << shots[1];
  Stored s = stored("4711");
  EXPECT_DOUBLE_EQ(s.stock, 25);
  // Rounding after the first intake does not change this: 15 at 1.67 and 10 at 2.00 make 45.05,
  // and 45.05 / 25 is 1.80 as well.
  EXPECT_DOUBLE_EQ(s.average, 1.80);  // 5 at 1.00 and 20 at 2.00
  EXPECT_DOUBLE_EQ(s.purchase, 2.00);
}

TEST_F(TwoWorkstations, AnArticleHeldElsewhereIsReportedAndTheBookingStays) {
  add_stocked("4711", 5, 1.00, 1.00);
  ASSERT_EQ(close_file_set(), 0);
  // Step 0 holds the article, step 1 lets it go.
  masterfiles_test::OtherInstance other([](int step) {
    // Static because the two steps are separate calls, and the second must close the scope with
    // the value the first one got.
    static int depth = 0;
    if (step == 1) {
      end_lock_scope(depth);
      return 0;
    }
    // The lock scope has to be open before the read, so that the read takes hold of the article
    // and keeps it after this step returns.
    depth = begin_lock_scope(2);
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, A::LIEFERANT, "00001");
    set_text(F_AARTIKEL, A::ARTIKELNR, "4711");
    uint8_t out[WORK_RECORD_SIZE];
    return read_by_primary_key(F_AARTIKEL, record_of(F_AARTIKEL), out);
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  // The first F1 meets the held article, ENTER closes the message, and the second F1 books after
  // the release.
  auto shots = book(0, number("4711") + typed("10") + std::vector<int>{ENTER, SNAP, F1, SNAP, ENTER, SNAP, F1, ESC},
                    [&](int n) {
                      if (n == 0) { EXPECT_EQ(other.run(0), 0); }
                      // The release comes after the message is closed and before the second F1.
                      if (n == 2) { EXPECT_EQ(other.run(1), 0); }
                    });
  EXPECT_EQ(other.finish(), 0);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots[1].find("Datensatz wird  benutzt !"), std::string::npos) << shots[1];
  EXPECT_EQ(value_at(shots[2], NEW_STOCK_ROW), "     15.00") << shots[2];
  // The refused try booked nothing, so 10 is added to the 5 once.
  EXPECT_DOUBLE_EQ(stored("4711").stock, 15);
}

TEST_F(TwoWorkstations, AnArticleDeletedElsewhereIsNotBookedAgain) {
  add_stocked("4711", 5, 1.00, 1.00);
  ASSERT_EQ(close_file_set(), 0);
  masterfiles_test::OtherInstance other([](int) {
    clear_record(F_AARTIKEL);
    set_text(F_AARTIKEL, A::LIEFERANT, "00001");
    set_text(F_AARTIKEL, A::ARTIKELNR, "4711");
    uint8_t out[WORK_RECORD_SIZE];
    // The article is read first because delete_record() is given only the file, not a key; if the
    // read fails, its error is returned and nothing is deleted.
    int rc = read_by_primary_key(F_AARTIKEL, record_of(F_AARTIKEL), out);
    return rc != 0 ? rc : delete_record(F_AARTIKEL);
  });
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  // The booking cannot be stored any more but is still on screen, so leaving takes ESC and a
  // confirmed 'J'.
  auto shots = book(0, number("4711") + typed("10") + std::vector<int>{ENTER, SNAP, F1, SNAP, ENTER, ESC, 'J', ENTER},
                    [&](int n) {
                      if (n == 0) { EXPECT_EQ(other.run(0), 0); }
                    });
  EXPECT_EQ(other.finish(), 0);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[1].find("Artikel inzwischen gelöscht ! Nicht gespeichert."), std::string::npos) << shots[1];
  // F1 must not bring the deleted article back as a new record.
  EXPECT_EQ(count(F_AARTIKEL), 0);
}

}  // namespace

}  // namespace articles_test
