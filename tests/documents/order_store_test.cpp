// Orders on file: the chain a save writes, what a load reads back and
// where it stops, copies with their Jumbo compositions, and saves that
// fail, are killed or run beside each other: the document is always the
// old version or the new one, and no record belongs to two chains.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "../store_engine/process.h"
#include "../tools/tools_fixture.h"
#include "documents/order_defaults.h"
#include "calc/order_calculation.h"
#include "documents/order_store.h"
#include "slots/aparams.h"
#include "slots/aufdat.h"
#include "slots/aufjum.h"
#include "store/field_keys.h"
#include "store/linked_records.h"
#include "support/refused_commit.h"

namespace documents_test {

namespace {

using namespace tools_test;
using namespace calc;
using store::F_AUFDAT;
namespace A = slots::aufdat;

// q, m and l become the quantity, the material price and the labour price of the line. more_blocks
// counts the text blocks beyond the first, so 2 gives a line with three blocks.
struct LineInput {
  const char* code;  // kind by its code
  const char* text;
  float q = 0, m = 0, l = 0;
  int more_blocks = 0;
};

// The code serves twice: it decides the kind of the line and is stored as its article number. A
// test that needs another article number overwrites it afterwards, as the Jumbo test does.
OrderLine make_line(const LineInput& s) {
  OrderLine l;
  l.kind = line_kind_of(s.code);
  fill_text(l.article_number, 15, s.code);
  fill_text(l.texts[0].text, TEXT_BLOCK_WIDTH, s.text);
  l.quantity = s.q;
  l.material_price = s.m;
  l.labour_price = s.l;
  l.price_mode = 'Z';
  // The further blocks are numbered from 2, so "Rohr" with two more blocks gives "Rohr / 2" and
  // "Rohr / 3". Lost or swapped blocks can be told by their text.
  for (int b = 0; b < s.more_blocks; ++b) {
    TextBlock t;
    fill_text(t.text, TEXT_BLOCK_WIDTH, std::string(s.text) + " / " + std::to_string(b + 2));
    l.texts.push_back(t);
  }
  return l;
}

// The number needs at least six characters, as six bytes are copied. keep_number stores the
// document under it, and the 15 % VAT is what the expected gross totals are worked out with.
OrderDocument make_doc(const char* number, std::initializer_list<LineInput> lines) {
  OrderDocument d;
  std::memcpy(d.header.order_number, number, 6);
  d.header.keep_number = true;
  d.header.vat_percent = 15;
  for (const LineInput& s : lines) d.lines.push_back(make_line(s));
  ensure_trailing_empty_line(d);
  return d;
}

// A block has a fixed width, is filled with blanks and has no terminator, so the string is built
// with its length and then trimmed.
std::string text_of(const OrderLine& l, size_t b = 0) {
  std::string s(l.texts[b].text, TEXT_BLOCK_WIDTH);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The order record as stored.
int read_order(const char* number) {
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  // Read into a buffer of its own and copied on success, so a number that isn't found leaves the
  // working record as it was. stored_chain depends on this record, so read_order comes before it.
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, rec);
  if (rc == 0) std::memcpy(store::record_of(F_AUFDAT), rec, store::WORK_RECORD_SIZE);
  return rc;
}

// Record numbers and images of the chain of the order record in the
// working record.
std::vector<std::pair<long, store::LinkRecord>> stored_chain() {
  std::vector<std::pair<long, store::LinkRecord>> out;
  long n = store::get_int32(F_AUFDAT, A::KETTE_ANFANG), last = store::get_int32(F_AUFDAT, A::KETTE_ENDE);
  // The walk ends at the record the order names as its last, at a link of 0 or at a failed read.
  // The guard stops a damaged chain that runs in a circle. What was collected so far is returned,
  // so callers must compare the length or the last number.
  for (int guard = 0; n > 0 && guard < 100000; ++guard) {
    store::LinkRecord r;
    if (store::read_link_record(store::ORDER_LINE_STORE, r, n) != 0) break;
    out.push_back({n, r});
    if (n == last) break;
    n = r.link();
  }
  return out;
}

// Every chain of every order and the free list: no record in two of them,
// each chain ends where its order record says, and live + free = end - 1.
struct Census {
  long live = 0, free = 0, end = 0;
  bool shared = false, chains_whole = true;
};
// Works on the working record and leaves the last order in it. A test that still needs its own
// order there has to read it again.
Census census() {
  Census c;
  std::set<long> seen;
  auto take = [&](long n) {
    // Live chains and the free list go through the same set, so a record that is in use and free
    // at once is noticed as well as one in two orders.
    if (!seen.insert(n).second) c.shared = true;
  };
  uint8_t rec[store::WORK_RECORD_SIZE];
  int key = store::key_number(F_AUFDAT, 1);
  // The orders are collected before the first chain is walked, so no chain read falls between two
  // steps along the key.
  std::vector<std::vector<uint8_t>> orders;
  for (int rc = store::read_first(key, rec); rc == 0; rc = store::read_next(key, rec))
    orders.emplace_back(rec, rec + store::WORK_RECORD_SIZE);
  for (const auto& o : orders) {
    std::memcpy(store::record_of(F_AUFDAT), o.data(), store::WORK_RECORD_SIZE);
    auto chain = stored_chain();
    // A chain that broke off early has the wrong last record or fewer records than the order
    // states in ZEILEN. An order without a chain counts as damaged too, since even an empty
    // document has its end record.
    if (chain.empty() || chain.back().first != store::get_int32(F_AUFDAT, A::KETTE_ENDE) ||
        long(chain.size()) != store::get_int32(F_AUFDAT, A::ZEILEN))
      c.chains_whole = false;
    for (const auto& [n, r] : chain) take(n), ++c.live;
  }
  store::LinkStoreHeader h;
  // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a function
  // that returns one.
  EXPECT_EQ(store::read_link_header(store::ORDER_LINE_STORE, h), 0);
  c.end = h.next_at_end;
  for (long n = h.first_free, guard = 0; n > 0 && guard < 100000; ++guard) {
    take(n);
    // Counted before the comparison with last_free, so the last free record is included.
    ++c.free;
    if (n == h.last_free) break;
    store::LinkRecord r;
    if (store::read_link_record(store::ORDER_LINE_STORE, r, n) != 0) break;
    n = r.link();
  }
  return c;
}

void expect_sound(const Census& c) {
  EXPECT_FALSE(c.shared) << "a record in two chains";
  EXPECT_TRUE(c.chains_whole);
  // Records are numbered from 1 and next_at_end is the first number not yet used: one order of
  // four records gives an end of 5. A smaller sum means records that neither an order nor the free
  // list holds.
  EXPECT_EQ(c.live + c.free, c.end - 1);
}

int errors_shown = 0;

class OrderStore : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    documents::order_store_state().quiet = true;
    documents::order_store_state().hooks.file_error = [](int) { ++errors_shown; };
    errors_shown = 0;
    ASSERT_EQ(store::open_link_store(store::ORDER_LINE_STORE), 0);
  }
  void TearDown() override {
    documents::reset_order_store_state();
    ToolsTest::TearDown();
  }
  // The document is returned even when the load reports an error, so a test can look at the part
  // that was read. Without rc the result of the load is dropped, and the test has to notice a
  // failure by the contents.
  static OrderDocument loaded(const char* number, int* rc = nullptr) {
    OrderDocument d;
    int r = documents::load_order(d, number);
    if (rc) *rc = r;
    return d;
  }
};

TEST_F(OrderStore, AnEmptyDocumentIsOneEndRecordAndThreeTextBlocksTakeFourRecords) {
  OrderDocument empty = make_doc("000001", {});
  ASSERT_EQ(documents::save_order(empty), 0);
  ASSERT_EQ(read_order("000001"), 0);
  EXPECT_EQ(store::get_int32(F_AUFDAT, A::KETTE_ANFANG), store::get_int32(F_AUFDAT, A::KETTE_ENDE));
  // ZEILEN counts the records of the chain, not the lines of the document. The two differ as soon
  // as a line has more than one text block.
  EXPECT_EQ(store::get_int32(F_AUFDAT, A::ZEILEN), 1);
  auto chain = stored_chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(record_kind(chain[0].second.image), KIND_EMPTY);
  EXPECT_EQ(chain[0].second.link(), 0);
  // The tag is the order number as a number, 1 for "000001". By it a record shows whom it belongs
  // to.
  EXPECT_EQ(chain[0].second.tag(), 1);
  EXPECT_EQ(loaded("000001").lines.size(), 1u);

  // The item, two continuations and the end record make four records, which the load has to join
  // again into two lines.
  OrderDocument three = make_doc("000002", {{"MAT ", "Rohr", 1, 2, 3, 2}});
  ASSERT_EQ(documents::save_order(three), 0);
  ASSERT_EQ(read_order("000002"), 0);
  chain = stored_chain();
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(store::get_int32(F_AUFDAT, A::ZEILEN), 4);
  const int16_t kinds[] = {KIND_ITEM, KIND_CONTINUATION, KIND_CONTINUATION, KIND_EMPTY};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(record_kind(chain[i].second.image), kinds[i]) << i;
  // A continuation repeats the code of its line, here at byte 8 of the record.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(chain[2].second.image + 8), 4), "MAT ");
  OrderDocument back = loaded("000002");
  ASSERT_EQ(back.lines.size(), 2u);
  ASSERT_EQ(back.lines[0].texts.size(), 3u);
  EXPECT_EQ(text_of(back.lines[0], 2), "Rohr / 3");
  expect_sound(census());
}

TEST_F(OrderStore, SaveThenLoadGivesTheSameRecordsAndTheSecondSaveReusesTheFirstChain) {
  OrderDocument d = make_doc("004711", {{"TIT ", "Heizung"},
                                        {"MAT ", "Kessel", 1, 2500.5f, 310, 1},
                                        {"LOHN", "Montage", 6, 0, 45.25f},
                                        {"TEXT", "Hinweis", 0, 0, 0, 2},
                                        {"TIT ", "Sanitär"},
                                        {"ZU  ", "Zuschlag", 5}});
  OrderHeader& h = d.header;
  h.numbering_mode = '1';
  fill_text(h.customer_number, 5, "  123");
  fill_text(h.address_lines[0], 40, "Meier GmbH");
  fill_text(h.site_lines[2], 40, "Keller");
  fill_text(h.payment_text, 20, "netto Kasse");
  h.titles[0] = {12, 20, 0.875, 3};
  h.titles[1] = {5, 6, 0.75, 2};
  h.titles[2] = {7, 8, 1.25, 4};
  h.parameters[3] = 5;
  h.counters[2] = 9;
  h.travel_minutes = 20;
  h.lump_sum = 150000.37;
  (void)renumber_lines(d);
  // Values beyond text and prices are set in one line, so that the comparison of the record images
  // further down covers these fields too.
  d.lines[2].minutes = 30;
  d.lines[2].prices[0] = 11.5f;
  d.lines[2].measured_total = 0.5f;
  d.lines[2].jumbo_record = 0;
  std::memcpy(d.lines[2].supplier_number, "00077", 5);
  ASSERT_EQ(documents::save_order(d), 0);
  ASSERT_EQ(read_order("004711"), 0);
  // A copy is needed, since the next read_order overwrites the working record.
  std::vector<uint8_t> record1(store::record_of(F_AUFDAT), store::record_of(F_AUFDAT) + store::WORK_RECORD_SIZE);
  auto chain1 = stored_chain();

  int rc = -1;
  OrderDocument back = loaded("004711", &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(back.lines.size(), d.lines.size());
  EXPECT_EQ(back.header.titles[2].minute_rate, float(1.25));
  EXPECT_EQ(back.header.lump_sum, 150000.37);
  // The document has two "TIT " lines, and the load counts them up again to reach title 2.
  EXPECT_EQ(back.header.current_title, 2);
  EXPECT_EQ(std::string(back.lines[1].position_text, 7), "01.001 ");
  EXPECT_EQ(text_of(back.lines[3], 2), "Hinweis / 3");
  ASSERT_EQ(documents::save_order(back), 0);
  ASSERT_EQ(read_order("004711"), 0);
  auto chain2 = stored_chain();
  ASSERT_EQ(chain2.size(), chain1.size());
  // The link takes the first four bytes of the image, so the comparison starts after it. The
  // record numbers must differ because the old chain has to stay whole until the new one is
  // committed.
  for (size_t i = 0; i < chain1.size(); ++i) {
    // The links differ (the new chain lies elsewhere); nothing else does.
    EXPECT_EQ(std::memcmp(chain1[i].second.image + 4, chain2[i].second.image + 4, 148), 0) << i;
    EXPECT_NE(chain1[i].first, chain2[i].first) << "written over the old chain";
  }
  std::vector<uint8_t> record2(store::record_of(F_AUFDAT), store::record_of(F_AUFDAT) + store::WORK_RECORD_SIZE);
  // First and last record number differ after the second save, as the chain has moved. Both are
  // set to 0 in the two images, and the rest of the order record must then match byte for byte.
  const store::FieldDescriptor* a = store::field_descriptor(F_AUFDAT, A::KETTE_ANFANG);
  for (int at : {int(a->offset), int(store::field_descriptor(F_AUFDAT, A::KETTE_ENDE)->offset)})
    for (int i = 0; i < 4; ++i) record1[size_t(at + i)] = record2[size_t(at + i)] = 0;
  EXPECT_EQ(record1, record2);

  // The third save takes the records the second freed: the first chain's.
  ASSERT_EQ(documents::save_order(back), 0);
  ASSERT_EQ(read_order("004711"), 0);
  EXPECT_EQ(stored_chain().front().first, chain1.front().first);
  expect_sound(census());
}

TEST_F(OrderStore, GroupEndLineAndTotalsAsDoubles) {
  OrderDocument d = make_doc("000010", {{"GBA ", "Gruppe"},
                                        {"MAT ", "a", 2, 10, 5},
                                        {"MAT ", "b", 4, 3, 1},
                                        {"GBE ", "Ende"},
                                        {"MAT ", "groß", 1, 150000.25f, 0}});
  ASSERT_EQ(documents::save_order(d), 0);
  OrderDocument back = loaded("000010");
  ASSERT_EQ(back.lines.size(), 6u);
  // The group adds up to 2 × 10 + 4 × 3 = 32 material and 2 × 5 + 4 × 1 = 14 labour. The end line
  // gives this as 16 and 7 at quantity 2, so quantity times price leads back to the sums.
  EXPECT_FLOAT_EQ(back.lines[3].material_price, 16.0f);
  EXPECT_FLOAT_EQ(back.lines[3].labour_price, 7.0f);
  EXPECT_FLOAT_EQ(back.lines[3].quantity, 2.0f);
  // 150000.25 + 32 + 14 net, 15 % VAT: the cents survive on file.
  EXPECT_DOUBLE_EQ(d.header.gross_total, 172553.19);
  EXPECT_EQ(back.header.gross_total, d.header.gross_total);
  // Near this amount a float moves in steps of 1/64, so it can't hold the 19 cents. The check
  // proves that the amount chosen would reveal a total stored as float.
  EXPECT_NE(double(float(d.header.gross_total)), d.header.gross_total);
}

TEST_F(OrderStore, SumsStartFromNothingOnEverySaveAndLoad) {
  OrderDocument d = make_doc("000011", {{"MAT ", "a", 2, 10, 5}});
  // Leftovers are put in on purpose. If a save added to them, the material sales would come out as
  // 1019 instead of 20.
  d.header.sums.material_sales = 999;
  d.header.title_sums[3].labour_cost = 5;
  d.header.running_labour = 4;
  d.header.inclusive_percent = 3;
  ASSERT_EQ(documents::save_order(d), 0);
  EXPECT_DOUBLE_EQ(d.header.sums.material_sales, 20);
  EXPECT_EQ(d.header.title_sums[3].labour_cost, 0);
  ASSERT_EQ(documents::save_order(d), 0);
  EXPECT_DOUBLE_EQ(d.header.sums.material_sales, 20);  // not 40
  // 2 × (10 + 5) = 30 net and 15 % VAT.
  EXPECT_DOUBLE_EQ(d.header.gross_total, 34.5);
  d.header.sums.labour_sales = 7;
  // load_order_lines gets no number, so the order record is brought into the working record first.
  ASSERT_EQ(read_order("000011"), 0);
  ASSERT_EQ(documents::load_order_lines(d), 0);
  EXPECT_EQ(d.header.sums.labour_sales, 0);
  EXPECT_EQ(d.header.running_labour, 0);
  EXPECT_EQ(d.header.priced_lines, 1);
}

// A save stores the totals the calculation gives the document (a fixed
// price replaces the sales, an "IZA " percentage with decimals adds its
// share at "IZE ", the travel adds its minutes), and the loaded document
// summed again by the calculation gives the same.
TEST_F(OrderStore, ASaveStoresTheTotalsOfTheCalculation) {
  struct Case {
    const char* number;
    std::vector<LineInput> lines;
    double lump_sum, net, gross, minutes;
  };
  // With 15 % VAT, 1000 net becomes 1150 gross. In the second case 240 × 1.025 is 246 net and
  // 282.90 gross.
  const Case cases[] = {
      // 2 × (10 + 5) under a fixed price of 1000; 120 minutes of work and
      // one day of two 30-minute journeys.
      {"000090", {{"MAT ", "m", 2, 10, 5}}, 1000, 1000, 1150, 180},
      // 200 + 40 and 2.5 % of both at the bracket's end; the "ZU  " line
      // without a percentage adds nothing but is counted.
      {"000091", {{"IZA ", "i", 2.5f}, {"MAT ", "m", 1, 200, 40}, {"IZE ", "e"}, {"ZU  ", "z", 0}}, 0, 246, 282.9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The calculation keeps state outside the document, so it is reset before a case and once more
    // after the last, for the tests that follow.
    reset_calc_state();
    OrderDocument d = make_doc(c.number, {});
    // make_doc takes an initializer list and can't be given the vector. Its closing empty line is
    // removed first, as the lines would otherwise land behind it, and is added again after them.
    d.lines.clear();
    for (const LineInput& sp : c.lines) d.lines.push_back(make_line(sp));
    ensure_trailing_empty_line(d);
    d.header.titles[0].minute_rate = 1;
    if (c.minutes > 0) {
      // The minutes are per unit: 60 at quantity 2 give the 120 minutes of work.
      d.lines[0].minutes = 60;
      d.header.travel_minutes = 30;
    }
    d.header.lump_sum = c.lump_sum;
    ASSERT_EQ(documents::save_order(d), 0);
    ASSERT_EQ(documents::save_order(d), 0);  // a second save counts nothing twice
    EXPECT_DOUBLE_EQ(d.header.net_total, c.net);
    EXPECT_DOUBLE_EQ(d.header.gross_total, c.gross);
    EXPECT_DOUBLE_EQ(d.header.total_minutes, c.minutes);
    // The fixed price marks the first case, which has no surcharge line. The second has the one
    // "ZU  " line.
    EXPECT_EQ(d.header.surcharge_lines, c.lump_sum > 0 ? 0 : 1);

    OrderDocument back = loaded(c.number);
    EXPECT_DOUBLE_EQ(back.header.gross_total, c.gross);
    EXPECT_DOUBLE_EQ(back.header.total_minutes, c.minutes);
    // The sums are formed again in a copy of the header, so the loaded figures stay as they were
    // read. Agreement shows that the stored lines alone are enough to reach the stored totals.
    OrderHeader again = back.header;
    (void)recalculate_order(again, back.lines, CODE_SUMS_ONLY);  // the figures are checked through the totals
    EXPECT_DOUBLE_EQ(again.net_total, c.net);
    EXPECT_DOUBLE_EQ(again.vat_total, d.header.vat_total);
    EXPECT_DOUBLE_EQ(again.gross_total, c.gross);
    EXPECT_DOUBLE_EQ(again.total_minutes, c.minutes);
  }
  reset_calc_state();
}

TEST_F(OrderStore, ALoadStopsAtTheFirstRecordOfAnotherOwner) {
  OrderDocument a = make_doc("000020", {{"MAT ", "eins", 1}, {"MAT ", "zwei", 1}, {"MAT ", "drei", 1}});
  ASSERT_EQ(documents::save_order(a), 0);
  ASSERT_EQ(read_order("000020"), 0);
  auto chain = stored_chain();
  ASSERT_EQ(chain.size(), 4u);
  // Its chain from the second record on is freed (as a damaged store might
  // have done) and taken by another document.
  ASSERT_EQ(store::free_link_chain(store::ORDER_LINE_STORE, chain[1].first, chain[3].first, 20), 0);
  OrderDocument b = make_doc("000021", {{"MAT ", "fremd", 1}});
  ASSERT_EQ(documents::save_order(b), 0);
  int rc = 0;
  OrderDocument back = loaded("000020", &rc);
  // The load reports the break with -1 but keeps "eins", the line read before it, and closes the
  // document with an empty line. No text of the other order gets in.
  EXPECT_EQ(rc, -1);
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_EQ(text_of(back.lines[0]), "eins");
  EXPECT_EQ(back.lines[1].kind, KIND_EMPTY);
}

TEST_F(OrderStore, CopiedLinesAreRenumberedAndTheirJumboCompositionsGoWithThem) {
  OrderDocument other = make_doc("000030", {{"TEXT", "kopiert"}, {"MAT ", "Jumbo", 2}});
  fill_text(other.lines[1].article_number, 15, "JBAD-KOMPLETT");
  // The composition is found by three values: the order number, the article number without its
  // leading J, and this record number, which matches SATZNR 1 below.
  other.lines[1].jumbo_record = 1;
  ASSERT_EQ(documents::save_order(other), 0);
  store::clear_record(store::F_AUFJUM);
  store::set_text(store::F_AUFJUM, slots::aufjum::AUFTRAGSNR, "000030");
  store::set_text(store::F_AUFJUM, slots::aufjum::JUMBONR, "BAD-KOMPLETT");
  store::set_int16(store::F_AUFJUM, slots::aufjum::SATZNR, 1);
  store::set_text(store::F_AUFJUM, slots::aufjum::KOMPONENTEN, "Wanne Armatur");
  ASSERT_EQ(store::add_record(store::F_AUFJUM, store::record_of(store::F_AUFJUM)), 0);

  OrderDocument d = make_doc("000031", {{"MAT ", "eigen", 1}});
  d.header.counters[0] = 4;  // compositions this document made itself
  ASSERT_EQ(read_order("000030"), 0);
  // The source order is handed over as a copy of its record, so it doesn't depend on what the
  // working record holds during the copying.
  std::vector<uint8_t> rec(store::record_of(F_AUFDAT), store::record_of(F_AUFDAT) + store::WORK_RECORD_SIZE);
  // Position 1 is in front of the closing empty line. The result 2 counts the copied lines without
  // the end of the source, so the document has 1 + 2 + 1 = 4.
  EXPECT_EQ(documents::copy_order_lines(d, 1, rec.data()), 2);
  ASSERT_EQ(d.lines.size(), 4u);
  EXPECT_EQ(text_of(d.lines[1]), "kopiert");
  // "eigen" is 0001 and the copied text takes no number, so the Jumbo line becomes 0002.
  EXPECT_EQ(std::string(d.lines[2].position_text, 7), "0002   ");
  // The counter stood at 4, so the copied composition gets 5. Had it kept its 1, it could meet a
  // composition this document already has.
  EXPECT_EQ(d.lines[2].jumbo_record, 5);
  EXPECT_EQ(d.lines.back().kind, KIND_EMPTY);
  uint8_t jumbo[store::WORK_RECORD_SIZE];
  int16_t five = 5;
  // The key is compared in full width, so the name is filled with blanks to 14. The record number
  // is binary and passed by address, which is why it needs a variable.
  ASSERT_EQ(store::read_by_fields(store::F_AUFJUM, 1,
                                  {{slots::aufjum::AUFTRAGSNR, "000031", 6},
                                   {slots::aufjum::JUMBONR, "BAD-KOMPLETT  ", 14},
                                   {slots::aufjum::SATZNR, &five, 2}},
                                  jumbo),
            0);
  std::memcpy(store::record_of(store::F_AUFJUM), jumbo, store::WORK_RECORD_SIZE);
  EXPECT_EQ(store::get_trimmed(store::F_AUFJUM, slots::aufjum::KOMPONENTEN), "Wanne Armatur");
}

TEST_F(OrderStore, ANewDocumentGetsANumberNoStoredOrderHolds) {
  OrderDocument taken = make_doc("000001", {});
  ASSERT_EQ(documents::save_order(taken), 0);
  // A blank number together with keep_number false asks the save for a new one. 000001 is taken,
  // so the document becomes 000002.
  OrderDocument d = make_doc("      ", {{"MAT ", "a", 1}});
  d.header.keep_number = false;
  ASSERT_EQ(documents::save_order(d), 0);
  EXPECT_EQ(std::string(d.header.order_number, 6), "000002");
  // The save sets this, so a further save of the same document replaces it instead of drawing
  // another number.
  EXPECT_TRUE(d.header.keep_number);
  OrderHeader h;
  ASSERT_EQ(documents::reserve_order_number(h), 0);
  EXPECT_EQ(std::string(h.order_number, 6), "000003");
  EXPECT_EQ(loaded("000001").lines.size(), 1u);  // the first is untouched
}

TEST_F(OrderStore, ACounterAtItsEndOrDamagedGivesNoNumberAndStoresNothing) {
  // After 999999 there is no further number of six digits, and "12AB56" can't be counted up. Both
  // must be refused before anything is written.
  for (const char* counter : {"999999", "12AB56"}) {
    SCOPED_TRACE(counter);
    ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
    store::set_text(store::F_APARAMS, slots::aparams::AUFTRAGSNR, counter);
    ASSERT_EQ(store::write_single_record(store::F_APARAMS), 0);
    OrderDocument d = make_doc("      ", {{"MAT ", "a", 1}});
    d.header.keep_number = false;
    // The refusal shows a box that waits for a key. SNAP records it and Esc closes it.
    Script s({SNAP, ESC});
    EXPECT_EQ(documents::save_order(d), documents::ORDER_NUMBER_REFUSED);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_NE(s.snapshots[0].find(" !"), std::string::npos) << s.snapshots[0];
    EXPECT_FALSE(d.header.keep_number);
    uint8_t rec[store::WORK_RECORD_SIZE];
    // Not found on the first read means that the order file is empty, so the refused save left no
    // record behind.
    EXPECT_EQ(store::read_first(store::key_number(F_AUFDAT, 1), rec), store::ERR_NOT_FOUND);
    platform::headless_reset();  // the key the box left
    ui::reset_input_state();
  }
}

// Which loaded lines the calculation prices again, and the title
// parameters a load gives back.
std::vector<int16_t> priced_kinds;
TEST_F(OrderStore, ALoadPricesItsPricedLinesAgainAndRestoresTheTitles) {
  OrderDocument d = make_doc("000080", {{"TIT ", "T"}, {"MAT ", "m", 1}, {"TEXT", "t"}, {"ZU  ", "z", 5},
                                        {"LOHN", "l", 1}, {"BZU ", "b", 2}});
  d.header.titles[0] = {1, 2, 0.5, 9};
  // Minute rate and material cost of the first title are stored as 0, so the load has to fill them
  // from titles[0], while the surcharges 11 and 12 are kept.
  d.header.titles[1] = {11, 12, 0, 0};
  (void)renumber_lines(d);
  ASSERT_EQ(documents::save_order(d), 0);
  priced_kinds.clear();
  // Set after the save, so the list holds just the lines priced by the load.
  documents::order_store_state().hooks.price_restored = [](OrderHeader&, OrderLine& l) {
    priced_kinds.push_back(l.kind);
  };
  OrderDocument back = loaded("000080");
  // Only lines with a price of their own; the "ZU  " line is counted.
  EXPECT_EQ(priced_kinds, (std::vector<int16_t>{KIND_ITEM, KIND_LABOUR}));
  EXPECT_EQ(back.header.surcharge_lines, 1);
  EXPECT_EQ(back.header.titles[1].labour_surcharge, 11);
  EXPECT_EQ(back.header.titles[1].material_surcharge, 12);
  EXPECT_EQ(back.header.titles[1].minute_rate, 0.5);   // 0 stored: the order's
  EXPECT_EQ(back.header.titles[1].material_cost, 9);
  EXPECT_EQ(back.header.priced_lines, 2);
}

TEST_F(OrderStore, ANewHeaderTakesTheCompanyDefaults) {
  namespace P = slots::aparams;
  ASSERT_EQ(store::read_single_record(store::F_APARAMS), 0);
  store::set_text(store::F_APARAMS, P::AUFTRAGSNR, "000123");
  // The values are set in the working record and not written back, so the new header must take
  // them from there.
  store::set_double(store::F_APARAMS, P::MWST, 16);
  store::set_double(store::F_APARAMS, P::MINUTENSATZ, 0.8);
  store::set_double(store::F_APARAMS, P::GEMEINKOSTEN1, 10);
  store::set_double(store::F_APARAMS, P::GEMEINKOSTEN2, 15);
  store::set_double(store::F_APARAMS, P::ZUSCHLAG_MATERIAL, 20);
  store::set_double(store::F_APARAMS, P::MATERIALKOSTEN, 4);
  store::set_int16(store::F_APARAMS, P::PREISBASIS, 7);
  OrderHeader h;
  documents::init_company_order_header(h);
  EXPECT_EQ(std::string(h.order_number, 6), "000123");
  EXPECT_EQ(h.vat_percent, 16);
  // The two overhead rates are added before they are applied: 0.8 × (1 + 0.10 + 0.15) = 1.0. One
  // after the other they would give 1.012. The last title is checked to show that the defaults
  // reach the end of the table.
  EXPECT_DOUBLE_EQ(h.titles[29].minute_rate, 1.0);
  EXPECT_EQ(h.titles[5].material_surcharge, 20);
  EXPECT_EQ(h.titles[0].material_cost, 4);
  // A basis of 7 in the company record comes out as 4 in the header.
  EXPECT_EQ(h.price_basis, 4);
  // The number shown is the counter's and not yet reserved; the first save still draws one.
  EXPECT_FALSE(h.keep_number);
}

TEST_F(OrderStore, ASaveWhoseCommitFailsLeavesTheOldVersion) {
  OrderDocument d = make_doc("000040", {{"MAT ", "alt", 1}});
  ASSERT_EQ(documents::save_order(d), 0);
  store::LinkStoreHeader before;
  ASSERT_EQ(store::read_link_header(store::ORDER_LINE_STORE, before), 0);
  // The new version is longer than the old, so a mixture of both would show in the number of lines
  // as well as in the text.
  OrderDocument n = make_doc("000040", {{"MAT ", "neu", 1}, {"MAT ", "neu 2", 1}});
  {
    testenv::RefusedCommits full;
    EXPECT_NE(documents::save_order(n), 0);
  }
  EXPECT_EQ(errors_shown, 1);
  OrderDocument back = loaded("000040");
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_EQ(text_of(back.lines[0]), "alt");
  store::LinkStoreHeader after;
  ASSERT_EQ(store::read_link_header(store::ORDER_LINE_STORE, after), 0);
  // End and free list stand as before, so the records taken for the failed save have been given
  // back.
  EXPECT_EQ(after.next_at_end, before.next_at_end);
  EXPECT_EQ(after.first_free, before.first_free);
  expect_sound(census());
  // And the store goes on: the next save succeeds.
  ASSERT_EQ(documents::save_order(n), 0);
  EXPECT_EQ(loaded("000040").lines.size(), 3u);
  expect_sound(census());
}

// A missing file counts as 0 bytes. The caller takes the larger of two files, and the second need
// not exist.
off_t size_of(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_size : 0;
}

// Version v of one document: its line count and every text follow from v.
OrderDocument version_of(const char* number, int v) {
  OrderDocument d = make_doc(number, {});
  d.lines.clear();
  // Versions have 1 to 7 lines: version 0 has one, version 6 seven, version 8 two. Neighbouring
  // versions thus differ in length, and the text blocks per line go round from 1 to 3.
  int n = 1 + v % 7;
  for (int i = 0; i < n; ++i) {
    char t[40];
    std::snprintf(t, sizeof t, "v%06d line %d", v, i);
    d.lines.push_back(make_line({"MAT ", t, 1, float(v % 100), 1, i % 3}));
  }
  ensure_trailing_empty_line(d);
  return d;
}
// The version a loaded document is, or -1 when it is no whole version.
int version_in(const OrderDocument& d) {
  if (d.lines.size() < 2) return -1;
  // The number follows the letter v in the first text, and atoi stops at the blank after it. The
  // version is then built anew and compared block by block in full width, so a single foreign
  // record gives -1.
  int v = std::atoi(text_of(d.lines[0]).c_str() + 1);
  OrderDocument want = version_of("000000", v);
  if (want.lines.size() != d.lines.size()) return -1;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    if (want.lines[i].texts.size() != d.lines[i].texts.size()) return -1;
    for (size_t b = 0; b < d.lines[i].texts.size(); ++b)
      if (std::memcmp(want.lines[i].texts[b].text, d.lines[i].texts[b].text, TEXT_BLOCK_WIDTH) != 0) return -1;
  }
  return v;
}

// Saves version after version of one document and reports each once done.
int saver(const fx::Pipe& out, const char* number, int from, int count) {
  // The child process opens the files itself. Its exit code tells a failed open (1) from a failed
  // save (2).
  if (store::open_file_set("AUFTRAG.CTP") != 0) return 1;
  for (int v = from; v < from + count; ++v) {
    OrderDocument d = version_of(number, v);
    if (documents::save_order(d) != 0) return 2;
    // Reported after the save has returned. A kill between the two leaves a version on file that
    // was not reported, so the stored one may be ahead by one.
    out.put(v);
  }
  return 0;
}

TEST_F(OrderStore, KilledAtRandomInstantsTheDocumentIsTheOldOrTheNewVersion) {
  OrderDocument first = version_of("000050", 0);
  ASSERT_EQ(documents::save_order(first), 0);
  // Closed before the child is started, so that it doesn't inherit an open store from the parent.
  ASSERT_EQ(store::close_file_set(), 0);
  // The fixed seed repeats the same waiting times and counts in each run, though the instant of
  // the kill still depends on the machine.
  std::mt19937 rng(815);
  int reported = 0, from = 1;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    fx::Pipe pipe;
    pid_t child = fx::spawn([&] { return saver(pipe, "000050", from, 100000); });
    // Without this the parent would hold a writing end itself, and the reading loop after the kill
    // would never see the end of the pipe.
    pipe.close_write();
    int wanted = 1 + int(rng() % 12), seen = 0;
    int32_t v;
    while (seen < wanted && pipe.get(v)) reported = v, ++seen;
    // Somewhere in the next save: a save takes about a millisecond.
    ::usleep(useconds_t(rng() % 1500));
    // Reports may still lie in the pipe after the kill. They are read out afterwards, otherwise
    // reported would be too low for the comparison below.
    fx::kill_and_wait(child);
    while (pipe.get(v)) reported = v;
    ASSERT_EQ(seen, wanted) << "the saver stopped early";

    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
    ASSERT_EQ(store::check_file_set(), 0);
    int rc = -1;
    OrderDocument back = loaded("000050", &rc);
    EXPECT_EQ(rc, 0);
    int stored = version_in(back);
    EXPECT_TRUE(stored == reported || stored == reported + 1) << stored << " reported " << reported;
    expect_sound(census());
    // Beyond both numbers, so the next round doesn't write a version that may already be on file
    // and progress stays visible.
    from = std::max(stored, reported) + 1;
    ASSERT_EQ(store::close_file_set(), 0);
  }
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  EXPECT_GT(reported, 30);
}

TEST_F(OrderStore, ADiskThatFillsDuringASaveLeavesTheOldVersion) {
  OrderDocument d = version_of("000060", 1);
  ASSERT_EQ(documents::save_order(d), 0);
  ASSERT_EQ(store::close_file_set(), 0);
  fx::Pipe results;
  pid_t child = fx::spawn([&] {
    // A write beyond the limit would otherwise end the process by signal. Ignored, it comes back
    // as a write error, which the save has to handle like a full disk.
    signal(SIGXFSZ, SIG_IGN);
    if (store::open_file_set("AUFTRAG.CTP") != 0) return 1;
    // The limit holds for a single file, so the larger of the two is the base, and 60000 bytes are
    // left for growth. It is set in the child and doesn't touch the parent.
    off_t limit = std::max(size_of("auftrag.db"), size_of("auftrag.db-wal")) + 60000;
    struct rlimit rl {rlim_t(limit), rlim_t(limit)};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 2;
    // Ever longer versions under other numbers until the disk is full.
    for (int v = 2; v < 100000; ++v) {
      char number[8];
      std::snprintf(number, sizeof number, "%06d", 100 + v);
      OrderDocument big = version_of(number, v);
      // Forty lines of three blocks add 120 records to a document, so the limit is reached after
      // few saves. They go in front, which leaves the closing empty line at the end.
      std::vector<OrderLine> fill(40, make_line({"TEXT", "Füllung", 0, 0, 0, 2}));
      fill.insert(fill.end(), big.lines.begin(), big.lines.end());
      big.lines.swap(fill);
      if (documents::save_order(big) != 0) break;
      results.put(v);
    }
    // And the document itself: refused the same way, or done whole.
    OrderDocument next = version_of("000060", 6);
    // This is the last report, so last in the parent is 6 when version 6 was saved and -1 when it
    // was refused.
    results.put(documents::save_order(next) == 0 ? 6 : -1);
    return 0;
  });
  results.close_write();
  int32_t v = 0, last = 0;
  int saved = 0;
  while (results.get(v)) last = v, ++saved;
  EXPECT_EQ(fx::wait_exit(child), 0);
  // One report is that last one, so at least one big document was saved before the limit took
  // effect.
  EXPECT_GE(saved, 2);
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  ASSERT_EQ(store::check_file_set(), 0);
  int stored = version_in(loaded("000060"));
  EXPECT_EQ(stored, last == 6 ? 6 : 1);
  expect_sound(census());
}

TEST_F(OrderStore, TwoProcessesSavingDifferentDocumentsNeverShareARecord) {
  ASSERT_EQ(store::close_file_set(), 0);
  fx::Pipe a_out, b_out;
  // The two ranges of versions don't overlap, 1 to 60 and 1000 to 1059, so a document that got the
  // other's lines would show it by its version.
  pid_t a = fx::spawn([&] { return saver(a_out, "000070", 1, 60); });
  pid_t b = fx::spawn([&] { return saver(b_out, "000071", 1000, 60); });
  a_out.close_write();
  b_out.close_write();
  int32_t v;
  int a_last = 0, b_last = 0;
  while (a_out.get(v)) a_last = v;
  while (b_out.get(v)) b_last = v;
  EXPECT_EQ(fx::wait_exit(a), 0);
  EXPECT_EQ(fx::wait_exit(b), 0);
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  EXPECT_EQ(version_in(loaded("000070")), a_last);
  EXPECT_EQ(version_in(loaded("000071")), b_last);
  EXPECT_EQ(a_last, 60);
  EXPECT_EQ(b_last, 1059);
  // Both processes took records from the same free list and the same end of the store. A record
  // given out twice would appear in two chains here.
  expect_sound(census());
}

}  // namespace

}  // namespace documents_test
