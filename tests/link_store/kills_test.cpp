// A process killed at any instant while it writes, saves and frees chains
// leaves every operation whole or not begun: the chains reported done are
// intact, the free list is sound, and live + free = end - 1.
#include <algorithm>
#include <random>
#include <set>

#include "../store_engine/process.h"
#include "link_fixture.h"

namespace {

using namespace lx;

constexpr int32_t DONE = -777;

// One operation as the writer announces it before its commit: a new chain
// (kind 1), the free of chain `index` (2), or chain `index` replaced by a
// new one of the same owner, as a document save does (3).
struct Op {
  int32_t kind = 0, index = -1;
  Chain chain;  // the new chain of kinds 1 and 3
};

void apply_op(std::vector<Chain>& live, const Op& op) {
  if (op.kind == 1) live.push_back(op.chain);
  else if (op.kind == 2) live.erase(live.begin() + op.index);
  else live[size_t(op.index)] = op.chain;
}

void send(const fx::Pipe& out, const Op& op) {
  out.put(op.kind);
  out.put(op.index);
  out.put(op.chain.tag);
  out.put(int32_t(op.chain.records.size()));
  for (long n : op.chain.records) out.put(int32_t(n));
}

bool receive(const fx::Pipe& in, Op& op) {
  int32_t n = 0, pos = 0;
  op = Op{};
  if (!in.get(op.kind) || !in.get(op.index) || !in.get(op.chain.tag) || !in.get(n)) return false;
  for (int i = 0; i < n; ++i) {
    if (!in.get(pos)) return false;
    op.chain.records.push_back(pos);
  }
  return true;
}

int writer(std::vector<Chain> live, int32_t next_tag, unsigned seed, const fx::Pipe& out) {
  store::reset_link_store();
  if (store::open_file_set_decl(company()) != 0 || store::open_link_store(S) != 0) return 1;
  std::mt19937 rng(seed);
  for (;;) {
    Op op;
    op.kind = live.empty() ? 1 : 1 + int32_t(rng() % 3);
    if (op.kind != 1) op.index = int32_t(rng() % live.size());
    if (store::begin_batch() != 0) return 2;
    if (op.kind != 2) {
      op.chain = write_chain(op.kind == 1 ? next_tag++ : live[size_t(op.index)].tag, 1 + int(rng() % 10));
      if (op.chain.records.empty()) return 3;
    }
    if (op.kind != 1) {
      const Chain& old = live[size_t(op.index)];
      if (store::free_link_chain(S, old.first(), old.last(), old.tag) != 0) return 4;
    }
    send(out, op);
    if (store::end_batch() != 0) return 5;
    out.put(DONE);
    apply_op(live, op);
  }
}

size_t records_of(const std::vector<Chain>& live) {
  size_t n = 0;
  for (const Chain& c : live) n += c.records.size();
  return n;
}

TEST_F(LinkStoreTest, AKillAtAnyInstantLeavesEveryOperationWholeOrNotBegun) {
  std::vector<Chain> live;
  int32_t next_tag = 1;
  ASSERT_EQ(store::close_link_store(S), 0);
  ASSERT_EQ(store::close_file_set(), 0);
  std::mt19937 rng(1224);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    fx::Pipe pipe;
    const int32_t tags = next_tag + 100000 * (round + 1);
    pid_t child = fx::spawn([&] { return writer(live, tags, unsigned(round) * 131u + 7u, pipe); });
    pipe.close_write();
    const int wanted = 1 + int(rng() % 25);
    int done = 0;
    bool killed = false, has_pending = false;
    Op op;
    while (receive(pipe, op)) {
      int32_t mark = 0;
      if (!pipe.get(mark)) {
        has_pending = true;  // announced, perhaps committed, not reported
        break;
      }
      ASSERT_EQ(mark, DONE);
      apply_op(live, op);
      if (++done == wanted && !killed) {
        fx::kill_and_wait(child);
        killed = true;
      }
    }
    if (!killed) {
      fx::kill_and_wait(child);
    }
    ASSERT_GE(done, wanted) << "the writer stopped early";

    ASSERT_EQ(store::open_file_set_decl(company()), 0);
    ASSERT_EQ(store::check_file_set(), 0);
    ASSERT_EQ(store::open_link_store(S), 0);
    Slots slots = stored_slots();
    const long end = store::decode_link_header(slots.at(0).data()).next_at_end;
    std::vector<long> free = free_list(slots);
    const std::set<long> on_free(free.begin(), free.end());
    ASSERT_EQ(on_free.size(), free.size()) << "free list loops";
    if (has_pending) {
      // Committed or not: wholly one or the other.
      std::vector<Chain> after = live;
      apply_op(after, op);
      bool visible;
      if (op.kind == 1) {
        visible = size_t(end - 1) - free.size() != records_of(live);
      } else {
        const Chain& old = live[size_t(op.index)];
        visible = on_free.count(old.first()) > 0;
        for (long n : old.records) EXPECT_EQ(on_free.count(n) > 0, visible) << "record " << n;
      }
      if (visible) live = after;
    }
    EXPECT_EQ(size_t(end - 1), records_of(live) + free.size());
    std::set<long> used(on_free);
    for (const Chain& c : live) {
      EXPECT_TRUE(chain_intact(c));
      for (long n : c.records) EXPECT_TRUE(used.insert(n).second) << "record " << n << " twice";
    }
    next_tag = tags + 1000;
    ASSERT_EQ(store::close_link_store(S), 0);
    ASSERT_EQ(store::close_file_set(), 0);
    if (HasFailure()) return;
  }
  ASSERT_EQ(store::open_file_set_decl(company()), 0);
  ASSERT_EQ(store::open_link_store(S), 0);
}

}  // namespace
