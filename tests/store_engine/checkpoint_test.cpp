// The log copied into the database beside the work: it stays short under a
// long run of batches, a flush leaves everything committed in the
// database file itself, and a child forked meanwhile can use the store.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "process.h"
#include "store/keyed_store_internal.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;

constexpr int LEN = 1000;
constexpr int PER_BATCH = 50;
constexpr int START = 8, LIMIT = 40;  // pages

store::FileSetDecl decl() { return fx::set_of({fx::file(0, "posten", LEN, {fx::key(1, {{0, 8, 0}})})}); }

std::string number(int i) {
  char b[12];
  std::snprintf(b, sizeof b, "%08d", i);
  return b;
}

Bytes record(int i) {
  Bytes r = fx::rec(LEN, {{0, number(i)}});
  for (int at = 8; at < LEN; ++at) r[size_t(at)] = uint8_t('a' + (i + at) % 26);
  return r;
}

long size_of(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 ? long(st.st_size) : 0;
}

class Checkpoints : public fx::StoreTest {
 protected:
  void SetUp() override {
    store::ks::set_checkpoint_pages(START, LIMIT);
    ASSERT_EQ(store::open_file_set_decl(decl()), 0);
  }
  void TearDown() override {
    fx::StoreTest::TearDown();
    store::ks::set_checkpoint_pages(4000, 16000);
  }

  // Records from..to-1 in batches; false at the first failure.
  static bool write_batches(int from, int to) {
    for (int i = from; i < to; i += PER_BATCH) {
      if (store::begin_batch() != 0) return false;
      for (int j = i; j < std::min(to, i + PER_BATCH); ++j)
        if (store::add_record(0, record(j).data()) != 0) return false;
      if (store::end_batch() != 0) return false;
    }
    return true;
  }

  static int records_found(int from, int to) {
    int found = 0;
    Bytes r(LEN);
    for (int i = from; i < to; ++i)
      if (store::read_equal(1, fx::padded(number(i), 8).data(), r.data()) == 0 && r == record(i)) ++found;
    return found;
  }
};

TEST_F(Checkpoints, TheLogStaysShortWhileTheCopiesRunBesideTheWriter) {
  const uint64_t copies_before = store::ks::background_checkpoints();
  long longest_log = 0;
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(write_batches(round * 250, round * 250 + 250));
    longest_log = std::max(longest_log, size_of("auftrag.db-wal"));
  }
  EXPECT_GT(store::ks::background_checkpoints(), copies_before);
  // Without copies the log would hold every page of the 10000 records;
  // with them it never runs far past the limit (a commit's pages more).
  const long frame = 16384 + 24;
  EXPECT_LE(longest_log, 32 + (LIMIT + 30) * frame);
  EXPECT_EQ(records_found(0, 10000), 10000);
  ASSERT_EQ(store::close_file_set(), 0);
  ASSERT_EQ(store::open_file_set_decl(decl()), 0);
  EXPECT_EQ(records_found(0, 10000), 10000);
}

TEST_F(Checkpoints, AfterAFlushTheDatabaseFileAloneHoldsEveryCommit) {
  namespace fs = std::filesystem;
  for (int round = 1; round <= 6; ++round) {
    ASSERT_TRUE(write_batches(0 + (round - 1) * 600, round * 600));
    ASSERT_EQ(store::flush_disk_buffers(), 0);
    // What a power failure leaves: the database without its log.
    fs::create_directory("kopie");
    fs::copy_file("auftrag.db", "kopie/auftrag.db", fs::copy_options::overwrite_existing);
    fs::remove("kopie/auftrag.db-wal");
    fs::remove("kopie/auftrag.db-shm");
    ASSERT_EQ(store::close_file_set(), 0);
    ASSERT_EQ(store::open_file_set_decl(decl(), "kopie/auftrag.db"), 0);
    EXPECT_EQ(records_found(0, round * 600), round * 600) << "round " << round;
    ASSERT_EQ(store::close_file_set(), 0);
    ASSERT_EQ(store::open_file_set_decl(decl()), 0);
  }
}

TEST_F(Checkpoints, AChildForkedWhileTheCopierRunsUsesTheStore) {
  ASSERT_TRUE(write_batches(0, 3000));
  ASSERT_GT(store::ks::background_checkpoints(), 0u);
  for (int child = 0; child < 3; ++child) {
    const int from = 100000 + child * 2000;
    pid_t pid = fx::spawn([&] {
      if (store::open_file_set_decl(decl()) != 0) return 1;
      if (!write_batches(from, from + 2000)) return 2;
      return store::close_file_set() == 0 ? 0 : 3;
    });
    // The parent goes on writing meanwhile.
    ASSERT_TRUE(write_batches(3000 + child * 1000, 4000 + child * 1000));
    ASSERT_EQ(fx::wait_exit(pid), 0) << "child " << child;
    EXPECT_EQ(records_found(from, from + 2000), 2000) << "child " << child;
  }
  EXPECT_EQ(records_found(0, 6000), 6000);
}

TEST_F(Checkpoints, AProgramEndingWithoutClosingTheStoreEnds) {
  ASSERT_EQ(store::close_file_set(), 0);
  pid_t pid = fx::spawn([&] {
    if (store::open_file_set_decl(decl()) != 0) return 1;
    if (!write_batches(0, 2000) || store::ks::background_checkpoints() == 0) return 2;
    std::exit(0);  // static objects are destroyed with the copier still waiting
  });
  ASSERT_EQ(fx::wait_exit(pid), 0);
  ASSERT_EQ(store::open_file_set_decl(decl()), 0);
  EXPECT_EQ(records_found(0, 2000), 2000);
}

// The blocked signals of the store's copying thread, from the system's
// view of this process; empty when there is no such thread.
std::string blocked_signals_of_copier() {
  namespace fs = std::filesystem;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || name != "auftrag-copy") continue;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigBlk:", 0) == 0) return line.substr(7);
  }
  return "";
}

TEST_F(Checkpoints, SignalsReachTheMainThreadNotTheCopier) {
  // A request to end or a changed window size has to interrupt the main
  // thread's terminal read, so the copier takes none of them.
  ASSERT_TRUE(write_batches(0, 1000));
  std::string hex = blocked_signals_of_copier();
  ASSERT_FALSE(hex.empty()) << "no copying thread";
  unsigned long long mask = std::stoull(hex, nullptr, 16);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGWINCH}) EXPECT_TRUE(mask & (1ull << (sig - 1))) << "signal " << sig;
}

}  // namespace
