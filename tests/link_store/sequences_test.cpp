// The store over many chains: any sequence of writes and frees keeps every
// record either in one live chain or on the free list (live + free =
// end - 1) with the header on file current; two processes writing at once
// never share a record; a full disk in the middle of a chain leaves the
// store as it was.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <set>

#include "../store_engine/process.h"
#include "link_fixture.h"

namespace {

using namespace lx;

// Checks the invariants of the store as stored against the live chains.
void expect_sound(const std::vector<Chain>& live, bool every_chain, const char* after) {
  Slots slots = stored_slots();
  store::LinkStoreHeader h = store::decode_link_header(slots.at(0).data());
  store::LinkStoreHeader seen;
  ASSERT_EQ(store::read_link_header(S, seen), 0);
  EXPECT_EQ(seen.first_free, h.first_free) << after;
  EXPECT_EQ(seen.last_free, h.last_free) << after;
  EXPECT_EQ(seen.next_at_end, h.next_at_end) << after;
  std::vector<long> free = free_list(slots);
  std::set<long> used(free.begin(), free.end());
  EXPECT_EQ(used.size(), free.size()) << "free list loops " << after;
  if (!free.empty()) {
    EXPECT_EQ(free.back(), h.last_free) << after;
  }
  size_t records = free.size();
  for (const Chain& c : live) {
    for (long n : c.records) EXPECT_TRUE(used.insert(n).second) << "record " << n << " twice " << after;
    records += c.records.size();
    if (every_chain) {
      EXPECT_TRUE(chain_intact(c)) << after;
    }
  }
  EXPECT_EQ(long(records), long(h.next_at_end) - 1) << after;
  EXPECT_EQ(long(used.size()), long(h.next_at_end) - 1) << after;
}

TEST_F(LinkStoreTest, AnySequenceOfWritesAndFreesKeepsLivePlusFreeAtTheEnd) {
  std::mt19937 random(20261223);
  std::vector<Chain> live;
  int32_t next_tag = 100;
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int step = 0; step < 300; ++step) {
    int what = int(pick(20));
    const char* done = "write";
    if (what < 10 || live.empty()) {
      Chain c = write_chain(next_tag++, 1 + int(pick(14)));
      ASSERT_FALSE(c.records.empty()) << step;
      live.push_back(c);
    } else if (what < 15) {
      done = "free";
      size_t i = pick(live.size());
      ASSERT_EQ(store::free_link_chain(S, live[i].first(), live[i].last(), live[i].tag), 0) << step;
      live.erase(live.begin() + long(i));
    } else if (what < 18) {
      // A document saved again: its new chain, then the old one freed, in
      // one batch.
      done = "save";
      size_t i = pick(live.size());
      ASSERT_EQ(store::begin_batch(), 0);
      Chain c = write_chain(live[i].tag, 1 + int(pick(14)));
      ASSERT_FALSE(c.records.empty()) << step;
      ASSERT_EQ(store::free_link_chain(S, live[i].first(), live[i].last(), live[i].tag), 0) << step;
      ASSERT_EQ(store::end_batch(), 0);
      live[i] = c;
    } else {
      // Frees that must be refused: another tag, a free record, a record
      // past the end.
      done = "refused free";
      const Slots before = stored_slots();
      const Chain& c = live[pick(live.size())];
      long end = store::decode_link_header(before.at(0).data()).next_at_end;
      EXPECT_EQ(store::free_link_chain(S, c.first(), c.last(), c.tag + 1), -1) << step;
      EXPECT_EQ(store::free_link_chain(S, c.first(), end, c.tag), -1) << step;
      std::vector<long> free = free_list(before);
      if (!free.empty()) {
        EXPECT_EQ(store::free_link_chain(S, free.front(), free.back(), c.tag), -1) << step;
      }
      EXPECT_EQ(stored_slots(), before) << step;
    }
    std::string after = std::string(done) + " at step " + std::to_string(step);
    expect_sound(live, step % 25 == 0, after.c_str());
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
  expect_sound(live, true, "the end");
}

constexpr int CHAINS = 90;  // per writer

TEST_F(LinkStoreTest, TwoProcessesWritingChainsAtOnceNeverShareARecord) {
  Chain before = write_chain(1, 5);
  ASSERT_EQ(store::close_link_store(S), 0);
  ASSERT_EQ(store::close_file_set(), 0);
  // Each writes chains and frees every third one it wrote; it reports
  // each chain (tag, length, records) and each free (-tag).
  auto writer = [](int32_t tags, const fx::Pipe& go, const fx::Pipe& out) {
    store::reset_link_store();
    if (store::open_file_set_decl(company()) != 0 || store::open_link_store(S) != 0) return 1;
    int32_t start;
    if (!go.get(start)) return 2;
    std::vector<Chain> mine;
    for (int i = 0; i < CHAINS; ++i) {
      Chain c = write_chain(tags + i, 1 + i % 7);
      if (c.records.empty()) return 10 + i;
      out.put(c.tag);
      out.put(int32_t(c.records.size()));
      for (long n : c.records) out.put(int32_t(n));
      mine.push_back(c);
      if (i % 3 == 2) {
        const Chain& f = mine[size_t(i - 1)];
        if (store::free_link_chain(S, f.first(), f.last(), f.tag) != 0) return 60 + i;
        out.put(-f.tag);
      }
    }
    return store::close_link_store(S) == 0 && store::close_file_set() == 0 ? 0 : 3;
  };
  fx::Pipe go_a, go_b, out_a, out_b;
  pid_t a = fx::spawn([&] { return writer(1000, go_a, out_a); });
  pid_t b = fx::spawn([&] { return writer(2000, go_b, out_b); });
  out_a.close_write();
  out_b.close_write();
  go_a.put(1);
  go_b.put(1);
  std::map<int32_t, Chain> chains{{1, before}};
  for (const fx::Pipe* p : {&out_a, &out_b}) {
    int32_t tag;
    while (p->get(tag)) {
      if (tag < 0) {
        chains.erase(-tag);
        continue;
      }
      Chain c{tag, {}};
      int32_t n = 0, pos = 0;
      ASSERT_TRUE(p->get(n));
      for (int i = 0; i < n && p->get(pos); ++i) c.records.push_back(pos);
      chains[tag] = c;
    }
  }
  EXPECT_EQ(fx::wait_exit(a), 0);
  EXPECT_EQ(fx::wait_exit(b), 0);
  ASSERT_EQ(store::open_file_set_decl(company()), 0);
  ASSERT_EQ(store::open_link_store(S), 0);
  std::vector<Chain> live;
  for (const auto& [tag, c] : chains) live.push_back(c);
  EXPECT_EQ(live.size(), size_t(1 + 2 * (CHAINS - CHAINS / 3)));
  expect_sound(live, true, "both writers");
}

off_t size_of(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_size : 0;
}

TEST_F(LinkStoreTest, AFullDiskInTheMiddleOfAChainLeavesTheStoreAsBefore) {
  std::vector<Chain> live{write_chain(1, 30), write_chain(2, 30, true)};
  ASSERT_EQ(store::free_link_chain(S, live[0].first(), live[0].last(), 1), 0);
  live.erase(live.begin());
  ASSERT_EQ(store::close_link_store(S), 0);
  ASSERT_EQ(store::close_file_set(), 0);

  fx::Pipe results;
  pid_t child = fx::spawn([&] {
    signal(SIGXFSZ, SIG_IGN);
    store::reset_link_store();
    if (store::open_file_set_decl(company()) != 0 || store::open_link_store(S) != 0) return 1;
    off_t limit = std::max(size_of("auftrag.db"), size_of("auftrag.db-wal")) + 60000;
    struct rlimit rl {rlim_t(limit), rlim_t(limit)};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 2;
    for (int32_t tag = 10; tag < 1000; ++tag) {
      store::LinkStoreHeader h0;
      if (store::read_link_header(S, h0) != 0) return 3;
      // Every other chain in a batch of its own: the failure then comes
      // with a chain record or with the chain's last, which commits it.
      bool alone = tag % 2 != 0;
      Chain c = write_chain(tag, 40, alone);
      if (c.records.empty()) {
        // Refused: nothing of it stays, the header is the one before, and
        // the store is not left in the middle of a chain.
        store::LinkStoreHeader h1;
        if (store::link_chain_in_progress(S)) return 4;
        if (store::read_link_header(S, h1) != 0) return 5;
        if (h1.first_free != h0.first_free || h1.last_free != h0.last_free || h1.next_at_end != h0.next_at_end)
          return 6;
        if (alone && store::last_link_message().rfind("status bei write-link", 0) != 0) return 7;
        return tag > 10 ? 0 : 8;
      }
      results.put(tag);
      for (long n : c.records) results.put(int32_t(n));
    }
    return 9;
  });
  results.close_write();
  int32_t tag;
  while (results.get(tag)) {
    Chain c{tag, {}};
    int32_t pos;
    for (int i = 0; i < 40 && results.get(pos); ++i) c.records.push_back(pos);
    live.push_back(c);
  }
  ASSERT_EQ(fx::wait_exit(child), 0);
  ASSERT_EQ(store::open_file_set_decl(company()), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  ASSERT_EQ(store::open_link_store(S), 0);
  expect_sound(live, true, "the full disk");
  // Nothing of the refused chain lies beyond the end either.
  Slots slots = stored_slots();
  EXPECT_EQ(slots.rbegin()->first, store::decode_link_header(slots.at(0).data()).next_at_end - 1);
}

}  // namespace
