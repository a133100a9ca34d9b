// Chains of the linked-record store: growth, the free list and its reuse,
// refused frees, the capacity, the header as stored, reads.
#include "link_fixture.h"

namespace {

using namespace lx;

TEST_F(LinkStoreTest, ANewStoreHasTheHeaderOfANewFileAndGrowsFromRecordOne) {
  Slots slots = stored_slots();
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0], header_image(0, 0, 200000, 1));
  EXPECT_EQ(store::next_link_position(S), 1);

  Chain c = write_chain(4711, 3);
  EXPECT_EQ(c.records, (std::vector<long>{1, 2, 3}));
  slots = stored_slots();
  EXPECT_EQ(slots[0], header_image(0, 0, 200000, 4));
  store::LinkRecord first = line(4711, 0);
  Bytes want(first.image, first.image + 152);
  std::memcpy(want.data(), le32(2).data(), 4);
  EXPECT_EQ(slots[1], want);  // link 2, tag 4711 (0x1267), the payload as given
  EXPECT_EQ(Bytes(slots[1].begin() + 4, slots[1].begin() + 8), (Bytes{0x67, 0x12, 0, 0}));
  EXPECT_EQ(store::get_le32(slots[3].data()), 0);
  EXPECT_TRUE(chain_intact(c));

  // What is on file is what another process opening it finds.
  reopen();
  EXPECT_EQ(store::next_link_position(S), 4);
  EXPECT_TRUE(chain_intact(c));
}

TEST_F(LinkStoreTest, AFreedChainIsReusedFromItsFirstRecordAndTheRestStaysFree) {
  Chain ten = write_chain(1, 10);
  Chain two = write_chain(2, 2);
  ASSERT_EQ(ten.records.size(), 10u);
  ASSERT_EQ(store::free_link_chain(S, ten.first(), ten.last(), 1), 0);
  EXPECT_EQ(stored_slots()[0], header_image(1, 10, 200000, 13));
  EXPECT_EQ(store::next_link_position(S), 1);

  Chain four = write_chain(3, 4);
  EXPECT_EQ(four.records, (std::vector<long>{1, 2, 3, 4}));
  EXPECT_TRUE(chain_intact(four));  // its last record ends the chain, not the free list
  Slots slots = stored_slots();
  EXPECT_EQ(slots[0], header_image(5, 10, 200000, 13));
  EXPECT_EQ(free_list(slots), (std::vector<long>{5, 6, 7, 8, 9, 10}));

  // A second free goes behind the last free record.
  ASSERT_EQ(store::free_link_chain(S, two.first(), two.last(), 2), 0);
  slots = stored_slots();
  EXPECT_EQ(free_list(slots), (std::vector<long>{5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(slots[0], header_image(5, 12, 200000, 13));
  // Used up, the store grows at its end again.
  Chain nine = write_chain(4, 9);
  EXPECT_EQ(nine.records, (std::vector<long>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(stored_slots()[0], header_image(0, 0, 200000, 14));
  EXPECT_TRUE(chain_intact(four));
  EXPECT_TRUE(chain_intact(nine));
}

TEST_F(LinkStoreTest, AFreeThatDoesNotMatchAWholeChainChangesNothing) {
  Chain a = write_chain(10, 4);  // 1..4
  Chain b = write_chain(20, 3);  // 5..7
  Chain c = write_chain(30, 2);  // 8..9
  ASSERT_EQ(store::free_link_chain(S, c.first(), c.last(), 30), 0);  // free list 8, 9
  // A loop: record 3 of a leads back to record 2.
  Bytes looped = stored_slots()[3];
  std::memcpy(looped.data(), le32(2).data(), 4);
  Chain d = write_chain(40, 3);  // 8, 9, 10
  poke_slot(3, looped);
  const Slots before = stored_slots();
  struct Case {
    const char* what;
    long first, last;
    int32_t tag;
  } cases[] = {
      {"wrong tag", b.first(), b.last(), 21},
      {"first at the end", 11, b.last(), 20},
      {"last at the end", b.first(), 11, 20},
      {"first beyond the end", 500, 500, 20},
      {"record number 0", 0, b.last(), 20},
      {"negative", -1, b.last(), 20},
      {"last not in the chain (it ends first)", b.first(), d.first(), 20},
      {"last in another chain with the same tag", b.first(), a.last(), 20},
      {"the chain runs into a foreign tag", d.first(), 4, 40},
      {"a loop", a.first(), a.last(), 10},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(store::free_link_chain(S, k.first, k.last, k.tag), -1) << k.what;
    EXPECT_EQ(stored_slots(), before) << k.what;
  }
  EXPECT_TRUE(chain_intact(b));
  EXPECT_TRUE(chain_intact(d));
  // The header the process holds is the stored one: the next chain goes
  // where the stored header says.
  EXPECT_EQ(store::next_link_position(S), 11);
}

TEST_F(LinkStoreTest, AChainFreedTwiceIsRefusedTheSecondTime) {
  Chain a = write_chain(10, 3);
  ASSERT_EQ(store::free_link_chain(S, a.first(), a.last(), 10), 0);
  const Slots before = stored_slots();
  EXPECT_EQ(store::free_link_chain(S, a.first(), a.last(), 10), -1);
  EXPECT_EQ(stored_slots(), before);
}

TEST_F(LinkStoreTest, AFullStoreRefusesTheChainAndKeepsEverythingAsItWas) {
  // The capacity is the header's: a store made for 6 records.
  poke_slot(0, header_image(0, 0, 6, 1));
  reopen();
  Chain a = write_chain(1, 2);  // 1, 2
  ASSERT_EQ(a.records.size(), 2u);
  const Slots before = stored_slots();
  store::LinkRecord r = line(2, 0);
  ASSERT_EQ(store::begin_batch(), 0);
  int rc = 0, written = 0;
  for (; written < 10 && (rc = store::write_link_record(S, r, 1)) == 0; ++written) {
  }
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(written, 3);  // 3, 4, 5; record 6 would be the capacity
  EXPECT_EQ(store::last_link_message(), "Link-Datei voll !!!!");
  EXPECT_FALSE(store::link_chain_in_progress(S));
  EXPECT_EQ(store::end_batch(), 0);  // the caller's batch had nothing else
  EXPECT_EQ(stored_slots(), before);
  EXPECT_TRUE(chain_intact(a));
  EXPECT_EQ(store::next_link_position(S), 3);

  // What fits still goes in; a freed chain makes room again.
  EXPECT_EQ(write_chain(3, 3).records, (std::vector<long>{3, 4, 5}));
  EXPECT_TRUE(write_chain(4, 1).records.empty());
  ASSERT_EQ(store::free_link_chain(S, a.first(), a.last(), 1), 0);
  EXPECT_EQ(write_chain(5, 2).records, (std::vector<long>{1, 2}));
}

TEST_F(LinkStoreTest, TheEndCounterNeverWrapsOverLiveChains) {
  // A store that has grown to its last record number.
  Chain low = write_chain(1, 2);
  Bytes h = header_image(0, 0, 200000, 199999);
  poke_slot(0, h);
  reopen();
  Chain last = write_chain(2, 1);
  EXPECT_EQ(last.records, (std::vector<long>{199999}));
  EXPECT_EQ(stored_header().next_at_end, 200000);
  const Slots before = stored_slots();
  EXPECT_TRUE(write_chain(3, 1).records.empty());
  EXPECT_EQ(store::last_link_message(), "Link-Datei voll !!!!");
  EXPECT_EQ(stored_slots(), before);
  EXPECT_TRUE(chain_intact(low));
}

TEST_F(LinkStoreTest, ShownMessagesGoThroughTheHooks) {
  static std::vector<std::string> shown;
  shown.clear();
  store::set_link_store_messages({[] { shown.push_back("full"); },
                                  [](const char* a, const char* b) { shown.push_back(std::string(a) + "|" + (b ? b : "")); }});
  store::LinkRecord r;
  EXPECT_EQ(store::read_link_record(S, r, 40), -1);
  // A free list whose first record is gone.
  poke_slot(0, header_image(3, 3, 200000, 5));
  EXPECT_TRUE(write_chain(1, 1).records.empty());
  poke_slot(0, header_image(0, 0, 1, 1));
  EXPECT_TRUE(write_chain(1, 1).records.empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"status bei read link 0 reclen 152|",
                                             "status bei write link 0 reclen 152, record# 456|"
                                             "last 5  first-free 3  last-free 3",
                                             "full"}));
  EXPECT_EQ(store::last_link_message(), "Link-Datei voll !!!!");
}

TEST_F(LinkStoreTest, ReadsGiveTheSlotOrNothing) {
  Chain a = write_chain(9, 2);
  store::LinkRecord r = line(5, 5);
  // Record number 0 reads nothing and leaves nothing of before.
  EXPECT_EQ(store::read_link_record(S, r, 0), 0);
  EXPECT_EQ(Bytes(r.image, r.image + 152), Bytes(152, 0));
  // A negative number fails as a seek does: no message.
  EXPECT_EQ(store::read_link_record(S, r, -3), -1);
  EXPECT_EQ(store::last_link_message(), "");
  EXPECT_EQ(store::read_link_record(S, r, 3), -1);
  EXPECT_EQ(store::last_link_message(), "status bei read link 0 reclen 152");
  // A slot cut short is a short read of what it holds.
  poke_slot(2, Bytes(100, 1));
  EXPECT_EQ(store::read_link_record(S, r, 2), -1);
  EXPECT_EQ(store::last_link_message(), "status bei read link 100 reclen 152");
  EXPECT_EQ(store::read_link_record(S, r, 1), 0);
  EXPECT_EQ(r.link(), 2);
  EXPECT_EQ(r.tag(), 9);
}

TEST_F(LinkStoreTest, ADamagedFreeListIsNotUsedAndNothingChanges) {
  Chain a = write_chain(1, 3);
  Chain b = write_chain(2, 2);
  ASSERT_EQ(store::free_link_chain(S, a.first(), a.last(), 1), 0);
  // The first free record's link leads out of the store.
  Bytes bad = stored_slots()[1];
  std::memcpy(bad.data(), le32(77).data(), 4);
  poke_slot(1, bad);
  const Slots before = stored_slots();
  EXPECT_TRUE(write_chain(3, 2).records.empty());
  EXPECT_EQ(store::last_link_message(),
            "status bei write link 152 reclen 152, record# 152\nlast 6  first-free 1  last-free 3");
  EXPECT_EQ(stored_slots(), before);
  EXPECT_TRUE(chain_intact(b));
}

TEST_F(LinkStoreTest, AChainThatFailsIsUndoneAndTheCallersBatchGoesOn) {
  poke_slot(0, header_image(0, 0, 3, 1));
  reopen();
  ASSERT_EQ(store::begin_batch(), 0);
  Bytes k = fx::rec(20, {{0, "00001"}});
  ASSERT_EQ(store::add_record(KUNDEN, k.data()), 0);
  store::LinkRecord r = line(1, 0);
  ASSERT_EQ(store::write_link_record(S, r, 1), 0);
  ASSERT_EQ(store::write_link_record(S, r, 1), 0);
  EXPECT_EQ(store::write_link_record(S, r, 0), -1);
  // The caller could go on writing; here it stores what it has.
  EXPECT_EQ(store::end_batch(), 0);
  Bytes out(20);
  EXPECT_EQ(store::read_equal(1, fx::padded("00001", 5).data(), out.data()), 0);
  EXPECT_EQ(stored_slots().size(), 1u);
  EXPECT_EQ(stored_header().next_at_end, 1);
  EXPECT_EQ(write_chain(2, 2).records, (std::vector<long>{1, 2}));
}

TEST_F(LinkStoreTest, AChainWhoseBatchEndedUnderItIsNotContinued) {
  store::LinkRecord r = line(1, 0);
  ASSERT_EQ(store::begin_batch(), 0);
  ASSERT_EQ(store::begin_batch(), 0);
  ASSERT_EQ(store::write_link_record(S, r, 1), 0);
  ASSERT_TRUE(store::link_chain_in_progress(S));
  // The caller gives up: the chain's level and its own go.
  ASSERT_EQ(store::cancel_batch(), 0);
  ASSERT_EQ(store::cancel_batch(), 0);
  EXPECT_FALSE(store::link_chain_in_progress(S));
  EXPECT_EQ(store::write_link_record(S, r, 0), -1);
  EXPECT_EQ(stored_slots().size(), 1u);
  // A chain begun afresh starts from the stored header.
  EXPECT_EQ(write_chain(2, 2).records, (std::vector<long>{1, 2}));
}

TEST_F(LinkStoreTest, ClosingInTheMiddleOfAChainUndoesIt) {
  store::LinkRecord r = line(1, 0);
  ASSERT_EQ(store::write_link_record(S, r, 1), 0);
  EXPECT_EQ(store::close_link_store(S), -1);
  EXPECT_FALSE(store::link_store_open(S));
  EXPECT_EQ(stored_slots().size(), 1u);
  ASSERT_EQ(store::open_link_store(S), 0);
  EXPECT_EQ(store::next_link_position(S), 1);
}

}  // namespace
