// Crashes and full disks: what was reported done is there, nothing is
// half written, and every key matches its record.
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>
#include <random>

#include "process.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;

constexpr int LEN = 200;
constexpr int IDS = 150;

store::FileSetDecl journal_decl() {
  // id (unique), version (duplicates), a folded name that may be blank.
  return fx::set_of({fx::file(0, "journal", LEN,
                              {fx::key(1, {{0, 6, 0}}), fx::key(2, {{6, 8, 0}}, true),
                               fx::key(3, {{14, 20, 2}}, false, true)})});
}

std::string id_text(int id) {
  char b[12];
  std::snprintf(b, sizeof b, "%06d", id);
  return b;
}

// Version v of record `id`: every byte follows from the two, so a record
// that is half old and half new is seen.
Bytes version_of(int id, int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08d", v);
  Bytes r = fx::rec(LEN, {{0, id_text(id)}, {6, b}});
  if (v % 3 != 0) {
    std::snprintf(b, sizeof b, "n%05dv%06d", id, v);
    std::memcpy(r.data() + 14, b, std::strlen(b));
  }
  for (int i = 40; i < LEN; ++i) r[size_t(i)] = uint8_t('a' + (id * 7 + v * 13 + i) % 26);
  return r;
}

int version_in(const Bytes& r) { return std::atoi(fx::text(r, 6, 8).c_str()); }

// Writes and rewrites without end, one by one and in batches, and reports
// every write once it is done (a batch when it is committed).
int writer(const fx::Pipe& out, unsigned seed) {
  if (store::open_file_set_decl(journal_decl()) != 0) return 1;
  std::map<int, int> version;
  Bytes r(LEN);
  for (int id = 0; id < IDS; ++id)
    if (store::read_equal(1, fx::padded(id_text(id), 6).data(), r.data()) == 0) version[id] = version_in(r);
  std::mt19937 rng(seed);
  auto write = [&](int id) {
    int v = version.count(id) ? version[id] + 1 : 1;
    Bytes next = version_of(id, v);
    int rc;
    if (v == 1) {
      rc = store::add_record(0, next.data());
    } else {
      rc = store::read_equal(1, fx::padded(id_text(id), 6).data(), r.data());
      if (rc == 0) rc = store::rewrite_record(0, next.data());
    }
    if (rc == 0) version[id] = v;
    return rc;
  };
  for (int op = 0; op < 100000; ++op) {
    if (rng() % 4 == 0) {
      // Five different records in one batch.
      int first = int(rng() % (IDS - 5));
      if (store::begin_batch() != 0) return 2;
      for (int i = 0; i < 5; ++i)
        if (write(first + i) != 0) return 3;
      if (store::end_batch() != 0) return 4;
      for (int i = 0; i < 5; ++i) out.put((first + i) << 16 | version[first + i]);
    } else {
      int id = int(rng() % IDS);
      if (write(id) != 0) return 5;
      out.put(id << 16 | version[id]);
    }
  }
  return 0;
}

class Durability : public fx::StoreTest {};

TEST_F(Durability, KilledAtRandomInstantsLosesNothingReportedAndNeverHalfWrites) {
  std::map<int, int> reported;
  std::mt19937 rng(4711);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    fx::Pipe pipe;
    pid_t child = fx::spawn([&] { return writer(pipe, unsigned(round) * 977u + 1u); });
    pipe.close_write();
    // Let it report some writes, then kill it in the middle of the next.
    int wanted = 1 + int(rng() % 40), seen = 0;
    int32_t w;
    while (seen < wanted && pipe.get(w)) {
      reported[w >> 16] = w & 0xffff;
      ++seen;
    }
    fx::kill_and_wait(child);
    while (pipe.get(w)) reported[w >> 16] = w & 0xffff;  // sent before it died
    ASSERT_EQ(seen, wanted) << "the writer stopped early";

    ASSERT_EQ(store::open_file_set_decl(journal_decl()), 0);
    ASSERT_EQ(store::check_file_set(), 0) << "integrity or a key does not match its record";
    Bytes r(LEN);
    for (auto& [id, v] : reported) {
      ASSERT_EQ(store::read_equal(1, fx::padded(id_text(id), 6).data(), r.data()), 0) << id;
      int stored = version_in(r);
      // One more than reported: done, but killed before it could say so.
      EXPECT_TRUE(stored == v || stored == v + 1) << id << ": " << stored << " reported " << v;
      EXPECT_EQ(r, version_of(id, stored)) << id;
      // What is on file is what the next writer goes on from: a write done
      // but not reported this round must not count twice the next.
      v = stored;
    }
    // Also those it added but could not report: whole records only.
    int rc = store::read_first(1, r.data());
    for (; rc == 0; rc = store::read_next(1, r.data()))
      EXPECT_EQ(r, version_of(std::atoi(fx::text(r, 0, 6).c_str()), version_in(r)));
    EXPECT_EQ(rc, store::ERR_NOT_FOUND);
    ASSERT_EQ(store::close_file_set(), 0);
  }
  EXPECT_GT(reported.size(), 50u);
}

TEST_F(Durability, ABatchIsDoneAtEachCommitPointAndNotBefore) {
  ASSERT_EQ(store::open_file_set_decl(journal_decl()), 0);
  ASSERT_EQ(store::close_file_set(), 0);
  fx::Pipe out;
  pid_t child = fx::spawn([&] {
    if (store::open_file_set_decl(journal_decl()) != 0) return 1;
    if (store::begin_batch() != 0) return 2;
    for (int id = 0; id < 10; ++id)
      if (store::add_record(0, version_of(id, 1).data()) != 0) return 3;
    out.put(store::flush_disk_buffers());
    for (int id = 10; id < 20; ++id)
      if (store::add_record(0, version_of(id, 1).data()) != 0) return 4;
    out.put(0);
    for (;;) pause();
  });
  int32_t rc = -1;
  ASSERT_TRUE(out.get(rc));
  EXPECT_EQ(rc, 0);
  ASSERT_TRUE(out.get(rc));
  fx::kill_and_wait(child);
  ASSERT_EQ(store::open_file_set_decl(journal_decl()), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  EXPECT_EQ(fx::walk(1, 0, 6), (std::vector<std::string>{"000000", "000001", "000002", "000003", "000004", "000005",
                                                          "000006", "000007", "000008", "000009"}));
}

off_t size_of(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_size : 0;
}

TEST_F(Durability, FullDiskReportsTheFailedWriteAndKeepsTheStoreAsBefore) {
  ASSERT_EQ(store::open_file_set_decl(journal_decl()), 0);
  for (int id = 0; id < 20; ++id) ASSERT_EQ(store::add_record(0, version_of(id, 1).data()), 0);
  ASSERT_EQ(store::close_file_set(), 0);

  fx::Pipe results;
  pid_t child = fx::spawn([&] {
    signal(SIGXFSZ, SIG_IGN);
    if (store::open_file_set_decl(journal_decl()) != 0) return 1;
    off_t limit = std::max(size_of("auftrag.db"), size_of("auftrag.db-wal")) + 40000;
    struct rlimit rl {rlim_t(limit), rlim_t(limit)};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 2;
    int id = 20, rc = 0;
    for (; id < 5000 && rc == 0; ++id) {
      rc = store::add_record(0, version_of(id, 1).data());
      results.put(rc == 0 ? id : -id);
    }
    if (rc != store::ERR_DISK_FULL) return 3;
    // The store goes on: what is there reads, and a rewrite that does not
    // fit fails the same way and leaves the record.
    Bytes r(LEN);
    if (store::read_equal(1, fx::padded(id_text(id - 1), 6).data(), r.data()) != store::ERR_NOT_FOUND) return 4;
    if (store::read_equal(1, fx::padded(id_text(3), 6).data(), r.data()) != 0) return 5;
    int rewrites = 0;
    while (rewrites < 1000 && store::rewrite_record(0, version_of(3, 2 + rewrites).data()) == 0) ++rewrites;
    if (store::last_error() != store::ERR_DISK_FULL) return 6;
    results.put(1000000 + rewrites);
    if (store::read_equal(1, fx::padded(id_text(3), 6).data(), r.data()) != 0) return 7;
    if (version_in(r) != 1 + rewrites) return 8;
    // A batch that cannot be committed is reported, not taken as done.
    if (store::begin_batch() == 0) {
      // A write that does not fit fails here or at the commit; the commit tells.
      for (int i = 0; i < 50; ++i) (void)store::add_record(0, version_of(6000 + i, 1).data());
      if (store::end_batch() != store::ERR_DISK_FULL) return 9;
    }
    return 0;
  });
  results.close_write();
  std::vector<int> done;
  int failed = 0, rewrites = -1;
  int32_t v;
  while (results.get(v)) {
    if (v >= 1000000) rewrites = v - 1000000;
    else if (v > 0) done.push_back(v);
    else failed = -v;
  }
  ASSERT_EQ(fx::wait_exit(child), 0);
  ASSERT_GT(failed, 0);
  ASSERT_GE(rewrites, 0);

  ASSERT_EQ(store::open_file_set_decl(journal_decl()), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  Bytes r(LEN);
  for (int id : done) EXPECT_EQ(store::read_equal(1, fx::padded(id_text(id), 6).data(), r.data()), 0) << id;
  EXPECT_EQ(store::read_equal(1, fx::padded(id_text(failed), 6).data(), r.data()), store::ERR_NOT_FOUND);
  ASSERT_EQ(store::read_equal(1, fx::padded(id_text(3), 6).data(), r.data()), 0);
  EXPECT_EQ(r, version_of(3, 1 + rewrites));
  EXPECT_EQ(store::read_equal(1, fx::padded(id_text(6000), 6).data(), r.data()), store::ERR_NOT_FOUND);
  EXPECT_EQ(fx::walk(1, 0, 6).size(), 20 + done.size());
}

}  // namespace
