// Deleting an order takes everything stored under its number and nothing
// of its neighbours, or, when any part fails, nothing at all.
#include "../tools/tools_fixture.h"
#include "calc/order_document.h"
#include "documents/order_delete.h"
#include "documents/order_store.h"
#include "slots/aufdat.h"
#include "slots/aufjum.h"
#include "slots/aufkalk.h"
#include "slots/aufmat.h"
#include "store/field_keys.h"
#include "store/linked_records.h"
#include "support/refused_commit.h"

namespace documents_test {

namespace {

using namespace tools_test;
using namespace calc;
using store::F_AUFDAT;

// Counts calls of the file_error hook. It lies outside the fixture because the hook is a lambda
// without captures, and SetUp sets it back to 0 so that no test sees the errors of another.
int delete_errors = 0;

class OrderDelete : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    documents::order_store_state().quiet = true;
    documents::order_store_state().hooks.file_error = [](int) { ++delete_errors; };
    delete_errors = 0;
    ASSERT_EQ(store::open_link_store(store::ORDER_LINE_STORE), 0);
  }
  void TearDown() override {
    // The store state outlives a single test, so the hook is taken out here before the base
    // fixture closes down.
    documents::reset_order_store_state();
    ToolsTest::TearDown();
  }

  // An order with two lines and one record in each file that belongs to it.
  static void store_order_with_all(const char* number) {
    OrderDocument d;
    // Six bytes are copied without a terminator, so the number must have at least six characters.
    // keep_number makes the save use this number instead of drawing a new one.
    std::memcpy(d.header.order_number, number, 6);
    d.header.keep_number = true;
    for (const char* text : {"Kabel", "Dose"}) {
      OrderLine l;
      l.kind = KIND_ITEM;
      fill_text(l.texts[0].text, TEXT_BLOCK_WIDTH, text);
      l.quantity = 1;
      d.lines.push_back(l);
    }
    // The empty line closes the document and is saved with it, which is why two lines of text are
    // read back as three.
    ensure_trailing_empty_line(d);
    ASSERT_EQ(documents::save_order(d), 0);
    add(store::F_AUFJUM, {{{slots::aufjum::AUFTRAGSNR, number}, {slots::aufjum::JUMBONR, "BAD"}}, {}});
    add(store::F_AUFKALK, {{{slots::aufkalk::AUFTRAGSNR, number}, {slots::aufkalk::PERSONALNR, "001"}}, {}});
    add(store::F_AUFMAT, {{{slots::aufmat::AUFTRAGSNR, number}, {slots::aufmat::ARTIKELNR, "4711"}}, {}});
    for (const char* code : {"AK", "AF"}) {
      // The number has to come first, since records_of compares the start of the record. With the
      // two-letter code and 70 blanks the record is 78 bytes long.
      std::string text = std::string(number) + code + std::string(70, ' ');
      ASSERT_EQ(store::add_variable_record(store::F_AUFTEXT, text.data(), int(text.size())), 0);
    }
  }
  // Records of the file whose key 1 begins with the number.
  static int records_of(int file, const char* number) {
    // The whole file is read in the order of key 1 and the first six bytes of the record are
    // compared, so this works just for files that keep the order number at the very start. A read
    // error ends the count like the end of the file.
    int n = 0;
    std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
    int key_no = store::key_number(file, 1);
    for (int e = store::read_first(key_no, rec.data()); e == 0; e = store::read_next(key_no, rec.data()))
      if (std::memcmp(rec.data(), number, 6) == 0) ++n;
    return n;
  }
  // An order from store_order_with_all gives 6: one record in four of the files and two texts. Its
  // lines lie in the link store and are not counted here.
  static int all_records_of(const char* number) {
    int n = 0;
    for (int f : {int(store::F_AUFDAT), int(store::F_AUFJUM), int(store::F_AUFKALK), int(store::F_AUFMAT),
                  int(store::F_AUFTEXT)})
      n += records_of(f, number);
    return n;
  }
};

TEST_F(OrderDelete, EverythingUnderTheNumberGoesAndTheNeighboursStay) {
  store_order_with_all("000040");
  store_order_with_all("000041");
  store::LinkStoreHeader before;
  ASSERT_EQ(store::read_link_header(store::ORDER_LINE_STORE, before), 0);
  ASSERT_EQ(documents::delete_order("000041"), 0);
  EXPECT_EQ(all_records_of("000041"), 0);
  EXPECT_EQ(all_records_of("000040"), 1 + 1 + 1 + 1 + 2);
  OrderDocument other;
  EXPECT_EQ(documents::load_order(other, "000040"), 0);
  EXPECT_EQ(other.lines.size(), 3u);
  // The deleted chain (two lines and the end record) is free for the next save.
  store::LinkStoreHeader after;
  ASSERT_EQ(store::read_link_header(store::ORDER_LINE_STORE, after), 0);
  EXPECT_NE(after.first_free, 0);
  // Freed records go to the free list and the end of the store stays where it was, so deleting
  // doesn't shrink the store.
  EXPECT_EQ(after.next_at_end, before.next_at_end);
  // A second delete finds no order and says so by its return value. That is not a file error, so
  // the hook stays uncalled.
  EXPECT_EQ(documents::delete_order("000041"), store::ERR_NOT_FOUND);
  EXPECT_EQ(delete_errors, 0);
}

TEST_F(OrderDelete, AFailedCommitDeletesNothing) {
  store_order_with_all("000050");
  {
    // The inner block limits the refusal to this one delete. The checks after it work with a store
    // that commits again.
    testenv::RefusedCommits full;
    EXPECT_NE(documents::delete_order("000050"), 0);
  }
  EXPECT_EQ(delete_errors, 1);
  EXPECT_EQ(all_records_of("000050"), 1 + 1 + 1 + 1 + 2);
  OrderDocument d;
  // The counts above don't cover the lines, so the load proves that the chain survived as well.
  ASSERT_EQ(documents::load_order(d, "000050"), 0);
  EXPECT_EQ(d.lines.size(), 3u);
}

}  // namespace

}  // namespace documents_test
