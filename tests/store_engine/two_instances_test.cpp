// Two instances on one company directory: record locks between processes,
// and running numbers taken by both that never repeat.
#include <set>

#include "process.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;

// Runs the store in the test process and in forked children on the same directory. SetUp writes
// the starting records and closes the store again, since a child must be forked while it is
// closed; each process then opens it for itself with the same declaration. Where steps must not
// overlap, commands and result codes go through pipes, and a process that waits for an answer
// knows that the other's step is done. The last test drops this lockstep and lets two children
// compete freely.
constexpr int KEY = 1;
constexpr int PARAMS = 7;

store::FileSetDecl counters() {
  // The counter record: name at 0, value (int32) at 8.
  return fx::set_of({fx::file(0, "zaehler", 16, {fx::key(KEY, {{0, 4, 0}})}), fx::file(PARAMS, "params", 64, {})});
}

class TwoInstances : public fx::StoreTest {
 protected:
  // Ends with the store closed so that each test can fork first and open afterwards.
  void SetUp() override {
    ASSERT_EQ(store::open_file_set_decl(counters()), 0);
    Bytes counter = fx::rec(16, {{0, "AUFT"}});
    // rec fills with blanks, and four blanks read as an int32 would be 538976288, so the counter
    // is set to 0 by hand.
    std::memset(counter.data() + 8, 0, 4);
    ASSERT_EQ(store::add_record(0, counter.data()), 0);
    Bytes p(64, 'p');
    // PARAMS has no key; its record is reached by position, here 1024, and must exist before the
    // tests read and lock it.
    ASSERT_EQ(store::write_at(PARAMS, 1024, p.data()), 0);
    ASSERT_EQ(store::close_file_set(), 0);
  }
  Bytes name = fx::padded("AUFT", 4);
  Bytes r = Bytes(64);
};

TEST_F(TwoInstances, RecordReadUnderLockGives42ToTheOtherUntilReleasedOrItsHolderDies) {
  fx::Pipe to_child, from_child;
  pid_t holder = fx::spawn([&] {
    if (store::open_file_set_decl(counters()) != 0) return 1;
    Bytes held(64);
    (void)store::set_lock_mode(2);
    // In lock mode 2 a successful read also locks the record. The keyless record is locked
    // explicitly by its position.
    int rc = store::read_equal(KEY, fx::padded("AUFT", 4).data(), held.data());
    if (rc == 0) rc = store::lock_record(PARAMS, 1024, 1);
    // Sent only once both locks are held; without this answer the parent could try its reads too
    // early and succeed.
    from_child.put(rc);
    int32_t command;
    while (to_child.get(command)) {
      // 'R' gives up the locks by changing to mode 1; any other command repeats the locking read
      // in the mode then set.
      if (command == 'R') rc = store::set_lock_mode(1);
      else rc = store::read_equal(KEY, fx::padded("AUFT", 4).data(), held.data());
      from_child.put(rc);
    }
    return 0;
  });
  int32_t answer = -1;
  ASSERT_TRUE(from_child.get(answer));
  ASSERT_EQ(answer, 0);
  ASSERT_EQ(store::open_file_set_decl(counters()), 0);

  (void)store::set_lock_mode(2);
  EXPECT_EQ(store::read_equal(KEY, name.data(), r.data()), store::ERR_LOCKED);
  EXPECT_EQ(store::last_error(), store::ERR_LOCKED);
  EXPECT_EQ(store::read_at(PARAMS, 1024, r.data()), store::ERR_LOCKED);
  // Reading without the lock mode is free; changing it is not.
  (void)store::set_lock_mode(0);
  // This read also makes the record current, which the rewrite, the delete and current_position
  // below depend on.
  ASSERT_EQ(store::read_equal(KEY, name.data(), r.data()), 0);
  EXPECT_EQ(store::rewrite_record(0, r.data()), store::ERR_LOCKED);
  EXPECT_EQ(store::delete_record(0), store::ERR_LOCKED);
  EXPECT_EQ(store::lock_record(0, store::current_position(0), 1), store::ERR_LOCKED);

  // Released by the holder (lock mode 1): ours now, and it gets 42.
  to_child.put('R');
  ASSERT_TRUE(from_child.get(answer));
  (void)store::set_lock_mode(2);
  // The parent now holds the lock, so the child's 'L' is refused; after mode 0 here the next 'L'
  // succeeds and the child is the holder again.
  EXPECT_EQ(store::read_equal(KEY, name.data(), r.data()), 0);
  to_child.put('L');
  ASSERT_TRUE(from_child.get(answer));
  EXPECT_EQ(answer, store::ERR_LOCKED);
  (void)store::set_lock_mode(0);
  to_child.put('L');
  ASSERT_TRUE(from_child.get(answer));
  EXPECT_EQ(answer, 0);
  (void)store::set_lock_mode(2);
  EXPECT_EQ(store::read_equal(KEY, name.data(), r.data()), store::ERR_LOCKED);

  // The holder dies with its locks held: the kernel releases them.
  fx::kill_and_wait(holder);
  // kill_and_wait returns only after the child has ended, so the locks are gone and no retry is
  // needed.
  EXPECT_EQ(store::read_equal(KEY, name.data(), r.data()), 0);
  EXPECT_EQ(store::read_at(PARAMS, 1024, r.data()), 0);
  (void)store::set_lock_mode(0);
}

TEST_F(TwoInstances, StartsWhileTheOtherIsInTheMiddleOfABatch) {
  fx::Pipe to_child, from_child;
  pid_t importer = fx::spawn([&] {
    if (store::open_file_set_decl(counters()) != 0) return 1;
    if (store::begin_batch() != 0) return 2;
    Bytes added = fx::rec(16, {{0, "NEU1"}});
    from_child.put(store::add_record(0, added.data()));
    int32_t command;
    // Keeps the batch open until the parent has looked; the value itself does not matter.
    to_child.get(command);
    from_child.put(store::end_batch());
    return 0;
  });
  int32_t answer = -1;
  ASSERT_TRUE(from_child.get(answer));
  ASSERT_EQ(answer, 0);
  ASSERT_EQ(store::open_file_set_decl(counters()), 0);
  EXPECT_EQ(store::read_equal(KEY, name.data(), r.data()), 0);
  EXPECT_EQ(store::read_equal(KEY, fx::padded("NEU1", 4).data(), r.data()), store::ERR_NOT_FOUND);  // not yet done
  to_child.put('E');
  ASSERT_TRUE(from_child.get(answer));
  EXPECT_EQ(answer, 0);
  // The parent sees the finished batch without reopening the store.
  EXPECT_EQ(store::read_equal(KEY, fx::padded("NEU1", 4).data(), r.data()), 0);
  fx::kill_and_wait(importer);
}

TEST_F(TwoInstances, AScanLeftOpenDoesNotHideWhatTheOtherStored) {
  fx::Pipe go, done;
  pid_t other = fx::spawn([&] {
    int32_t command;
    // The child is forked before the parent opens the store and waits here, so its own open comes
    // after the parent's scan has begun.
    if (!go.get(command) || store::open_file_set_decl(counters()) != 0) return 1;
    Bytes c(64);
    if (store::read_equal(KEY, fx::padded("AUFT", 4).data(), c.data()) != 0) return 2;
    int32_t seven = 7;
    std::memcpy(c.data() + 8, &seven, 4);
    done.put(store::rewrite_record(0, c.data()));
    return 0;
  });
  ASSERT_EQ(store::open_file_set_decl(counters()), 0);
  Bytes second = fx::rec(16, {{0, "ZZZZ"}});
  ASSERT_EQ(store::add_record(0, second.data()), 0);
  // AUFT sorts before ZZZZ, so one entry is still unread and the scan stays unfinished.
  ASSERT_EQ(store::read_first(KEY, r.data()), 0);  // a scan stops half way
  go.put('W');
  int32_t rc = -1;
  ASSERT_TRUE(done.get(rc));
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(fx::wait_exit(other), 0);
  ASSERT_EQ(store::read_equal(KEY, name.data(), r.data()), 0);
  int32_t value;
  std::memcpy(&value, r.data() + 8, 4);
  EXPECT_EQ(value, 7);
}

// Read under lock mode 2, increment, rewrite, lock mode 0; retried on 42.
int take_numbers(const fx::Pipe& out, int count) {
  if (store::open_file_set_decl(counters()) != 0) return 1;
  Bytes r(64);
  int taken = 0, tries = 0;
  while (taken < count) {
    // Refused rounds count as well, so a lock that never comes free ends in exit code 2 instead of
    // an endless loop.
    if (++tries > 5000000) return 2;
    (void)store::set_lock_mode(2);
    int rc = store::read_equal(KEY, fx::padded("AUFT", 4).data(), r.data());
    if (rc == store::ERR_LOCKED) continue;
    if (rc != 0) return 3;
    int32_t n;
    std::memcpy(&n, r.data() + 8, 4);
    // The record holds the next free number: a process that reads 0 takes 0 and stores 1.
    int32_t next = n + 1;
    std::memcpy(r.data() + 8, &next, 4);
    rc = store::rewrite_record(0, r.data());
    (void)store::set_lock_mode(0);
    // Nothing was stored, so n is not taken and the round starts again with a fresh read.
    if (rc == store::ERR_LOCKED) continue;
    if (rc != 0) return 4;
    out.put(n);
    ++taken;
  }
  return store::close_file_set() == 0 ? 0 : 5;
}

TEST_F(TwoInstances, CounterTakenByBothNeverRepeatsANumber) {
  fx::Pipe numbers;
  pid_t a = fx::spawn([&] { return take_numbers(numbers, 500); });
  pid_t b = fx::spawn([&] { return take_numbers(numbers, 500); });
  // Each open write end holds back end of file. With the parent's closed, get returns false once
  // both children have ended.
  numbers.close_write();
  // A multiset keeps repeated numbers, so its size counts what was sent and the set built from it
  // counts what differs.
  std::multiset<int32_t> got;
  int32_t n;
  while (numbers.get(n)) got.insert(n);
  EXPECT_EQ(fx::wait_exit(a), 0);
  EXPECT_EQ(fx::wait_exit(b), 0);
  EXPECT_EQ(got.size(), 1000u);
  EXPECT_EQ(std::set<int32_t>(got.begin(), got.end()).size(), 1000u);
  EXPECT_EQ(*got.begin(), 0);
  // 1000 different numbers between 0 and 999 leave no gap either.
  EXPECT_EQ(*got.rbegin(), 999);
  ASSERT_EQ(store::open_file_set_decl(counters()), 0);
  ASSERT_EQ(store::read_equal(KEY, name.data(), r.data()), 0);
  int32_t value;
  std::memcpy(&value, r.data() + 8, 4);
  EXPECT_EQ(value, 1000);
}

}  // namespace
