// The keyed store against plain SQLite on the same table and indexes, on an
// article-like file: 400-byte records, five keys, keys in random order.
// Measures the bulk add, random read_equal on key 1 and a full read_next
// scan on key 2. The last line gives ours/raw throughput per operation.
//
//   keyed_store_bench [--quick] [records]
//
// Both run side by side, slice by slice, on databases of their own.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "store/file_set.h"
#include "store/keyed_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The payload ends at byte 93. Bytes 93 to 99 stay blank and make_data fills the rest up to 400
// with letters, so the record has a realistic size without touching a key field.
constexpr int RECORD = 400;
constexpr int FILE_NO = 1;
constexpr int KEY1 = 27, KEY2 = 28;

// The record: supplier 0..5, article number 5..20, description 20..70,
// matchcode 70..85, product group 85..89, price (int32) 89..93.
store::FileSetDecl article_decl() {
  // Sums the segment lengths into key_length and adds four bytes where duplicates are allowed,
  // matching the four position bytes raw_key appends. KEY1 comes to 5 + 15 = 20 bytes, KEY2 to 50
  // + 4 = 54.
  auto key = [](int no, std::vector<store::KeySegment> segs, bool dup) {
    store::KeyDecl k;
    k.key_number = no;
    k.file_name = "aartikel";
    k.duplicates = dup;
    k.empty_char = ' ';
    k.segments = std::move(segs);
    for (auto& s : k.segments) k.key_length += s.length;
    if (dup) k.key_length += 4;
    return k;
  };
  store::DataFileDecl f;
  f.file_number = FILE_NO;
  f.name = "aartikel";
  f.record_length = RECORD;
  // Each segment is offset, length and flags. Going by the matching cases in raw_key, 0 takes the
  // bytes as they are, 2 folds them to upper case and 8 is the signed price. Offsets, flags and
  // the order of the keys must stay in step with raw_key, or the two sides index different values.
  f.keys = {key(KEY1, {{0, 5, 0}, {5, 15, 0}}, false), key(KEY2, {{20, 50, 2}}, true),
            key(29, {{70, 15, 2}}, true), key(30, {{0, 5, 0}, {85, 4, 0}}, true), key(31, {{89, 4, 8}}, true)};
  store::FileSetDecl d;
  d.files = {f};
  d.data_file_count = 1;
  return d;
}

// The records stand in the order they are added; lookup_order is a separate permutation of their
// indexes, so the lookups do not follow the insertion order.
struct Data {
  std::vector<std::vector<uint8_t>> records;
  std::vector<uint32_t> lookup_order;
};

// The fixed seed gives repeated runs of one build the same data for the same n.
Data make_data(long n) {
  Data d;
  std::mt19937_64 rng(20240601);
  std::vector<uint32_t> numbers(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) numbers[size_t(i)] = uint32_t(i);
  std::shuffle(numbers.begin(), numbers.end(), rng);
  const char* words[] = {"schraube", "mutter", "duebel", "nagel", "scheibe", "winkel", "rohr", "kabel"};
  d.records.resize(size_t(n));
  for (long i = 0; i < n; ++i) {
    auto& r = d.records[size_t(i)];
    r.assign(RECORD, ' ');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%05u", unsigned(rng() % 40));
    std::memcpy(&r[0], buf, 5);
    // The shuffled number is spread by the multiplier and padded to fifteen digits: 3 becomes 3 *
    // 7919 = 23757, stored as 000000000023757.
    std::snprintf(buf, sizeof buf, "%015u", unsigned(numbers[size_t(i)]) * 7919u % 1000000007u);
    std::memcpy(&r[5], buf, 15);
    int len = std::snprintf(buf, sizeof buf, "%s %08llx %s", words[rng() % 8], (unsigned long long)(rng() & 0xffffffff),
                            words[rng() % 8]);
    // Copies only the characters written, without the terminating zero, so the rest of the field
    // keeps its blanks. The text is 18 to 26 characters long, which means the 15 bytes copied next
    // for the matchcode are always real text.
    std::memcpy(&r[20], buf, size_t(std::min(len, 50)));
    std::memcpy(&r[70], buf + 0, 15);
    std::snprintf(buf, sizeof buf, "%04u", unsigned(rng() % 300));
    std::memcpy(&r[85], buf, 4);
    // Prices run from -1000 to 198999. The negative ones matter, because they sort correctly only
    // if the key treats the sign bit properly.
    int32_t price = int32_t(rng() % 200000) - 1000;
    std::memcpy(&r[89], &price, 4);
    for (int b = 100; b < RECORD; ++b) r[size_t(b)] = uint8_t('a' + (i + b) % 26);
  }
  d.lookup_order.resize(size_t(n));
  for (long i = 0; i < n; ++i) d.lookup_order[size_t(i)] = uint32_t(i);
  std::shuffle(d.lookup_order.begin(), d.lookup_order.end(), rng);
  return d;
}


// Leaves through std::exit, so destructors of local objects do not run and the temporary directory
// stays in place.
void die(const char* what) {
  std::fprintf(stderr, "keyed_store_bench: %s\n", what);
  std::exit(1);
}

// --- raw SQLite ---------------------------------------------------------

void check(int rc, sqlite3* db) {
  // sqlite3_step reports success as SQLITE_ROW or SQLITE_DONE rather than SQLITE_OK, so all three
  // pass.
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) die(sqlite3_errmsg(db));
}

// The same key values the store builds: segments joined, folded where the
// segment says so, big-endian position behind duplicates, the price
// big-endian with its sign flipped.
int raw_key(int which, const uint8_t* r, uint32_t pos, uint8_t* out) {
  // `which` counts from 0 for column k1 to 4 for k5. The return value is the key length: 20, 54,
  // 19, 13 or 8 bytes, so `out` needs room for at least 54. Case 0 returns early because the
  // unique key carries no position.
  int n = 0;
  auto put = [&](int at, int len, bool fold) {
    for (int i = 0; i < len; ++i) out[n++] = fold ? platform::to_upper_437(r[at + i]) : r[at + i];
  };
  switch (which) {
    case 0: put(0, 20, false); return n;
    case 1: put(20, 50, true); break;
    case 2: put(70, 15, true); break;
    case 3: put(0, 5, false); put(85, 4, false); break;
    default:
      // Reads the little-endian price from its last byte to its first, then flips the sign bit so
      // that a plain byte comparison gives numeric order: -1 becomes 7F FF FF FF, 0 becomes 80 00
      // 00 00 and 1 becomes 80 00 00 01.
      for (int i = 0; i < 4; ++i) out[n++] = r[89 + 3 - i];
      out[0] ^= 0x80;
      break;
  }
  // The position makes equal key values distinct and, with its high byte first, sorts them in the
  // order they were added.
  out[n++] = uint8_t(pos >> 24);
  out[n++] = uint8_t(pos >> 16);
  out[n++] = uint8_t(pos >> 8);
  out[n++] = uint8_t(pos);
  return n;
}

// Owns one connection and three prepared statements that are reused for every record. The key
// buffers are members because they are bound as SQLITE_STATIC: SQLite keeps the pointer, so the
// bytes must stay unchanged until the statement has stepped.
struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt *ins = nullptr, *sel = nullptr, *scan = nullptr;
  uint8_t keys[5][80];
  std::vector<uint8_t> buf = std::vector<uint8_t>(1024);

  explicit Raw(const std::string& path) {
    check(sqlite3_open(path.c_str(), &db), db);
    // The negative cache size is in KiB, so this allows 64 MiB of pages. The indexes exist before
    // the first insert, so each insert pays for the table and all five of them.
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-65536;"
                       " PRAGMA temp_store=MEMORY;"
                       "CREATE TABLE aartikel(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k1 BLOB, k2 BLOB, k3 BLOB,"
                       " k4 BLOB, k5 BLOB);"
                       "CREATE UNIQUE INDEX aartikel_k1 ON aartikel(k1); CREATE INDEX aartikel_k2 ON aartikel(k2);"
                       "CREATE INDEX aartikel_k3 ON aartikel(k3); CREATE INDEX aartikel_k4 ON aartikel(k4);"
                       "CREATE INDEX aartikel_k5 ON aartikel(k5);",
                       nullptr, nullptr, nullptr),
          db);
    check(sqlite3_prepare_v2(db, "INSERT INTO aartikel VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &ins, nullptr), db);
    check(sqlite3_prepare_v2(db, "SELECT pos, rec FROM aartikel WHERE k1 = ?1", -1, &sel, nullptr), db);
    // The index on k2 can deliver this order directly, without a sort, but rec is not in the index
    // and has to be fetched from the table for each row.
    check(sqlite3_prepare_v2(db, "SELECT pos, rec, k2 FROM aartikel WHERE k2 > ?1 ORDER BY k2", -1, &scan, nullptr),
          db);
  }
  ~Raw() {
    // Statements go before the connection, since sqlite3_close refuses to close while any are
    // still open.
    sqlite3_finalize(ins);
    sqlite3_finalize(sel);
    sqlite3_finalize(scan);
    sqlite3_close(db);
  }
  void add(const uint8_t* rec, uint32_t pos) {
    sqlite3_bind_int64(ins, 1, pos);
    sqlite3_bind_blob(ins, 2, rec, RECORD, SQLITE_STATIC);
    // raw_key fills keys[k] while the arguments are evaluated, before the bind call sees the
    // pointer. Parameters 1 and 2 are the position and the record, hence k + 3.
    for (int k = 0; k < 5; ++k) sqlite3_bind_blob(ins, k + 3, keys[k], raw_key(k, rec, pos, keys[k]), SQLITE_STATIC);
    check(sqlite3_step(ins), db);
    sqlite3_reset(ins);
  }
  void lookup(const uint8_t* rec) {
    int len = raw_key(0, rec, 0, keys[0]);
    sqlite3_bind_blob(sel, 1, keys[0], len, SQLITE_STATIC);
    if (sqlite3_step(sel) != SQLITE_ROW) die("raw lookup failed");
    // The column pointer is valid only until the statement is stepped again or reset, so the copy
    // comes before the reset.
    std::memcpy(buf.data(), sqlite3_column_blob(sel, 1), size_t(sqlite3_column_bytes(sel, 1)));
    sqlite3_reset(sel);
  }
  // The scan statement is not reset between calls and so keeps its place from slice to slice. An
  // error also returns false; measure notices it because the row count then falls short.
  bool step() {
    if (sqlite3_step(scan) != SQLITE_ROW) return false;
    std::memcpy(buf.data(), sqlite3_column_blob(scan, 1), size_t(sqlite3_column_bytes(scan, 1)));
    return true;
  }
};

// Both run side by side in slices, so that the load of the machine falls
// on both alike.
constexpr long SLICE = 5000;

// Adds up the time of many separate blocks, which lets two timers alternate over the same stretch
// of work.
struct Timer {
  double total = 0;
  template <typename F>
  void run(F f) {
    auto t = Clock::now();
    f();
    total += std::chrono::duration<double>(Clock::now() - t).count();
  }
};

struct Rates {
  double add = 0, read_equal = 0, scan = 0;
};

// Runs add, lookup and scan in that order; the last two read what the first stored. Each rate is n
// divided by the summed time of that side.
void measure(const Data& d, const fs::path& dir, Rates& ours_rates, Rates& raw_rates) {
  const long n = long(d.records.size());
  if (store::open_file_set_decl(article_decl(), (dir / "auftrag.db").c_str()) != 0) die("open failed");
  Raw raw((dir / "raw.db").string());
  std::vector<uint8_t> buf(1024), key(80);
  Timer ours, plain;

  // Opening and committing the transaction are timed too, so each side bears the full cost of its
  // bulk add.
  ours.run([] {
    if (store::begin_batch() != 0) die("begin_batch failed");
  });
  plain.run([&] { check(sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr), raw.db); });
  for (long at = 0; at < n; at += SLICE) {
    long end = std::min(n, at + SLICE);
    ours.run([&] {
      for (long i = at; i < end; ++i)
        if (store::add_record(FILE_NO, d.records[size_t(i)].data()) != 0) die("add failed");
    });
    plain.run([&] {
      for (long i = at; i < end; ++i) raw.add(d.records[size_t(i)].data(), uint32_t(i + 1));
    });
  }
  ours.run([] {
    if (store::end_batch() != 0) die("commit failed");
  });
  plain.run([&] { check(sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr), raw.db); });
  ours_rates.add = double(n) / ours.total;
  raw_rates.add = double(n) / plain.total;

  ours = plain = Timer{};
  for (long at = 0; at < n; at += SLICE) {
    long end = std::min(n, at + SLICE);
    ours.run([&] {
      // Building the key is inside the timed block because raw.lookup builds its key there as
      // well.
      for (long i = at; i < end; ++i) {
        const uint8_t* rec = d.records[d.lookup_order[size_t(i)]].data();
        (void)store::build_key(KEY1, rec, key.data());
        if (store::read_equal(KEY1, key.data(), buf.data()) != 0) die("read_equal failed");
      }
    });
    plain.run([&] {
      for (long i = at; i < end; ++i) raw.lookup(d.records[d.lookup_order[size_t(i)]].data());
    });
  }
  ours_rates.read_equal = double(n) / ours.total;
  raw_rates.read_equal = double(n) / plain.total;

  ours = plain = Timer{};
  long seen_ours = 0, seen_raw = 0;
  int rc = 0;
  ours.run([&] {
    rc = store::read_first(KEY2, buf.data());
    if (rc == 0) ++seen_ours;
  });
  // A blob of length 0 sorts before every stored k2, so the scan starts at the first row.
  plain.run([&] { sqlite3_bind_blob(raw.scan, 1, "", 0, SQLITE_STATIC); });
  bool more = true;
  // Goes on until both sides have hit their end; the one that finishes first just runs empty
  // slices. With n = 5000, ours has one record from read_first and meets the end on the last call
  // of the first slice, while raw meets it on the first step of the second.
  while (rc == 0 || more) {
    ours.run([&] {
      for (long i = 0; i < SLICE && rc == 0; ++i)
        if ((rc = store::read_next(KEY2, buf.data())) == 0) ++seen_ours;
    });
    plain.run([&] {
      for (long i = 0; i < SLICE && more; ++i)
        if ((more = raw.step())) ++seen_raw;
    });
  }
  // Any non-zero code ends our loop, so this count is what tells a complete scan from one broken
  // off by an error.
  if (seen_ours != n || seen_raw != n) die("scan incomplete");
  ours_rates.scan = double(n) / ours.total;
  raw_rates.scan = double(n) / plain.total;
  if (store::close_file_set() != 0) die("close failed");
}

}  // namespace

int main(int argc, char** argv) {
  long n = 1000000;
  for (int i = 1; i < argc; ++i) {
    // Anything other than --quick is taken as a record count; text that is not a number gives 0
    // and is raised to 1.
    if (std::strcmp(argv[i], "--quick") == 0) n = 200000;
    else n = std::max(1L, std::atol(argv[i]));
  }
  std::string tmpl = (fs::temp_directory_path() / "keyed-store-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) die("no temporary directory");
  fs::path dir = tmpl;

  std::printf("%ld records of %d bytes, five keys\n", n, RECORD);
  Data d = make_data(n);
  Rates ours, raw;
  measure(d, dir, ours, raw);
  // With an error code remove_all does not throw, so the results are still printed if the cleanup
  // fails.
  std::error_code ec;
  fs::remove_all(dir, ec);

  std::printf("%-12s %14s %14s\n", "", "ours/s", "raw SQLite/s");
  std::printf("%-12s %14.0f %14.0f\n", "add", ours.add, raw.add);
  std::printf("%-12s %14.0f %14.0f\n", "read_equal", ours.read_equal, raw.read_equal);
  std::printf("%-12s %14.0f %14.0f\n", "scan", ours.scan, raw.scan);
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  // ru_maxrss is in KiB on Linux. The peak covers the whole process, including the generated
  // records, which take about 400 MB for a million.
  std::printf("peak memory %.1f MB\n", double(ru.ru_maxrss) / 1024.0);
  // A ratio above 1 means the keyed store was faster than raw SQLite.
  std::printf("ratio add=%.2f read_equal=%.2f scan=%.2f\n", ours.add / raw.add, ours.read_equal / raw.read_equal,
              ours.scan / raw.scan);
  return 0;
}
