// The database behind the file set: opening it (only when it is ours or
// new), its settings, errors, and closing.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

namespace {

constexpr int APPLICATION_ID = 0x41554654;  // "AUFT" in the database header
constexpr int FORMAT = 1;
constexpr int BUSY_TIMEOUT_MS = 5000;

// Pages of a new database. Larger pages than SQLite's 4 KiB make fewer
// splits, cells and WAL frames per record written (an import of a million
// articles takes some 15 % less CPU); a database keeps the page size it
// was made with, so existing ones open as they are.
const char* const NEW_DATABASE_PAGES = "PRAGMA page_size=16384";

// Process kills lose nothing in WAL mode with NORMAL sync: the commit is in
// the WAL file once the write returns. flush_disk_buffers adds the fsync
// (a checkpoint) so that a power failure loses at most what came after it.
// When the WAL is copied into the database (and both synced) is left to
// the store's own checkpoints, beside the work.
const char* const SETTINGS = "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-65536; PRAGMA temp_store=MEMORY;";

enum Kind { DB_NEW, DB_OURS, DB_REFUSED };

// `failed_rc` gets the code of a query that failed, for telling an access
// failure (read-only, full) from a file that is not a database of ours.
bool query_int(const char* sql, long long& v, int& failed_rc) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(state().db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  bool got = rc == SQLITE_ROW;
  if (got) v = sqlite3_column_int64(s, 0);
  else if (rc != SQLITE_DONE) failed_rc = sqlite3_extended_errcode(state().db);
  sqlite3_finalize(s);
  return got;
}

// Whether the file is an empty database, ours, or something we must not
// touch. Reads only.
Kind classify(int& failed_rc) {
  failed_rc = SQLITE_OK;
  long long app = 0, tables = 0, format = 0;
  if (!query_int("PRAGMA application_id", app, failed_rc) ||
      !query_int("SELECT count(*) FROM sqlite_master", tables, failed_rc))
    return DB_REFUSED;
  if (app == 0 && tables == 0) return DB_NEW;
  if (app != APPLICATION_ID) return DB_REFUSED;
  if (!query_int("SELECT value FROM auftrag_store WHERE name = 'format'", format, failed_rc)) return DB_REFUSED;
  if (format < 1 || format > FORMAT) return DB_REFUSED;
  if (!query_int("SELECT count(*) FROM auftrag_files", tables, failed_rc)) return DB_REFUSED;
  return DB_OURS;
}

int refuse() {
  state().error_name = state().db_path;
  return fail(ERR_DATABASE, -1);
}

// A failure to open or read the database: a directory or file we may not
// write, or a full disk, is said as such (the data are sound); anything
// else is a database we cannot use.
int refuse_after(int rc) {
  int e = rc == SQLITE_OK ? 0 : access_error(rc);
  if (!e) return refuse();
  state().error_name = state().db_path;
  return fail(e, -1);
}

int create_store_tables() {
  std::string sql = cat({"PRAGMA application_id=", num(APPLICATION_ID),
                         "; CREATE TABLE auftrag_store(name TEXT PRIMARY KEY, value);"
                         " INSERT INTO auftrag_store VALUES ('format', ",
                         num(FORMAT),
                         ");"
                         " CREATE TABLE auftrag_files(name TEXT PRIMARY KEY, number INTEGER, layout TEXT,"
                         " serial INTEGER NOT NULL DEFAULT 0);"});
  return exec(sql.c_str());
}

// The layout the database holds for a file; false when it has none.
bool stored_layout(const FileRt& f, std::string& layout, long long& number, int& rc) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(state().db, "SELECT layout, number FROM auftrag_files WHERE name = ?1", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, f.table.c_str(), -1, SQLITE_TRANSIENT);
  rc = sqlite3_step(s);
  bool known = rc == SQLITE_ROW;
  if (known) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    layout = t ? reinterpret_cast<const char*>(t) : "";
    number = sqlite3_column_int64(s, 1);
  }
  sqlite3_finalize(s);
  return known;
}

bool up_to_date(const FileRt& f) {
  std::string layout;
  long long number = -1;
  int rc;
  return stored_layout(f, layout, number, rc) && layout == layout_text(f.decl) && number == f.decl.file_number &&
         table_complete(f);
}

// Creates the file's table when missing and adapts it when the declared
// layout differs from the one it was built with.
int prepare_file(FileRt& f) {
  std::string layout;
  long long number = -1;
  int rc;
  bool known = stored_layout(f, layout, number, rc);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail_sqlite(rc, f.decl.file_number);
  std::string wanted = layout_text(f.decl);
  if (!known) {
    if (int e = create_table(f, f.table, true)) return e;
  } else if (layout != wanted) {
    if (int e = rebuild_table(f)) return e;
  } else if (int e = restore_missing_parts(f)) {
    return e;
  }
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(state().db,
                     "INSERT INTO auftrag_files(name, number, layout) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT(name) DO UPDATE SET number = ?2, layout = ?3",
                     -1, &s, nullptr);
  sqlite3_bind_text(s, 1, f.table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 2, f.decl.file_number);
  sqlite3_bind_text(s, 3, wanted.c_str(), -1, SQLITE_TRANSIENT);
  rc = sqlite3_step(s);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? 0 : fail_sqlite(rc, f.decl.file_number);
}

void build_runtime(const FileSetDecl& decl) {
  KeyedStoreState& S = state();
  for (const DataFileDecl& d : decl.files) {
    auto f = std::make_unique<FileRt>();
    f->decl = d;
    f->table = table_name(d.name);
    f->variable = (d.file_mode & 4) != 0;
    for (size_t i = 0; i < d.keys.size(); ++i) {
      auto k = std::make_unique<KeyRt>();
      k->decl = d.keys[i];
      k->file = d.file_number;
      k->column = int(i) + 1;
      k->duplicates = d.keys[i].duplicates != 0;
      for (const KeySegment& s : d.keys[i].segments) {
        k->segment_bytes += s.length;
        if ((s.mode & 15) == 3) f->has_serial = true;
      }
      f->has_duplicates |= k->duplicates;
      f->keys.push_back(k->decl.key_number);
      if (S.keys.size() <= size_t(k->decl.key_number)) S.keys.resize(size_t(k->decl.key_number) + 1);
      S.keys[size_t(k->decl.key_number)] = std::move(k);
    }
    if (S.files.size() <= size_t(d.file_number)) S.files.resize(size_t(d.file_number) + 1);
    S.files[size_t(d.file_number)] = std::move(f);
  }
}

// SQLite counts every allocation under a process-wide mutex for its
// memory statistics, which nothing here reads: a lock per malloc of every
// write. Only possible before SQLite is first used; later it stays on.
void configure_sqlite_once() {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
}

int open_database(const FileSetDecl& decl) {
  KeyedStoreState& S = state();
  configure_sqlite_once();
  if (int e = check_volume(S.db_path)) return e;
  int rc = sqlite3_open_v2(S.db_path.c_str(), &S.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return refuse_after(S.db ? sqlite3_extended_errcode(S.db) : rc);
  sqlite3_extended_result_codes(S.db, 1);
  sqlite3_busy_timeout(S.db, BUSY_TIMEOUT_MS);
  // SQLite opens a file it may not write read-only without a word.
  if (sqlite3_db_readonly(S.db, "main") == 1) return refuse_after(SQLITE_READONLY);
  int query_rc = SQLITE_OK;
  Kind found = classify(query_rc);
  if (found == DB_REFUSED) return refuse_after(query_rc);
  // Only now that the file is known to be ours (or empty) is it written.
  // The page size holds only until the first page is written (the WAL
  // switch below writes the header).
  if (found == DB_NEW)
    if (int e = exec(NEW_DATABASE_PAGES)) return e == ERR_DATABASE ? refuse() : e;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(S.db, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
  rc = sqlite3_step(s);
  bool wal = rc == SQLITE_ROW && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal") == 0;
  if (rc != SQLITE_ROW) rc = sqlite3_extended_errcode(S.db);
  sqlite3_finalize(s);
  if (!wal) return refuse_after(rc == SQLITE_ROW ? SQLITE_OK : rc);
  if (int e = exec(SETTINGS)) return e == ERR_DATABASE ? refuse() : e;
  start_background_checkpoints();
  build_runtime(decl);
  // A store as declared needs no write: another instance in the middle of
  // a long batch does not keep this one from starting.
  bool current = classify(query_rc) == DB_OURS;
  for (const auto& f : S.files)
    if (current && f) current = up_to_date(*f);
  if (current) return 0;
  if (int e = exec("BEGIN IMMEDIATE")) return e;
  // Another instance may have created the tables while we waited.
  Kind kind = classify(query_rc);
  int e = kind == DB_REFUSED ? refuse_after(query_rc) : 0;
  if (!e && kind == DB_NEW) e = create_store_tables();
  for (const auto& f : S.files)
    if (!e && f) e = prepare_file(*f);
  if (!e) e = exec("COMMIT");
  if (e) {
    int keep = S.error, keep_file = S.error_file;
    sqlite3_exec(S.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(keep, keep_file);
  }
  return 0;
}

}  // namespace

KeyedStoreState& state() {
  static KeyedStoreState s;
  return s;
}

namespace {
uint64_t databases_opened = 0;
}  // namespace

uint64_t open_count() { return databases_opened; }

void reset_state() {
  KeyedStoreState& S = state();
  auto progress = S.progress;
  auto probe = S.file_system_probe;
  reset_cursors();
  release_all_locks();
  close_lock_file();
  S.files.clear();
  S.keys.clear();
  S.begin.reset();
  S.commit.reset();
  S.rollback.reset();
  S.savepoint.reset();
  S.release.reset();
  S.rollback_to.reset();
  S.link_read.reset();
  S.link_write.reset();
  if (S.db) {
    stop_background_checkpoints();
    sqlite3_close_v2(S.db);
  }
  S = KeyedStoreState{};
  S.progress = progress;
  S.file_system_probe = probe;
}

int ok() {
  state().error = 0;
  return 0;
}

int map_sqlite(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return 0;
    case SQLITE_CONSTRAINT:
      return ERR_DUPLICATE_KEY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERR_LOCKED;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
      return ERR_DATABASE;
    default: {  // full, read-only, permission, I/O, no memory
      int e = access_error(rc);
      return e ? e : ERR_IO;
    }
  }
}

int access_error(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return ERR_DISK_FULL;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERR_READ_ONLY;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
      // What the system said: a size limit or quota is as full as a disk.
      int os = state().db ? sqlite3_system_errno(state().db) : 0;
      if (os == ENOSPC || os == EDQUOT || os == EFBIG) return ERR_DISK_FULL;
      if (os == EACCES || os == EPERM || os == EROFS) return ERR_READ_ONLY;
      return out_of_room(state().db_path) ? ERR_DISK_FULL : 0;
    }
    default:
      return 0;
  }
}

int fail_sqlite(int rc, int file) {
  int e = map_sqlite(rc);
  if (e == ERR_DATABASE || e == ERR_READ_ONLY || e == ERR_DISK_FULL) state().error_name = state().db_path;
  return fail(e ? e : ERR_IO, file);
}

FileRt* file_rt(int file) {
  const auto& v = state().files;
  return file >= 0 && size_t(file) < v.size() ? v[size_t(file)].get() : nullptr;
}

KeyRt* key_rt(int key_no) {
  const auto& v = state().keys;
  return key_no >= 0 && size_t(key_no) < v.size() ? v[size_t(key_no)].get() : nullptr;
}

sqlite3_stmt* prepare(Stmt& slot, const std::string& sql) {
  if (!slot) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(state().db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
        SQLITE_OK) {
      sqlite3_finalize(s);
      return nullptr;
    }
    slot.reset(s);
  }
  return slot.get();
}

int exec(const char* sql) {
  int rc = sqlite3_exec(state().db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? 0 : fail_sqlite(rc, -1);
}

std::string quoted(const std::string& name) { return cat({"\"", name, "\""}); }

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

std::string num(long v) { return std::to_string(v); }

}  // namespace ks

int last_error() { return ks::state().error; }
int last_error_file() { return ks::state().error_file; }
const char* last_error_name() { return ks::state().error_name.c_str(); }
LengthConflict last_length_conflict() { return ks::state().length_conflict; }

int open_file_set_decl(const FileSetDecl& decl, const char* database_path) {
  if (ks::state().db) (void)close_file_set();  // commits what a batch still holds; the new set is what is asked
  ks::reset_state();
  if (int e = ks::check_decl(decl)) return e;
  ks::KeyedStoreState& S = ks::state();
  S.db_path = database_path ? database_path : DATABASE_NAME;
  std::string lock = S.db_path;
  if (lock.size() >= 3 && lock.compare(lock.size() - 3, 3, ".db") == 0) lock.resize(lock.size() - 3);
  S.lock_path = lock + ".lck";
  int e = ks::open_database(decl);
  if (!e) e = ks::open_lock_file();
  if (e) {
    int err = S.error, file = S.error_file;
    std::string name = S.error_name;
    LengthConflict lengths = S.length_conflict;
    ks::reset_state();
    S.error_name = name;
    S.length_conflict = lengths;
    return ks::fail(err, file);
  }
  S.sets.assign(1, ks::ScanSet{});
  ++ks::databases_opened;
  return ks::ok();
}

void set_rebuild_progress(void (*progress)(const char* file_name, long done, long total)) {
  ks::state().progress = progress;
}

bool file_set_open() { return ks::state().db != nullptr; }

int close_file_set() {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  int e = 0;
  if (S.batch_depth > 0) {
    S.batch_depth = 1;
    e = end_batch();
  }
  ks::reset_state();
  return e ? ks::fail(e, -1) : ks::ok();
}

}  // namespace store
