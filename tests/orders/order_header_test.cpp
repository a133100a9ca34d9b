// The header of an order on the headless screen: the customer and the site
// derived from it, a missing customer entered at once, the choice of the
// document by its number, the travel time, the company defaults of a new
// document, saving under a new number and what leaving takes away.
#include "orders/header_screen.h"

#include <algorithm>

#include "orders/header_customer.h"
#include "orders/order_document_flow.h"
#include "orders/order_parameters.h"
#include "orders_fixture.h"
#include "slots/akunden.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"
#include "slots/auftext.h"
#include "tools/customer_lookup.h"

namespace orders_test {

namespace {

namespace K = slots::akunden;
using orders::OrderSession;

constexpr int SHIFT_F10 = ext(platform::SCAN_SHIFT_F1 + 9);
constexpr int F5_KEY = ext(platform::SCAN_F5);

class OrderHeaderScreen : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    set_counter("000100");
  }
  static void set_counter(const char* next) {
    ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
    store::set_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR, next);
    ASSERT_EQ(store::write_single_record(store::F_APARAMS), 0);
  }
  static std::string counter() {
    EXPECT_EQ(store::read_single_record(store::F_APARAMS), 0);
    return store::get_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR);
  }
  static void add_customer(const std::string& number, const std::string& salutation, const std::string& first,
                           const std::string& name) {
    add(store::F_AKUNDEN, {{{K::NUMMER, number}, {K::ANREDE, salutation}, {K::VORNAME, first}, {K::NAME, name},
                            {K::STRASSE, "Hauptstr. 1"}, {K::ORT, "12345 Dorf"}},
                           {}});
  }
  static void add_text(const std::string& key8) {
    std::string text = key8 + padded("Text von " + key8, 70);
    ASSERT_EQ(store::add_variable_record(store::F_AUFTEXT, text.data(), int(text.size())), 0);
  }
  static bool text_exists(const std::string& key8) {
    std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
    return store::read_equal(store::key_number(store::F_AUFTEXT, 1), key8.data(), rec.data()) == 0;
  }
  static void add_jumbo_record(const std::string& order, int16_t satz) {
    store::clear_record(store::F_AUFJUM);
    store::set_text(store::F_AUFJUM, slots::aufjum::AUFTRAGSNR, order);
    store::set_text(store::F_AUFJUM, slots::aufjum::JUMBONR, "BAD");
    store::set_int16(store::F_AUFJUM, slots::aufjum::SATZNR, satz);
    store::set_text(store::F_AUFJUM, slots::aufjum::KOMPONENTEN, "Wanne " + std::to_string(satz));
    ASSERT_EQ(store::add_record(store::F_AUFJUM, store::record_of(store::F_AUFJUM)), 0);
  }
  static std::vector<int16_t> jumbo_records_of(const std::string& order) {
    std::vector<int16_t> out;
    std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
    int key = store::key_number(store::F_AUFJUM, 1);
    for (int e = store::read_first(key, rec.data()); e == 0; e = store::read_next(key, rec.data())) {
      if (std::memcmp(rec.data(), order.data(), 6) != 0) continue;
      std::memcpy(store::record_of(store::F_AUFJUM), rec.data(), store::WORK_RECORD_SIZE);
      out.push_back(store::get_int16(store::F_AUFJUM, slots::aufjum::SATZNR));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static bool order_stored(const std::string& number) {
    uint8_t rec[store::WORK_RECORD_SIZE];
    return store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, number.data(), 6}}, rec) == 0;
  }

  OrderSession s;
  int command = 99999;
  std::vector<std::string> run(std::vector<int> keys, int mode = 0) {
    Script script(std::move(keys));
    command = orders::edit_order_header(s, mode);
    EXPECT_EQ(ui::window_depth(), 0);
    return script.snapshots;
  }
  std::string site_name() const { return calc::field_text(s.doc.header.site_name, 40); }
};

TEST_F(OrderHeaderScreen, TheCustomerGivesAddressAndSiteAndASalutationWithAGivesTheNameAlone) {
  struct Case {
    const char *number, *salutation, *first, *name, *site;
  } cases[] = {
      {"00001", "Herrn", "Hans", "Meier", "Hans Meier"},
      {"00002", "An die", "Hans", "Stadtwerke", "Stadtwerke"},
      {"00003", "Frau", "", "Schulz", "Schulz"},
      // 20 + 1 + 40 characters do not fit: the field's 40 are kept.
      {"00004", "Herrn", "Karl-Friedrich", "Aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd",
       "Karl-Friedrich Aaaaaaaaaabbbbbbbbbbccccc"},
  };
  for (const Case& c : cases) add_customer(c.number, c.salutation, c.first, c.name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    orders::start_new_document(s);
    // The offered number starts a new document; the customer; then ESC
    // with the changes asks, and "J" leaves.
    auto shots = run(std::vector<int>{ENTER} + typed(c.number) + std::vector<int>{ENTER, SNAP, ESC, 'J', ENTER});
    EXPECT_EQ(command, orders::HEADER_LEAVE);
    EXPECT_EQ(site_name(), padded(c.site, 40));
    EXPECT_EQ(calc::field_text(s.doc.header.address_lines[0], 40), padded(c.name, 40));
    EXPECT_EQ(calc::field_text(s.doc.header.site_lines[1], 40), padded("Hauptstr. 1", 40));
    EXPECT_EQ(calc::field_text(s.doc.header.site_lines[2], 40), padded("12345 Dorf", 40));
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(cells(shots[0], 10, 18, 40), padded(c.site, 40));  // the redrawn screen
    orders::leave_document(s);
  }
}

TEST_F(OrderHeaderScreen, AMissingCustomerIsEnteredAtOnceAndThenTaken) {
  orders::start_new_document(s);
  // "J" opens the customer form with the number; F1 stores it.
  auto shots = run(std::vector<int>{ENTER} + typed("00077") +
                   std::vector<int>{ENTER, SNAP, 'J', ENTER, SNAP, F1, SNAP, F5_KEY});
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NE(shots[0].find("Kunde nicht vorhanden, neu erfassen (J/N) ? :"), std::string::npos) << shots[0];
  EXPECT_NE(shots[1].find("Kunden-Datei"), std::string::npos) << shots[1];
  EXPECT_EQ(command, orders::HEADER_TO_LINES);
  EXPECT_EQ(calc::field_text(s.doc.header.customer_number, 5), "00077");
  store::clear_record(store::F_AKUNDEN);
  store::set_text(store::F_AKUNDEN, K::NUMMER, "00077");
  EXPECT_EQ(tools::find_customer(), 0);
  orders::leave_document(s);
}

TEST_F(OrderHeaderScreen, TheNumberLoadsWhatIsStoredAndOtherwiseStartsANewDocument) {
  OrderDocument stored = document("000100", {article_line("KABEL", 3)});
  fill_text(stored.header.site_name, 40, "Gespeichert");
  ASSERT_EQ(documents::save_order(stored), 0);

  // The offered number is stored already: it is loaded, never overwritten.
  orders::start_new_document(s);
  ASSERT_EQ(calc::field_text(s.doc.header.order_number, 6), "000100");
  run({ENTER, F5_KEY});
  EXPECT_EQ(command, orders::HEADER_TO_LINES);
  EXPECT_TRUE(s.stored);
  EXPECT_EQ(site_name(), padded("Gespeichert", 40));
  EXPECT_EQ(s.doc.lines.size(), 2u);
  orders::leave_document(s);

  // A typed number that does not exist starts a new document under it;
  // the counter stays.
  orders::start_new_document(s);
  run(std::vector<int>{F2} + typed("004711") + std::vector<int>{ENTER, F5_KEY});
  EXPECT_EQ(calc::field_text(s.doc.header.order_number, 6), "004711");
  EXPECT_FALSE(s.stored);
  EXPECT_TRUE(s.doc.header.changed);
  EXPECT_TRUE(s.doc.header.keep_number);
  EXPECT_EQ(orders::save_document(s, orders::HEADER_SAVE), 0);
  EXPECT_TRUE(order_stored("004711"));
  EXPECT_EQ(counter(), "000100");
  OrderDocument again;
  ASSERT_EQ(documents::load_order(again, "000100"), 0);
  EXPECT_EQ(calc::field_text(again.header.site_name, 40), padded("Gespeichert", 40));
  orders::leave_document(s);
}

TEST_F(OrderHeaderScreen, TravelTimeOf240MinutesOrMoreIsRefused) {
  orders::start_new_document(s);
  s.doc.header.travel_minutes = 30;
  // Up from the customer field is refused (the number is chosen); End is
  // not a header key, so the travel field is reached with Down.
  std::vector<int> keys{ENTER};
  for (int i = 1; i < 25; ++i) keys.push_back(DOWN);
  keys = keys + typed("240") + std::vector<int>{ENTER, SNAP} + typed("239.5") + std::vector<int>{ENTER};
  auto shots = run(keys);
  EXPECT_EQ(command, orders::HEADER_TO_LINES);  // Enter on the last field goes to the lines
  EXPECT_DOUBLE_EQ(s.doc.header.travel_minutes, 239.5);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Fahrzeit nur von 0 bis 239 Minuten möglich !"), std::string::npos) << shots[0];
  EXPECT_EQ(cells(shots[0], 20, 72, 6), " 30.00");
  orders::leave_document(s);
}

TEST_F(OrderHeaderScreen, TheSaveKeysGiveTheirCommands) {
  for (auto [key, want] : {std::pair{F1, orders::HEADER_SAVE}, std::pair{SHIFT_F10, orders::HEADER_SAVE_AS_NEW}}) {
    orders::start_new_document(s);
    run({ENTER, key});
    EXPECT_EQ(command, want);
    EXPECT_TRUE(s.number_chosen);
    orders::leave_document(s);
  }
}

TEST_F(OrderHeaderScreen, ANewDocumentTakesTheCompanyDefaults) {
  struct Case {
    int16_t basis_in, basis_out;
  } cases[] = {{7, 4}, {-1, 0}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.basis_in);
    ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
    store::set_int16(store::F_APARAMS, slots::aparams::PREISBASIS, c.basis_in);
    store::set_double(store::F_APARAMS, slots::aparams::MINUTENSATZ, 0.80);
    store::set_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN1, 50);
    store::set_double(store::F_APARAMS, slots::aparams::GEMEINKOSTEN2, 25);
    ASSERT_EQ(store::write_single_record(store::F_APARAMS), 0);
    orders::start_new_document(s);
    EXPECT_EQ(s.doc.header.price_basis, c.basis_out);
    for (const calc::TitleParams& t : s.doc.header.titles) EXPECT_DOUBLE_EQ(t.minute_rate, 1.40);
    EXPECT_EQ(s.doc.header.numbering_mode, '2');
    EXPECT_EQ(s.doc.header.lump_sum_flag, 'N');
  }
}

TEST_F(OrderHeaderScreen, SavingUnderANewNumberKeepsTheOldDocumentAndCopiesItsJumboRecords) {
  orders::start_new_document(s);
  ASSERT_EQ(orders::choose_document(s, false), orders::DOCUMENT_NEW);
  ASSERT_EQ(calc::field_text(s.doc.header.order_number, 6), "000100");
  s.doc.lines.front() = article_line("JBAD", 1);
  s.doc.lines.front().jumbo_record = 1;
  calc::ensure_trailing_empty_line(s.doc);
  s.doc.header.counters[0] = 2;
  add_jumbo_record("000100", 1);
  add_jumbo_record("000100", 2);
  EXPECT_EQ(orders::save_document(s, orders::HEADER_SAVE_AS_NEW), 0);
  // The copy goes on under the next free number, not stored yet.
  EXPECT_EQ(calc::field_text(s.doc.header.order_number, 6), "000101");
  EXPECT_FALSE(s.stored);
  EXPECT_TRUE(s.doc.header.changed);
  EXPECT_EQ(counter(), "000102");
  EXPECT_EQ(s.current, 0u);
  // The old one is stored as it was, both keep the Jumbo records.
  OrderDocument old;
  ASSERT_EQ(documents::load_order(old, "000100"), 0);
  EXPECT_EQ(old.lines.size(), 2u);
  EXPECT_FALSE(order_stored("000101"));
  EXPECT_EQ(jumbo_records_of("000100"), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(jumbo_records_of("000101"), (std::vector<int16_t>{1, 2}));
  // Leaving the never-saved copy takes its copies and nothing of the old.
  orders::leave_document(s);
  EXPECT_TRUE(jumbo_records_of("000101").empty());
  EXPECT_EQ(jumbo_records_of("000100"), (std::vector<int16_t>{1, 2}));
}

TEST_F(OrderHeaderScreen, LeavingTakesOnlyTheDocumentsOwnTextsAndAddedJumboRecords) {
  add_text("000099AK");  // another document's, whose number sorts right before
  add_text("001000AK");
  // Never saved: all its texts and Jumbo records go.
  orders::start_new_document(s);
  ASSERT_EQ(orders::choose_document(s, false), orders::DOCUMENT_NEW);
  add_text("000100AK");
  add_text("000100RF");
  add_jumbo_record("000100", 1);
  orders::leave_document(s);
  EXPECT_FALSE(text_exists("000100AK"));
  EXPECT_FALSE(text_exists("000100RF"));
  EXPECT_TRUE(jumbo_records_of("000100").empty());
  EXPECT_TRUE(text_exists("000099AK"));
  EXPECT_TRUE(text_exists("001000AK"));

  // Saved with one Jumbo record: the texts stay, only the records added
  // since go.
  OrderDocument d = document("000200", {article_line("JBAD", 1)});
  d.header.counters[0] = 1;
  ASSERT_EQ(documents::save_order(d), 0);
  add_text("000200AK");
  add_jumbo_record("000200", 1);
  orders::start_new_document(s);
  std::memcpy(s.doc.header.order_number, "000200", 6);
  ASSERT_EQ(orders::choose_document(s, true), orders::DOCUMENT_LOADED);
  add_jumbo_record("000200", 2);
  add_jumbo_record("000200", 3);
  orders::leave_document(s);
  EXPECT_TRUE(text_exists("000200AK"));
  EXPECT_EQ(jumbo_records_of("000200"), (std::vector<int16_t>{1}));
}

}  // namespace

}  // namespace orders_test
