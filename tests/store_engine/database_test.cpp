// The database file: refused and left untouched when it is not ours or is
// damaged; adapted without losing a record when the declaration changes.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <tuple>

#include "platform/cp437.h"
#include "store/file_table.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;
namespace fs = std::filesystem;

// Puts auftrag.db through cycles of writing, closing and opening again, and checks return codes,
// the last-error calls and often the bytes of the file itself. Most tests start from make_store,
// which leaves a closed store under small_decl; they then damage that file or open it with another
// declaration. The store is closed whenever a test reads or changes the file directly. Rebuilding
// is watched through one shared list of progress calls, which a test clears before the open it
// wants to observe.
store::FileSetDecl small_decl() {
  return fx::set_of({fx::file(0, "kunden", 50, {fx::key(1, {{0, 5, 0}}), fx::key(2, {{5, 10, 0}}, true)})});
}

std::string bytes_of(const char* path) { return testenv::file_bytes(path); }

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the next statement runs and the store can open the file at once.
void put_bytes(const char* path, const std::string& b) { std::ofstream(path, std::ios::binary) << b; }

// A database of ours with `n` customers, closed.
void make_store(int n) {
  // The ASSERT_ macros need a function returning void, and a failure here leaves only this helper,
  // not the test that called it.
  ASSERT_EQ(store::open_file_set_decl(small_decl()), 0);
  ASSERT_EQ(store::begin_batch(), 0);
  for (int i = 0; i < n; ++i) {
    char no[16];
    std::snprintf(no, sizeof no, "%05d", i);
    // Later checks count on this layout: number at 0, name at 5, thirty equal letters at 20..49.
    // Record 7 is "00007", "Meyer" and thirty times 'h'; even numbers are "Schulz", so names
    // repeat and key 2 must allow duplicates.
    Bytes r = fx::rec(50, {{0, no}, {5, i % 2 ? "Meyer" : "Schulz"}, {20, std::string(30, char('a' + i % 26))}});
    ASSERT_EQ(store::add_record(0, r.data()), 0);
  }
  ASSERT_EQ(store::end_batch(), 0);
  ASSERT_EQ(store::close_file_set(), 0);
}

class Database : public fx::StoreTest {};

struct Progress {
  std::vector<std::tuple<std::string, long, long>> calls;
};
// The callback gets no context argument, so its calls are gathered in one static object that lives
// across tests.
Progress& progress() {
  static Progress p;
  return p;
}
// The name is copied into a std::string, so the entry stays valid whatever becomes of the pointer
// after the call.
void note_progress(const char* file, long done, long total) { progress().calls.emplace_back(file, done, total); }


TEST_F(Database, FilesNotOursOrDamagedAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  std::vector<Case> cases = {
      {"random bytes",
       [] {
         std::string junk(8192, 0);
         // A fixed seed gives the same bytes in each run, so a failure can be repeated.
         std::mt19937 rng(3);
         for (char& c : junk) c = char(rng());
         put_bytes("auftrag.db", junk);
       }},
      {"text", [] { put_bytes("auftrag.db", "Kundenliste\r\nMeyer;Schulz\r\n"); }},
      {"another program's database",
       [] {
         sqlite3* db;
         sqlite3_open("auftrag.db", &db);
         // The table has the same name as the one in small_decl, so a matching table name alone
         // must not make a database ours.
         sqlite3_exec(db, "CREATE TABLE kunden(nr TEXT, name TEXT); INSERT INTO kunden VALUES ('1', 'x');", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"ours, header overwritten",
       [] {
         make_store(200);
         std::string b = bytes_of("auftrag.db");
         // An SQLite file begins with a 16-byte format string. Only that is overwritten; all the
         // records behind it are still whole.
         std::memset(b.data(), 'X', 16);
         put_bytes("auftrag.db", b);
       }},
      {"ours, cut short",
       [] {
         make_store(2000);
         std::string b = bytes_of("auftrag.db");
         // The header survives here, but the second half of the pages it counts is gone.
         b.resize(b.size() / 2);
         put_bytes("auftrag.db", b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case's file must go first: make_store would be refused on it. Removing a file that
    // does not exist is no error.
    fs::remove("auftrag.db");
    c.make();
    std::string before = bytes_of("auftrag.db");
    EXPECT_EQ(store::open_file_set_decl(small_decl()), store::ERR_DATABASE);
    EXPECT_EQ(store::last_error(), store::ERR_DATABASE);
    EXPECT_STREQ(store::last_error_name(), "auftrag.db");
    EXPECT_FALSE(store::file_set_open());
    EXPECT_EQ(bytes_of("auftrag.db"), before);
    // SQLite keeps changed pages in the -wal file, where the comparison of the main file would
    // miss them. An empty one is accepted; the exists test comes first because file_size throws on
    // a missing file.
    EXPECT_FALSE(fs::exists("auftrag.db-wal") && fs::file_size("auftrag.db-wal") > 0);
  }
}

// Two outcomes are right: the open refuses the file, or it succeeds and the damage shows later as
// an error code.
TEST_F(Database, DamageInsideIsReportedNeverCrashes) {
  make_store(3000);
  // Garbage over pages in the middle: the header still looks right.
  std::string b = bytes_of("auftrag.db");
  std::mt19937 rng(11);
  // Overwrites up to 40000 bytes from one third of the file on; the second condition keeps a
  // smaller file from being overrun.
  for (size_t i = b.size() / 3; i < b.size() / 3 + 40000 && i < b.size(); ++i) b[i] = char(rng());
  put_bytes("auftrag.db", b);
  int rc = store::open_file_set_decl(small_decl());
  if (rc == 0) {
    Bytes r(64);
    int n = 0;
    // Only 3000 records exist, so the bound of 10000 ends a walk that damaged pages send in
    // circles. In that case rc is still 0 and the check below fails.
    for (rc = store::read_first(1, r.data()); rc == 0 && n < 10000; rc = store::read_next(1, r.data())) ++n;
    EXPECT_TRUE(rc == store::ERR_NOT_FOUND || rc == store::ERR_DATABASE) << rc;
    // The walk may reach its end without meeting a bad page, but the full check has to find it.
    EXPECT_EQ(store::check_file_set(), store::ERR_DATABASE);
    EXPECT_STREQ(store::last_error_name(), "auftrag.db");
  } else {
    EXPECT_EQ(rc, store::ERR_DATABASE);
  }
}

TEST_F(Database, FirstOpenCreatesAnEmptyStoreAndAnEmptyFileCountsAsNew) {
  put_bytes("auftrag.db", "");
  ASSERT_EQ(store::open_file_set_decl(small_decl()), 0);
  Bytes r(64);
  EXPECT_EQ(store::read_first(1, r.data()), store::ERR_NOT_FOUND);
  EXPECT_EQ(store::check_file_set(), 0);
  ASSERT_EQ(store::close_file_set(), 0);
  EXPECT_TRUE(fs::exists("auftrag.lck"));
  EXPECT_EQ(store::close_file_set(), store::ERR_NOT_OPEN);
}

TEST(DeliveredFileSet, OpensFromItsParameterFileAndIsCreatedEmptyAtFirstStart) {
  testenv::CompanyDir dir;
  ASSERT_TRUE(fs::exists("AUFTRAG.CTP"));
  ASSERT_FALSE(fs::exists("auftrag.db"));
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0) << store::last_error() << " in " << store::last_error_file();
  Bytes r(2048);
  for (int slot = 0; slot < store::FILE_COUNT; ++slot) {
    EXPECT_GT(store::record_length(slot), 0) << slot;
    for (int key_slot = 1; key_slot <= 5; ++key_slot) {
      int key_no = store::key_number(slot, key_slot);
      // A key number of 0 marks a slot without a key; a file need not use all five.
      if (key_no == 0) continue;
      EXPECT_EQ(store::key_file(key_no), slot) << key_no;
      EXPECT_EQ(store::read_first(key_no, r.data()), store::ERR_NOT_FOUND) << key_no;
    }
  }
  EXPECT_EQ(store::read_at(store::F_APARAMS, 1024, r.data()), store::ERR_NOT_FOUND);
  ASSERT_EQ(store::close_file_set(), 0);
  EXPECT_TRUE(fs::exists("auftrag.db"));
  // The second start finds everything as declared.
  progress().calls.clear();
  store::set_rebuild_progress(note_progress);
  EXPECT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  // No progress call means that nothing was rebuilt.
  EXPECT_TRUE(progress().calls.empty());
  store::set_rebuild_progress(nullptr);
  (void)store::close_file_set();
  EXPECT_EQ(store::open_file_set("FEHLT.CTP"), 102);
  EXPECT_FALSE(store::file_set_open());
  // A set of another version without azahlung opens no database at all.
  std::string ctp = bytes_of("AUFTRAG.CTP");
  // Makes sure of the first line before it is replaced: it is 11 characters with its line feed,
  // just what substr(11) skips, so the rest of the file stays as delivered.
  ASSERT_EQ(ctp.rfind("10 41 8 24\n", 0), 0u);
  put_bytes("AUFTRAG.CTP", "10 41 8 23\n" + ctp.substr(11));
  EXPECT_EQ(store::open_file_set("AUFTRAG.CTP"), store::ERR_FILE_SET_INCOMPLETE);
  EXPECT_EQ(store::last_error_file(), store::F_AZAHLUNG);
  EXPECT_FALSE(store::file_set_open());
}

class Upgrade : public fx::StoreTest {
 protected:
  // Runs even when an ASSERT_ leaves the test early, so the callback is never carried into the
  // next test.
  void TearDown() override {
    store::set_rebuild_progress(nullptr);
    fx::StoreTest::TearDown();
  }
};

// Takes one store through four declarations: 50 bytes, 80 bytes, 50 again and then 30. Growing
// must keep every record; shrinking is allowed only when the bytes cut off hold nothing but blanks
// or zeros.
TEST_F(Upgrade, LongerRecordsAndAChangedKeyKeepEveryRecord) {
  make_store(2500);
  // Records grow to 80 bytes; key 2 now folds; a new key on bytes 60..64.
  auto v2 = fx::set_of({fx::file(0, "kunden", 80,
                                 {fx::key(1, {{0, 5, 0}}), fx::key(2, {{5, 10, 2}}, true),
                                  fx::key(3, {{60, 4, 0}}, true, true, 0)})});
  progress().calls.clear();
  store::set_rebuild_progress(note_progress);
  ASSERT_EQ(store::open_file_set_decl(v2), 0);
  ASSERT_FALSE(progress().calls.empty());
  EXPECT_EQ(progress().calls.back(), std::make_tuple(std::string("kunden"), 2500L, 2500L));
  EXPECT_EQ(store::check_file_set(), 0);
  EXPECT_EQ(store::record_length(0), 80);

  // Filled with 0xAA so that the zeros expected at 50..79 must come from the store and not from a
  // fresh buffer.
  Bytes r(80, 0xAA);
  ASSERT_EQ(store::read_equal(1, fx::padded("01234", 5).data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 5, 10), "Schulz    ");
  EXPECT_EQ(fx::text(r, 20, 30), std::string(30, char('a' + 1234 % 26)));
  EXPECT_EQ(Bytes(r.begin() + 50, r.end()), Bytes(30, 0));  // new bytes come as zeros
  Bytes search = fx::rec(80, {{5, "MEYER"}});
  // Capitals find "Meyer" only because key 2 was built anew with folding. Of the 1250 equal names
  // the first comes back, which is record 1.
  ASSERT_EQ(store::read_equal(2, fx::key_of(2, search).data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 0, 5), "00001");
  EXPECT_EQ(fx::walk(2, 0, 5).size(), 2500u);
  EXPECT_EQ(fx::walk(3, 0, 5).size(), 0u);  // all zero: not entered

  // Opening the same declaration again changes nothing.
  ASSERT_EQ(store::close_file_set(), 0);
  progress().calls.clear();
  ASSERT_EQ(store::open_file_set_decl(v2), 0);
  EXPECT_TRUE(progress().calls.empty());
  ASSERT_EQ(store::read_equal(1, fx::padded("00001", 5).data(), r.data()), 0);
  // Does two jobs: the record now enters key 3, which was empty, and it has bytes past 50 that the
  // shorter declaration would lose.
  std::memcpy(r.data() + 60, "GRP1", 4);
  // rewrite_record takes no position; it replaces the current record, here the one just read.
  ASSERT_EQ(store::rewrite_record(0, r.data()), 0);
  EXPECT_EQ(fx::walk(3, 0, 5), std::vector<std::string>{"00001"});
  ASSERT_EQ(store::close_file_set(), 0);

  // Shorter again: bytes 50..79 are padding everywhere but in 00001.
  const auto v3 = fx::set_of({fx::file(0, "kunden", 50, {fx::key(1, {{0, 5, 0}})})});
  std::string before = bytes_of("auftrag.db");
  // One record of 2500 is enough to refuse the whole change.
  EXPECT_EQ(store::open_file_set_decl(v3), store::ERR_RECORDS_CUT);
  EXPECT_EQ(store::last_error_file(), 0);
  EXPECT_STREQ(store::last_error_name(), "kunden");
  EXPECT_EQ(store::last_length_conflict().stored, 80);
  EXPECT_EQ(store::last_length_conflict().declared, 50);
  EXPECT_FALSE(store::file_set_open());
  EXPECT_EQ(bytes_of("auftrag.db"), before);
  // Once that record holds only blanks there, the blanks and zeros go.
  ASSERT_EQ(store::open_file_set_decl(v2), 0);
  ASSERT_EQ(store::read_equal(1, fx::padded("00001", 5).data(), r.data()), 0);
  std::memset(r.data() + 60, ' ', 4);
  ASSERT_EQ(store::rewrite_record(0, r.data()), 0);
  ASSERT_EQ(store::close_file_set(), 0);
  ASSERT_EQ(store::open_file_set_decl(v3), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  EXPECT_EQ(store::record_length(0), 50);
  EXPECT_EQ(fx::walk(1, 0, 5).size(), 2500u);
  ASSERT_EQ(store::read_equal(1, fx::padded("00007", 5).data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 20, 30), std::string(30, char('a' + 7)));
  ASSERT_EQ(store::close_file_set(), 0);
  // Cutting into the names of every record is refused, whatever the size.
  const auto v4 = fx::set_of({fx::file(0, "kunden", 30, {fx::key(1, {{0, 5, 0}})})});
  // Bytes 30..49 would go, and they hold letters in each record.
  EXPECT_EQ(store::open_file_set_decl(v4), store::ERR_RECORDS_CUT);
  EXPECT_EQ(store::last_length_conflict().stored, 50);
  EXPECT_EQ(store::last_length_conflict().declared, 30);
  ASSERT_EQ(store::open_file_set_decl(v3), 0);
  ASSERT_EQ(store::read_equal(1, fx::padded("00007", 5).data(), r.data()), 0);
  EXPECT_EQ(fx::text(r, 20, 30), std::string(30, char('a' + 7)));
}

TEST_F(Upgrade, ATableOrIndexLostFromTheDatabaseIsMadeAgain) {
  const char* damage[] = {"DROP TABLE kunden", "DROP INDEX kunden_k2"};
  for (const char* sql : damage) {
    SCOPED_TRACE(sql);
    fs::remove("auftrag.db");
    make_store(20);
    sqlite3* db;
    ASSERT_EQ(sqlite3_open("auftrag.db", &db), SQLITE_OK);
    // Done through SQLite directly, behind the store's back. Dropping the table takes its indexes
    // and its records along; dropping the index loses no record.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(store::open_file_set_decl(small_decl()), 0);
    EXPECT_EQ(store::check_file_set(), 0);
    Bytes r = fx::rec(50, {{0, "99999"}, {5, "Neu"}});
    EXPECT_EQ(store::add_record(0, r.data()), 0) << store::last_error();
    // Expected in key 2 after the add: 0 + 1 without the old table, 20 + 1 when only the index had
    // to be built again.
    size_t kept = std::string(sql).find("TABLE") != std::string::npos ? 0 : 20;
    EXPECT_EQ(fx::walk(2, 0, 5).size(), kept + 1);
    ASSERT_EQ(store::close_file_set(), 0);
  }
}

long page_size_of(const char* path) {
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
  long size = 0;
  if (sqlite3_open(path, &db) == SQLITE_OK && sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    size = long(sqlite3_column_int64(s, 0));
  // Reached on failure too: finalizing a null statement does nothing, and sqlite3_open usually
  // hands out a handle to be closed even when it fails. The size then stays 0.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return size;
}

TEST_F(Upgrade, AStoreOfSmallPagesWorksOnAsItIsAndANewOneTakesLargePages) {
  make_store(5);
  EXPECT_EQ(page_size_of("auftrag.db"), 16384);
  // A store made before: SQLite's 4 KiB pages, written in WAL mode.
  fs::remove("auftrag.db");
  sqlite3* db;
  ASSERT_EQ(sqlite3_open("auftrag.db", &db), SQLITE_OK);
  // The order matters: switching to WAL writes the database, and from then on its page size is
  // fixed.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA page_size=4096; PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // The file has a page size but no tables yet; the store creates its own in it and keeps the
  // 4096.
  make_store(300);
  ASSERT_EQ(store::open_file_set_decl(small_decl()), 0);
  EXPECT_EQ(fx::walk(1, 0, 5).size(), 300u);
  Bytes r = fx::rec(50, {{0, "99999"}, {5, "Neu"}});
  EXPECT_EQ(store::add_record(0, r.data()), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  ASSERT_EQ(store::close_file_set(), 0);
  EXPECT_EQ(page_size_of("auftrag.db"), 4096);
}

TEST_F(Upgrade, AKeyTheRecordsCannotFulfilFailsAndChangesNothing) {
  make_store(100);
  // The name made unique: 50 Meyers cannot all have it.
  auto unique_name = fx::set_of({fx::file(0, "kunden", 50, {fx::key(1, {{0, 5, 0}}), fx::key(2, {{5, 10, 0}})})});
  std::string before = bytes_of("auftrag.db");
  EXPECT_EQ(store::open_file_set_decl(unique_name), store::ERR_DUPLICATE_KEY);
  // For a key error this is the number of the key, not the slot of the file as with
  // ERR_RECORDS_CUT.
  EXPECT_EQ(store::last_error_file(), 2);
  EXPECT_FALSE(store::file_set_open());
  EXPECT_EQ(bytes_of("auftrag.db"), before);
  ASSERT_EQ(store::open_file_set_decl(small_decl()), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  EXPECT_EQ(fx::walk(1, 0, 5).size(), 100u);
  EXPECT_EQ(fx::walk(2, 0, 5).size(), 100u);
}

}  // namespace
