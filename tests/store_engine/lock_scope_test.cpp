// Lock scopes: a scope nested in another ends only its own locks, so what
// an editor or an outer scan holds stays locked against the other
// instance; and a batch undone by cancel_batch leaves nothing behind.
#include "process.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;

constexpr int KEY = 5, OTHER_KEY = 6;  // key numbers differ from file numbers

// Names, and a second file for the scans nested in a scan of the first.
store::FileSetDecl names() {
  return fx::set_of({fx::file(0, "namen", 16, {fx::key(KEY, {{0, 4, 0}})}),
                     fx::file(1, "preise", 16, {fx::key(OTHER_KEY, {{0, 4, 0}})})});
}

// The other instance: for each name sent, whether it can lock that record
// now (0) or not (42); it lets go at once.
class LockScopes : public fx::StoreTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(store::open_file_set_decl(names()), 0);
    for (const char* n : {"AAAA", "BBBB", "CCCC", "DDDD"}) {
      Bytes r = fx::rec(16, {{0, n}});
      ASSERT_EQ(store::add_record(0, r.data()), 0);
    }
    Bytes price = fx::rec(16, {{0, "PPPP"}});
    ASSERT_EQ(store::add_record(1, price.data()), 0);
    ASSERT_EQ(store::close_file_set(), 0);
    prober = fx::spawn([this] {
      to_prober.close_write();  // so that the end of the test ends the loop
      if (store::open_file_set_decl(names()) != 0) return 1;
      int32_t which;
      while (to_prober.get(which)) {
        int rc = 0;
        {
          store::LockScope scope(2);
          Bytes r(16);
          std::string n(4, char('A' + which));
          rc = store::read_equal(KEY, fx::padded(n, 4).data(), r.data());
        }
        // Answered only once the lock is gone again, so that the test may
        // take the record at once.
        from_prober.put(rc);
      }
      return 0;
    });
    ASSERT_EQ(store::open_file_set_decl(names()), 0);
  }
  void TearDown() override {
    to_prober.close_write();
    EXPECT_EQ(fx::wait_exit(prober), 0);
    fx::StoreTest::TearDown();
  }
  // 42 when the other instance finds the record locked.
  int probe(char name) {
    to_prober.put(name - 'A');
    int32_t rc = -1;
    EXPECT_TRUE(from_prober.get(rc));
    return rc;
  }
  static int read(const char* name) {
    Bytes r(16);
    return store::read_equal(KEY, fx::padded(name, 4).data(), r.data());
  }
  fx::Pipe to_prober, from_prober;
  pid_t prober = -1;
};

TEST_F(LockScopes, WhatAnOuterScopeHoldsSurvivesEveryNestedScopeAndEndsWithIt) {
  {
    store::LockScope editor(2);
    ASSERT_EQ(read("AAAA"), 0);
    // What nested modules do with their own scopes: a list (mode 2, 1
    // after each row, 0 at the end), a save of another record, a scope
    // that only ends lock mode 2, and one reading the editor's record too.
    {
      store::LockScope list(2);
      ASSERT_EQ(read("BBBB"), 0);
      ASSERT_EQ(store::set_lock_mode(1), 0);
      ASSERT_EQ(read("CCCC"), 0);
      EXPECT_EQ(probe('C'), store::ERR_LOCKED);
      ASSERT_EQ(store::set_lock_mode(0), 0);
      EXPECT_EQ(probe('C'), 0);
    }
    {
      store::LockScope save(2);
      ASSERT_EQ(read("DDDD"), 0);
    }
    EXPECT_EQ(probe('D'), 0) << "a scope's end releases its own locks";
    {
      store::LockScope repaint(0);
      ASSERT_EQ(store::set_lock_mode(0), 0);
    }
    {
      store::LockScope again(2);
      ASSERT_EQ(read("AAAA"), 0);
      ASSERT_EQ(store::set_lock_mode(0), 0);
    }
    EXPECT_EQ(probe('A'), store::ERR_LOCKED);
    // The editor's own scope is still in mode 2.
    ASSERT_EQ(read("BBBB"), 0);
    EXPECT_EQ(probe('B'), store::ERR_LOCKED);
    ASSERT_EQ(store::set_lock_mode(1), 0);
    EXPECT_EQ(probe('B'), 0);
    EXPECT_EQ(probe('A'), 0);
    ASSERT_EQ(read("AAAA"), 0);
  }
  EXPECT_EQ(probe('A'), 0) << "the editor's end releases its lock";
}

TEST_F(LockScopes, AnOuterScanGoesOnLockingAfterANestedScanEnded) {
  store::LockScope outer(2);
  Bytes r(16);
  ASSERT_EQ(store::read_first(KEY, r.data()), 0);
  {
    // The customer prices of an article, scanned inside the article scan.
    store::LockScope inner(2);
    ASSERT_EQ(store::read_first(OTHER_KEY, r.data()), 0);
    ASSERT_EQ(store::set_lock_mode(1), 0);
    ASSERT_EQ(store::set_lock_mode(0), 0);
  }
  ASSERT_EQ(store::set_lock_mode(1), 0);
  ASSERT_EQ(store::read_next(KEY, r.data()), 0);
  EXPECT_EQ(fx::text(r, 0, 4), "BBBB");
  EXPECT_EQ(probe('B'), store::ERR_LOCKED);
  EXPECT_EQ(probe('A'), 0);
}

class Batches : public fx::StoreTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(store::open_file_set_decl(names()), 0);
    Bytes r = fx::rec(16, {{0, "AAAA"}});
    ASSERT_EQ(store::add_record(0, r.data()), 0);
  }
  static std::vector<std::string> stored() { return fx::walk(KEY, 0, 4); }
};

TEST_F(Batches, ACancelledBatchLeavesNothingBehindAndTheNextOneWorks) {
  using V = std::vector<std::string>;
  ASSERT_EQ(store::begin_batch(), 0);
  Bytes r(16);
  ASSERT_EQ(store::read_equal(KEY, fx::padded("AAAA", 4).data(), r.data()), 0);
  ASSERT_EQ(store::delete_record(0), 0);
  Bytes b = fx::rec(16, {{0, "BBBB"}});
  ASSERT_EQ(store::add_record(0, b.data()), 0);
  ASSERT_EQ(store::cancel_batch(), 0);
  EXPECT_EQ(store::rewrite_record(0, b.data()), store::ERR_NO_CURRENT) << "the undone record is not current";
  EXPECT_EQ(stored(), V{"AAAA"});

  // Undone inside another batch: that one loses its writes as well and
  // says so at its end.
  ASSERT_EQ(store::begin_batch(), 0);
  ASSERT_EQ(store::add_record(0, b.data()), 0);
  ASSERT_EQ(store::begin_batch(), 0);
  Bytes c = fx::rec(16, {{0, "CCCC"}});
  ASSERT_EQ(store::add_record(0, c.data()), 0);
  ASSERT_EQ(store::cancel_batch(), 0);
  EXPECT_EQ(store::add_record(0, c.data()), store::ERR_IO);
  EXPECT_EQ(store::end_batch(), store::ERR_IO);
  EXPECT_EQ(stored(), V{"AAAA"});

  ASSERT_EQ(store::begin_batch(), 0);
  ASSERT_EQ(store::add_record(0, b.data()), 0);
  ASSERT_EQ(store::end_batch(), 0);
  EXPECT_EQ(stored(), (V{"AAAA", "BBBB"}));
}

}  // namespace
