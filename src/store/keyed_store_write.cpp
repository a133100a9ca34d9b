// Changes of records. A record and its keys are one row, so every write is
// one atomic statement (or one transaction when the position or a serial
// number has to be taken first); a failed write leaves the file as it was.
#include <algorithm>
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

namespace {

sqlite3_stmt* txn_stmt(Stmt& slot, const char* sql) {
  return prepared(slot, [sql] { return std::string(sql); });
}

int run(sqlite3_stmt* s) {
  if (!s) return sqlite3_errcode(state().db);
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// How a write of several statements is held together: alone it is its own
// transaction; inside a batch (whose write lock we hold) a savepoint is
// only needed when more than one statement changes something.
enum Scope { SCOPE_NONE, SCOPE_TXN, SCOPE_SAVEPOINT };

int begin_write(Scope scope) {
  KeyedStoreState& S = state();
  if (scope == SCOPE_TXN) return run(txn_stmt(S.begin, "BEGIN IMMEDIATE"));
  if (scope == SCOPE_SAVEPOINT) return run(txn_stmt(S.savepoint, "SAVEPOINT w"));
  return SQLITE_OK;
}

int end_write(Scope scope) {
  KeyedStoreState& S = state();
  if (scope == SCOPE_TXN) return run(txn_stmt(S.commit, "COMMIT"));
  if (scope == SCOPE_SAVEPOINT) return run(txn_stmt(S.release, "RELEASE w"));
  return SQLITE_OK;
}

void abort_write(Scope scope) {
  KeyedStoreState& S = state();
  if (sqlite3_get_autocommit(S.db)) return;  // the failure rolled back already
  if (scope == SCOPE_TXN) {
    run(txn_stmt(S.rollback, "ROLLBACK"));
  } else if (scope == SCOPE_SAVEPOINT) {
    run(txn_stmt(S.rollback_to, "ROLLBACK TO w"));
    run(txn_stmt(S.release, "RELEASE w"));
  }
}

int write_failed(const FileRt& f, int rc);

// Undoes the write; the error is noted before, while SQLite still tells
// which index refused.
int write_aborted(const FileRt& f, int rc, Scope scope) {
  int e = write_failed(f, rc);
  abort_write(scope);
  return e;
}

// The error of a failed write statement.
int write_failed(const FileRt& f, int rc) {
  note_write_failure();
  int e = map_sqlite(rc);
  if (e == ERR_DUPLICATE_KEY) return fail(e, key_number_of_error(f));
  e = fail_sqlite(rc, f.decl.file_number);
  if (state().batch_lost) state().batch_lost_error = e;  // said again until end_batch
  return e;
}

std::string key_columns(const FileRt& f) {
  std::string c;
  for (size_t i = 0; i < f.keys.size(); ++i) c += cat({", k", num(long(i) + 1)});
  return c;
}

std::string params(size_t n, int first) {
  std::string p;
  for (size_t i = 0; i < n; ++i) p += cat({", ?", num(first + long(i))});
  return p;
}

// Binds the record at ?2 and its keys from ?3 on.
struct KeyBuffers {
  uint8_t keys[5][MAX_BUILT_KEY];
};

void bind_record(sqlite3_stmt* s, const FileRt& f, const uint8_t* rec, int len, long pos, KeyBuffers& kb) {
  sqlite3_bind_blob(s, 2, rec, len, SQLITE_STATIC);
  for (size_t i = 0; i < f.keys.size(); ++i) {
    const KeyRt& k = *key_rt(f.keys[i]);
    if (key_of_record(k, rec, len, pos, kb.keys[i]))
      sqlite3_bind_blob(s, int(i) + 3, kb.keys[i], built_length(k), SQLITE_STATIC);
    else
      sqlite3_bind_null(s, int(i) + 3);
  }
}

// The keys (bit i for the file's key i) in which `rec` differs from the
// current record. Only a current record read or written inside this batch
// is known to be the one on file (we hold the write lock); otherwise
// another instance may have changed it since, and every key is set.
unsigned changed_keys(const FileRt& f, const uint8_t* rec, int len) {
  const unsigned all = (1u << f.keys.size()) - 1;
  if (!in_batch() || f.current_batch != state().batch_ends + 1) return all;
  unsigned mask = 0;
  const int old_len = int(f.current.size());
  for (size_t i = 0; i < f.keys.size(); ++i) {
    const KeyRt& k = *key_rt(f.keys[i]);
    uint8_t was[MAX_BUILT_KEY], now[MAX_BUILT_KEY];
    bool had = key_of_record(k, f.current.data(), old_len, f.current_pos, was);
    bool has = key_of_record(k, rec, len, f.current_pos, now);
    if (had != has || (has && std::memcmp(was, now, size_t(built_length(k))) != 0)) mask |= 1u << i;
  }
  return mask;
}

int start_write(int file, FileRt*& f) {
  KeyedStoreState& S = state();
  if (!S.db) return fail(ERR_NOT_OPEN, file);
  f = file_rt(file);
  if (!f) return fail(ERR_BAD_FILE, file);
  if (S.batch_lost) return fail(S.batch_lost_error, file);  // nothing more until end_batch reports the loss
  reset_cursors();
  return 0;
}

// The next free position, needed beforehand when a key carries it or a
// serial number is taken. Inside a batch we hold the write lock, so it is
// counted on from the first lookup.
long next_position(FileRt& f) {
  if (in_batch() && f.next_pos > 0) return f.next_pos;
  sqlite3_stmt* s = prepared(f.max_pos, [&] { return cat({"SELECT coalesce(max(pos), 0) + 1 FROM ", quoted(f.table)}); });
  if (!s) return 0;
  long pos = sqlite3_step(s) == SQLITE_ROW ? long(sqlite3_column_int64(s, 0)) : 0;
  sqlite3_reset(s);
  return pos;
}

void note_position(FileRt& f, long pos) {
  if (in_batch()) f.next_pos = std::max(f.next_pos, pos + 1);
}

int add(int file, const uint8_t* record, int len) {
  FileRt* fp = nullptr;
  if (int e = start_write(file, fp)) return e;
  FileRt& f = *fp;
  KeyedStoreState& S = state();
  std::vector<uint8_t> serial_copy;
  const uint8_t* rec = record;
  const bool need_pos = f.has_serial || f.has_duplicates;
  const Scope scope = !need_pos ? SCOPE_NONE : !in_batch() ? SCOPE_TXN : f.has_serial ? SCOPE_SAVEPOINT : SCOPE_NONE;
  long pos = 0;
  if (int rc = begin_write(scope)) return write_failed(f, rc);
  if (need_pos) {
    pos = next_position(f);
    if (pos <= 0) return write_aborted(f, sqlite3_errcode(S.db), scope);
  }
  if (f.has_serial) {
    sqlite3_stmt* s =
        txn_stmt(f.serial_next, "UPDATE auftrag_files SET serial = serial + 1 WHERE name = ?1 RETURNING serial");
    if (!s) return write_aborted(f, sqlite3_errcode(S.db), scope);
    sqlite3_bind_text(s, 1, f.table.c_str(), -1, SQLITE_STATIC);
    int rc = sqlite3_step(s);
    int64_t serial = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    if (rc == SQLITE_ROW) rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return write_aborted(f, rc, scope);
    serial_copy.assign(record, record + len);
    write_serial(f, serial_copy.data(), serial);
    rec = serial_copy.data();
  }
  sqlite3_stmt* s = prepared(f.insert, [&] {
    return cat({"INSERT INTO ", quoted(f.table), "(pos, rec", key_columns(f), ") VALUES (?1, ?2",
                params(f.keys.size(), 3), ")"});
  });
  if (!s) return write_aborted(f, sqlite3_errcode(S.db), scope);
  if (need_pos) sqlite3_bind_int64(s, 1, pos);
  else sqlite3_bind_null(s, 1);
  KeyBuffers kb;
  bind_record(s, f, rec, len, pos, kb);
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return write_aborted(f, rc, scope);
  if (!need_pos) pos = long(sqlite3_last_insert_rowid(S.db));
  if (int c = end_write(scope)) return write_aborted(f, c, scope);
  note_position(f, pos);
  make_current(f, pos, rec, len);
  return ok();
}

int rewrite(int file, const uint8_t* record, int len, bool keep_tail) {
  FileRt* fp = nullptr;
  if (int e = start_write(file, fp)) return e;
  FileRt& f = *fp;
  if (!f.has_current || f.current_deleted) return fail(ERR_NO_CURRENT, file);
  if (int e = check_not_locked_by_other(file, f.current_pos)) return e;
  std::vector<uint8_t> whole;
  if (keep_tail && f.current.size() > size_t(len)) {
    // The fixed part of a variable-length record; its text stays.
    whole.assign(record, record + len);
    whole.insert(whole.end(), f.current.begin() + len, f.current.end());
    record = whole.data();
    len = int(whole.size());
  }
  // SQLite rewrites every index named in SET, changed or not: only the
  // keys that change are set.
  const unsigned mask = changed_keys(f, record, len);
  sqlite3_stmt* s = f.update_some[mask].get();
  if (!s) {
    std::string set = cat({"UPDATE ", quoted(f.table), " SET rec = ?2"});
    for (size_t i = 0; i < f.keys.size(); ++i)
      if (mask & (1u << i)) set += cat({", k", num(long(i) + 1), " = ?", num(long(i) + 3)});
    s = prepare(f.update_some[mask], cat({set, " WHERE pos = ?1"}));
    if (!s) return write_failed(f, sqlite3_errcode(state().db));
  }
  sqlite3_bind_int64(s, 1, f.current_pos);
  KeyBuffers kb;
  bind_record(s, f, record, len, f.current_pos, kb);
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return write_failed(f, rc);
  if (sqlite3_changes(state().db) == 0) return fail(ERR_NOT_FOUND, file);  // deleted meanwhile
  make_current(f, f.current_pos, record, len);
  return ok();
}

int remove(int file) {
  FileRt* fp = nullptr;
  if (int e = start_write(file, fp)) return e;
  FileRt& f = *fp;
  if (!f.has_current || f.current_deleted) return fail(ERR_NO_CURRENT, file);
  if (int e = check_not_locked_by_other(file, f.current_pos)) return e;
  sqlite3_stmt* s = prepared(f.remove, [&] { return cat({"DELETE FROM ", quoted(f.table), " WHERE pos = ?1"}); });
  if (!s) return write_failed(f, sqlite3_errcode(state().db));
  sqlite3_bind_int64(s, 1, f.current_pos);
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return write_failed(f, rc);
  if (sqlite3_changes(state().db) == 0) return fail(ERR_NOT_FOUND, file);
  // Kept as the position of a following read_next / read_previous.
  f.current_deleted = true;
  return ok();
}

int check_variable(int file, int length) {
  const FileRt* f = file_rt(file);
  if (!state().db) return fail(ERR_NOT_OPEN, file);
  if (!f) return fail(ERR_BAD_FILE, file);
  if (!f->variable) return fail(ERR_BAD_FILE, file);
  if (length < f->decl.record_length || length > MAX_VARIABLE_RECORD) return fail(ERR_BAD_LENGTH, file);
  return 0;
}

}  // namespace

bool in_batch() { return state().batch_depth > 0; }

void note_write_failure() {
  KeyedStoreState& S = state();
  // Some failures (disk full, I/O) roll the whole transaction back.
  if (in_batch() && sqlite3_get_autocommit(S.db)) S.batch_lost = true;
}

int write_at_position(int file, long position, const uint8_t* record) {
  FileRt* fp = nullptr;
  if (int e = start_write(file, fp)) return e;
  FileRt& f = *fp;
  if (position < 1 || position > 0xFFFFFFFFL) return fail(ERR_NOT_FOUND, file);
  if (int e = check_not_locked_by_other(file, position)) return e;
  sqlite3_stmt* s = prepared(f.upsert, [&] {
    std::string upd = "rec = excluded.rec";
    for (size_t i = 0; i < f.keys.size(); ++i) upd += cat({", k", num(long(i) + 1), " = excluded.k", num(long(i) + 1)});
    return cat({"INSERT INTO ", quoted(f.table), "(pos, rec", key_columns(f), ") VALUES (?1, ?2",
                params(f.keys.size(), 3), ") ON CONFLICT(pos) DO UPDATE SET ", upd});
  });
  if (!s) return write_failed(f, sqlite3_errcode(state().db));
  sqlite3_bind_int64(s, 1, position);
  KeyBuffers kb;
  bind_record(s, f, record, f.decl.record_length, position, kb);
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return write_failed(f, rc);
  note_position(f, position);
  make_current(f, position, record, f.decl.record_length);
  return ok();
}

long reserve_position(int file) {
  FileRt* fp = nullptr;
  if (start_write(file, fp)) return 0;
  FileRt& f = *fp;
  // An empty row: the position is taken, no key is entered, and reading it
  // finds nothing until it is written.
  sqlite3_stmt* s = prepared(f.placeholder, [&] { return cat({"INSERT INTO ", quoted(f.table), "(rec) VALUES (x'')"}); });
  int rc = s ? sqlite3_step(s) : sqlite3_errcode(state().db);
  if (s) sqlite3_reset(s);
  if (rc != SQLITE_DONE) return write_failed(f, rc), 0;
  long pos = long(sqlite3_last_insert_rowid(state().db));
  note_position(f, pos);
  ok();
  return pos;
}

}  // namespace ks

int add_record(int file, const void* record) {
  const ks::FileRt* f = ks::file_rt(file);
  return ks::add(file, static_cast<const uint8_t*>(record), f ? f->decl.record_length : 0);
}

int rewrite_record(int file, const void* record) {
  const ks::FileRt* f = ks::file_rt(file);
  return ks::rewrite(file, static_cast<const uint8_t*>(record), f ? f->decl.record_length : 0, f && f->variable);
}

int delete_record(int file) { return ks::remove(file); }

int add_variable_record(int file, const void* record, int length) {
  if (int e = ks::check_variable(file, length)) return e;
  return ks::add(file, static_cast<const uint8_t*>(record), length);
}

int rewrite_variable_record(int file, const void* record, int length) {
  if (int e = ks::check_variable(file, length)) return e;
  return ks::rewrite(file, static_cast<const uint8_t*>(record), length, false);
}

int delete_variable_record(int file) {
  const ks::FileRt* f = ks::file_rt(file);
  if (int e = ks::check_variable(file, f ? f->decl.record_length : 0)) return e;
  return ks::remove(file);
}

int begin_batch() {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  if (S.batch_depth > 0) {
    ++S.batch_depth;
    return ks::ok();
  }
  ks::reset_cursors();
  if (int e = ks::exec("BEGIN IMMEDIATE")) return e;
  S.batch_depth = 1;
  S.batch_lost = false;
  return ks::ok();
}

namespace {

void forget_positions() {
  for (auto& f : ks::state().files)
    if (f) f->next_pos = 0;
}

// Commits the batch transaction; 0 or the error (ERR_IO, ERR_DISK_FULL)
// by which what it held is lost.
int commit_batch() {
  ks::KeyedStoreState& S = ks::state();
  forget_positions();
  ks::reset_cursors();
  ++S.batch_ends;
  bool lost = S.batch_lost;
  S.batch_lost = false;
  if (!lost && sqlite3_exec(S.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return 0;
  int rc = sqlite3_errcode(S.db);
  if (!sqlite3_get_autocommit(S.db)) sqlite3_exec(S.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return lost ? ks::fail(S.batch_lost_error, -1) : ks::fail_sqlite(rc, -1);
}

}  // namespace

int end_batch() {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  if (S.batch_depth == 0) return ks::ok();
  if (--S.batch_depth > 0) return ks::ok();
  if (int e = commit_batch()) return e;
  return ks::ok();
}

int cancel_batch() {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  if (S.batch_depth == 0) return ks::ok();
  forget_positions();
  ks::reset_cursors();
  ++S.batch_ends;
  if (!sqlite3_get_autocommit(S.db) && sqlite3_exec(S.db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
    return ks::fail_sqlite(sqlite3_errcode(S.db), -1);
  // A record undone is nobody's current record any more.
  for (auto& f : S.files)
    if (f) f->has_current = false;
  // Inside another batch the writes of that one went too: it reports the
  // loss at its end and writes nothing before.
  if (--S.batch_depth > 0) S.batch_lost = true;
  else S.batch_lost = false;
  return ks::ok();
}

int flush_disk_buffers() {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  ks::reset_cursors();
  int e = 0;
  if (S.batch_depth > 0) e = commit_batch();
  // The checkpoint syncs the log to disk and copies it into the database.
  ks::wait_for_background_checkpoint();
  int rc = sqlite3_wal_checkpoint_v2(S.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (!e && rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) e = ks::fail_sqlite(rc, -1);
  if (S.batch_depth > 0) {
    int b = ks::exec("BEGIN IMMEDIATE");
    if (b) {
      // Without the transaction the batch goes on write by write.
      S.batch_depth = 0;
      if (!e) e = b;
    }
  }
  return e ? ks::fail(e, -1) : ks::ok();
}

}  // namespace store
