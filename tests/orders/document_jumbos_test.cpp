// The Jumbo compositions of a document: a changed composition becomes the
// document's own record under its next number, is rewritten later, the
// master's stays; ESC asks before changes are dropped; PgDn goes on to
// the next Jumbo line.
#include "orders/document_jumbos.h"

#include "orders/calculation_menu.h"

#include "orders_fixture.h"
#include "shell/status_line.h"

namespace orders_test {

namespace {

using orders::OrderSession;

// Each test hands a prepared session to orders::edit_document_jumbos under a script of keys, then
// checks three places: the line itself, the header's counter and the stored F_AUFJUM records. A
// script stands in a block of its own, so one run's script is gone before the next is built.
class DocumentJumbos : public OrdersTest {
 protected:
  // The articles are added before the Jumbos that name them. CABLE has purchase price 2 and 3
  // minutes, SERVICE 20 and 30; the expected line prices further down are worked out from these
  // figures.
  void SetUp() override {
    OrdersTest::SetUp();
    use_test_supplier();
    add_article({"CABLE", "MAT ", 2, 4, 3});
    add_article({"SERVICE", "LEIS", 20, 40, 30});
    add_jumbo("SET", {{"CABLE", 1.5}, {"SERVICE", 1}});
    add_jumbo("BOX", {{"CABLE", 1}});
  }
  // Two Jumbo lines with a plain CABLE line between them, so that paging has something to pass
  // over. A Jumbo line carries 'J' in front of the Jumbo's number.
  static OrderSession session() {
    OrderSession s;
    s.doc = document("000900", {article_line("JSET", 2), article_line("CABLE", 1), article_line("JBOX", 1)});
    // Set to 'Z' so that the 'A' expected after storing can come from nowhere but the edit.
    s.doc.lines[0].price_mode = 'Z';
    return s;
  }
  // The first component's quantity typed anew.
  static std::vector<int> first_quantity(const std::string& q) { return std::vector<int>{ENTER, F2} + typed(q); }
  // Reads the document's own composition by order number, Jumbo number and record number, and
  // returns -1 when there is no such record, which no test expects as a quantity. As a side effect
  // it overwrites the components in the F_AJUMBO record buffer.
  static double stored_quantity(int16_t record) {
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    std::string order = "000900", jumbo = padded("SET", 14);
    if (store::read_by_fields(store::F_AUFJUM, 1, {{slots::aufjum::AUFTRAGSNR, order.data(), 6},
                                                   {slots::aufjum::JUMBONR, jumbo.data(), 14},
                                                   {slots::aufjum::SATZNR, &record, 2}},
                              rec) != 0)
      return -1;
    // The 640 bytes of components are laid over the master's record buffer at offset 80, so that
    // the master's field MENGE01 can read the first quantity of the document's record too.
    std::memcpy(store::record_of(store::F_AJUMBO) + 80, rec + store::field_descriptor(store::F_AUFJUM, slots::aufjum::KOMPONENTEN)->offset, 640);
    return store::get_double(store::F_AJUMBO, slots::ajumbo::MENGE01);
  }
};

// The first run takes the line from jumbo_record 0 to 1 and raises the header's counter to 1. The
// second run finds that number on the line, so the count of records and the counter must both stay
// at 1 while the quantity goes from 4 to 5.
TEST_F(DocumentJumbos, ChangedCompositionStoredAsTheDocumentsOwnThenRewritten) {
  OrderSession s = session();
  {
    Script k(first_quantity("4") + std::vector<int>{F1, ESC});
    orders::edit_document_jumbos(s);
  }
  EXPECT_EQ(s.doc.lines[0].jumbo_record, 1);
  EXPECT_EQ(s.doc.header.counters[0], 1);
  EXPECT_EQ(s.doc.lines[0].price_mode, 'A');
  EXPECT_EQ(count_records(store::F_AUFJUM), 1);
  EXPECT_DOUBLE_EQ(stored_quantity(1), 4.0);

  {
    Script k(first_quantity("5") + std::vector<int>{F1, ESC});
    orders::edit_document_jumbos(s);
  }
  EXPECT_EQ(count_records(store::F_AUFJUM), 1) << "the own record is rewritten";
  EXPECT_DOUBLE_EQ(stored_quantity(1), 5.0);
  EXPECT_EQ(s.doc.header.counters[0], 1);

  // The master record is as it was.
  std::string n = padded("SET", 15);
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  ASSERT_EQ(store::read_by_fields(store::F_AJUMBO, 1, {{slots::ajumbo::NUMMER, n.data(), 15}}, rec), 0);
  // stored_quantity left the document's components in this buffer, so the master record just read
  // has to be copied in first; otherwise the next check would see 5.0 instead of the master's 1.5.
  std::memcpy(store::record_of(store::F_AJUMBO), rec, store::WORK_RECORD_SIZE);
  EXPECT_DOUBLE_EQ(store::get_double(store::F_AJUMBO, slots::ajumbo::MENGE01), 1.5);
}

TEST_F(DocumentJumbos, StoredCompositionGivesTheLineItsPrices) {
  add_jumbo("FIRST", {{"SERVICE", 1}, {"CABLE", 1.5}});  // the cable taken into the service
  OrderSession s;
  s.doc = document("000900", {article_line("JFIRST", 2)});
  s.doc.lines[0].prices[0] = 23;  // 20 + 1.5 x 2 as the expansion left it
  {
    // The second component's quantity: past the first line's two fields.
    Script k(std::vector<int>{ENTER, ENTER, ENTER, F2} + typed("4") + std::vector<int>{F1, ESC});
    orders::edit_document_jumbos(s);
  }
  // 20 for the service plus 4 x 2 for the cable. The line's own quantity of 2 does not enter, as
  // the price is that of one Jumbo.
  EXPECT_FLOAT_EQ(s.doc.lines[0].prices[0], 28.0f);
  EXPECT_FLOAT_EQ(s.doc.lines[0].minutes, 30.0f + 4 * 3.0f);
  EXPECT_EQ(s.doc.lines[0].price_mode, 'A');
}

// A jumbo_record of 0 means that the line has no composition of its own and still goes by the
// master's.
TEST_F(DocumentJumbos, UnchangedCompositionStoresNothingEscAsksBeforeDroppingChanges) {
  OrderSession s = session();
  {
    Script k({F1, ESC});
    orders::edit_document_jumbos(s);
  }
  EXPECT_EQ(count_records(store::F_AUFJUM), 0) << "the master's composition needs no copy";
  EXPECT_EQ(s.doc.lines[0].jumbo_record, 0);

  std::vector<std::string> shots;
  {
    // The first ESC brings the question and 'N' goes back to the composition; the second ESC asks
    // again, and 'J' leaves without storing the 9.
    Script k(first_quantity("9") + std::vector<int>{ESC, SNAP, 'N', ENTER, ESC, 'J', ENTER});
    orders::edit_document_jumbos(s);
    shots = k.snapshots;
  }
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].find("Wirklich beenden (J/N) ?"), std::string::npos);
  EXPECT_EQ(count_records(store::F_AUFJUM), 0);
  EXPECT_EQ(ui::window_depth(), 0);
}

TEST_F(DocumentJumbos, PageDownGoesToTheNextJumboLine) {
  OrderSession s = session();
  std::vector<std::string> shots;
  {
    Script k({SNAP, PGDN, SNAP, PGDN, ESC});
    orders::edit_document_jumbos(s);
    shots = k.snapshots;
  }
  EXPECT_EQ(s.current, 2u);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find("Jumbo    anzeigen/ändern"), std::string::npos);
  EXPECT_NE(shots[0].find("SET"), std::string::npos);
  EXPECT_NE(shots[1].find("BOX"), std::string::npos);
  EXPECT_FALSE(orders::document_jumbo_line(s.doc.lines[1]));
}

TEST_F(DocumentJumbos, OfferedInTheCalculationMenuOnlyOnAJumboLine) {
  for (size_t line : {size_t(0), size_t(1)}) {
    OrderSession s = session();
    s.current = line;
    std::vector<std::string> shots;
    {
      // Item 6 opens the composition; on another line there is none.
      const std::vector<int> to_item6(5, DOWN);
      Script k(line == 0 ? std::vector<int>{SNAP} + to_item6 + std::vector<int>{ENTER, SNAP, ESC}
                         : std::vector<int>{SNAP, ESC});
      orders::calculation_commands(s.doc, s.current);
      shots = k.snapshots;
    }
    // The plain line is snapped once, before ESC; the Jumbo line a second time inside the
    // composition. The count is asserted first because shots[1] is read below.
    ASSERT_EQ(shots.size(), line == 0 ? 2u : 1u);
    EXPECT_EQ(shots[0].find("Jumbo    anzeigen/ändern") != std::string::npos, line == 0) << line;
    if (line == 0) {
      EXPECT_NE(shots[1].find("Position  :"), std::string::npos) << shots[1];
    }
  }
}

}  // namespace

}  // namespace orders_test
