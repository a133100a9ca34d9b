// Keyed reads, the current record and the stepping statements of scans.
//
// A scan keeps its SELECT open and steps it while the calls go on from the
// row it returned last. An open statement holds a read snapshot, so every
// write and every point read first closes them all: point reads then see
// what other instances committed, and writes never meet a stale snapshot.
#include <algorithm>
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

namespace {

// Finds records through the built key columns and walks them in key order. The public reads go
// through point_read, step and end_read, which turn a caller's key, the current record or an
// artificial bound into a target for keyed_read. That either steps an open cursor or runs a
// one-row query, and deliver then copies the record out and makes it current, which is where the
// next step starts. index_read searches the key columns alone and leaves the current record as it
// was.
sqlite3_stmt* key_stmt(KeyRt& k, Kind kind, Query q) {
  Stmt& slot = k.stmts[kind][q];
  if (slot) return slot.get();
  const FileRt& f = *file_rt(k.file);
  std::string col = cat({"k", num(k.column)});
  std::string sql = cat({"SELECT pos, ", kind == K_DATA ? "rec, " : "", col, " FROM ", quoted(f.table), " WHERE ", col});
  switch (q) {
    case Q_EQ: sql += " = ?1"; break;
    case Q_GE: sql += cat({" >= ?1 ORDER BY ", col, " LIMIT 1"}); break;
    case Q_GT: sql += cat({" > ?1 ORDER BY ", col, " LIMIT 1"}); break;
    case Q_LE: sql += cat({" <= ?1 ORDER BY ", col, " DESC LIMIT 1"}); break;
    case Q_LT: sql += cat({" < ?1 ORDER BY ", col, " DESC LIMIT 1"}); break;
    // No LIMIT here, unlike Q_GT: step_cursor keeps this statement open and takes the following
    // rows from it.
    case Q_NEXT: sql += cat({" > ?1 ORDER BY ", col}); break;
    default: sql += cat({" < ?1 ORDER BY ", col, " DESC"}); break;
  }
  return prepare(slot, sql);
}

// The key is in column 2 when rec was selected and in column 1 otherwise, as key_stmt lays them
// out. The pointers belong to SQLite and go stale at the next step or reset, so callers copy
// first.
Row row_of(sqlite3_stmt* s, Kind kind) {
  Row r;
  r.pos = long(sqlite3_column_int64(s, 0));
  int kc = 1;
  if (kind == K_DATA) {
    r.rec = static_cast<const uint8_t*>(sqlite3_column_blob(s, 1));
    r.rec_len = sqlite3_column_bytes(s, 1);
    kc = 2;
  }
  r.key = static_cast<const uint8_t*>(sqlite3_column_blob(s, kc));
  r.key_len = sqlite3_column_bytes(s, kc);
  return r;
}

bool matches(const Row& r, Span match) {
  return match.len == 0 || (r.key_len >= match.len && std::memcmp(r.key, match.data, size_t(match.len)) == 0);
}

void deliver(KeyRt& k, const Row& r, void* out, std::vector<uint8_t>* found_key) {
  FileRt& f = *file_rt(k.file);
  copy_out(f, r.rec, r.rec_len, out);
  make_current(f, r.pos, r.rec, r.rec_len);
  if (found_key) found_key->assign(r.key, r.key + r.key_len);
}

// The stepping path: no locks are taken.
int step_cursor(KeyRt& k, Kind kind, Query q, const uint8_t* target, int target_len,
                Span match, Row& row) {
  KeyedStoreState& S = state();
  Cursor& c = k.cursors[kind][q == Q_PREV ? 1 : 0];
  if (!c.stmt) c.stmt = key_stmt(k, kind, q);
  if (!c.stmt) return fail_sqlite(sqlite3_errcode(S.db), k.decl.key_number);
  if (target_len == 0) target = reinterpret_cast<const uint8_t*>("");  // an empty BLOB, not NULL
  // The open statement can go on only from the key it returned last. If it stands on key 30 and
  // the call asks for what follows 10, it is reset and bound to 10.
  bool continues = c.active && c.last_key.size() == size_t(target_len) &&
                   std::memcmp(c.last_key.data(), target, size_t(target_len)) == 0;
  if (!continues) {
    sqlite3_reset(c.stmt);
    sqlite3_bind_blob(c.stmt, 1, target, target_len, SQLITE_TRANSIENT);
    if (!c.active) S.active_cursors.push_back(&c);
    c.active = true;
  }
  int rc = sqlite3_step(c.stmt);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(c.stmt);
    c.active = false;
    auto& v = S.active_cursors;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    return rc == SQLITE_DONE ? fail(ERR_NOT_FOUND, k.decl.key_number) : fail_sqlite(rc, k.decl.key_number);
  }
  row = row_of(c.stmt, kind);
  c.last_key.assign(row.key, row.key + row.key_len);
  // The cursor stays open on this row outside the prefix, and last_key names it. A repeated call
  // from the last delivered key therefore differs from last_key and seeks afresh.
  if (!matches(row, match)) return fail(ERR_NOT_FOUND, k.decl.key_number);
  return 0;
}

}  // namespace

// last_key is left alone: with active false, the next step binds its target again, so a scan
// resumes from the key its caller passes.
void reset_cursors() {
  KeyedStoreState& S = state();
  for (Cursor* c : S.active_cursors) {
    sqlite3_reset(c->stmt);
    c->active = false;
  }
  S.active_cursors.clear();
}

void make_current(FileRt& f, long pos, const uint8_t* rec, int len) {
  f.current.assign(rec, rec + len);
  f.has_current = true;
  f.current_deleted = false;
  f.current_pos = pos;
  // Number of the batch under way: with batch_ends at 3 it is 4. Outside a batch it is 0.
  f.current_batch = in_batch() ? state().batch_ends + 1 : 0;
}

// out must have room for record_length bytes. With a record_length of 100, a 60-byte record is
// followed by 40 zero bytes, and a 130-byte one is cut to its first 100.
void copy_out(const FileRt& f, const uint8_t* rec, int len, void* out) {
  int n = std::min(len, f.decl.record_length);
  if (n > 0) std::memcpy(out, rec, size_t(n));
  if (n < f.decl.record_length) std::memset(static_cast<uint8_t*>(out) + n, 0, size_t(f.decl.record_length - n));
}

bool current_key(const KeyRt& k, std::vector<uint8_t>& out) {
  const FileRt& f = *file_rt(k.file);
  if (!f.has_current) return false;
  out.resize(size_t(built_length(k)));
  return key_of_record(k, f.current.data(), int(f.current.size()), f.current_pos, out.data());
}

int keyed_read(KeyRt& k, Query q, const uint8_t* target, int target_len, Span match,
               void* out, std::vector<uint8_t>* found_key) {
  KeyedStoreState& S = state();
  const int file = k.file;
  const bool lock_reads = locking();
  if ((q == Q_NEXT || q == Q_PREV) && !lock_reads) {
    Row row;
    if (int e = step_cursor(k, K_DATA, q, target, target_len, match, row)) return e;
    deliver(k, row, out, found_key);
    return ok();
  }
  // Under locking each step is a one-row query, because the row has to be looked up again once its
  // lock is taken.
  if (q == Q_NEXT) q = Q_GT;
  if (q == Q_PREV) q = Q_LT;
  reset_cursors();
  sqlite3_stmt* s = key_stmt(k, K_DATA, q);
  if (!s) return fail_sqlite(sqlite3_errcode(S.db), k.decl.key_number);
  // Under lock mode 2 the record is locked first and then read again, so
  // that what we deliver is what the holder before us committed.
  if (target_len == 0) target = reinterpret_cast<const uint8_t*>("");
  // Position locked by this call and not yet delivered, 0 for none. Say the query finds 7: it is
  // locked and the query repeated. If 7 comes back, it is now held and is delivered; if 5 comes
  // back, 7 is unlocked and 5 tried. Five passes without a settled row end in ERR_LOCKED.
  long fresh_lock = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    sqlite3_bind_blob(s, 1, target, target_len, SQLITE_STATIC);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
      sqlite3_reset(s);
      if (fresh_lock) unlock(file, fresh_lock);
      return rc == SQLITE_DONE ? fail(ERR_NOT_FOUND, k.decl.key_number) : fail_sqlite(rc, k.decl.key_number);
    }
    Row row = row_of(s, K_DATA);
    if (!matches(row, match)) {
      sqlite3_reset(s);
      if (fresh_lock) unlock(file, fresh_lock);
      return fail(ERR_NOT_FOUND, k.decl.key_number);
    }
    if (lock_reads && !lock_held(file, row.pos)) {
      long pos = row.pos;
      sqlite3_reset(s);
      if (fresh_lock) unlock(file, fresh_lock);
      fresh_lock = 0;
      if (try_lock(file, pos)) return fail(ERR_LOCKED, k.decl.key_number);
      fresh_lock = pos;
      continue;
    }
    deliver(k, row, out, found_key);
    sqlite3_reset(s);
    return ok();
  }
  if (fresh_lock) unlock(file, fresh_lock);
  return fail(ERR_LOCKED, k.decl.key_number);
}

// A duplicates key ends in DUP_SUFFIX bytes of position, and zeros in all of them are taken as a
// value without a position. For Q_GT and Q_LE they become 0xFF, so that greater skips every
// duplicate of the value and less-or-equal includes them. buf needs room for the whole built key.
const uint8_t* value_target(const KeyRt& k, Query q, const uint8_t* key, uint8_t* buf) {
  if (!k.duplicates || (q != Q_GT && q != Q_LE)) return key;
  const uint8_t* position = key + k.segment_bytes;
  for (int i = 0; i < DUP_SUFFIX; ++i)
    if (position[i] != 0) return key;
  std::memcpy(buf, key, size_t(k.segment_bytes));
  std::memset(buf + k.segment_bytes, 0xFF, DUP_SUFFIX);
  return buf;
}

// With segment_bytes 10, a prefix of 12 whose last two bytes are zero is cut to 10; uncut, it
// would match only positions beginning with two zero bytes. A nonzero byte there keeps the full
// length.
int value_prefix_length(const KeyRt& k, const uint8_t* prefix, int len) {
  if (!k.duplicates || len <= k.segment_bytes) return len;
  for (int i = k.segment_bytes; i < len; ++i)
    if (prefix[i] != 0) return len;
  return k.segment_bytes;
}

int index_read(KeyRt& k, Query q, const uint8_t* target, int target_len, Span match,
               std::vector<uint8_t>& found_key, long& pos) {
  Row row;
  if (q == Q_NEXT || q == Q_PREV) {
    if (int e = step_cursor(k, K_INDEX, q, target, target_len, match, row)) return e;
    found_key.assign(row.key, row.key + row.key_len);
    pos = row.pos;
    return ok();
  }
  reset_cursors();
  sqlite3_stmt* s = key_stmt(k, K_INDEX, q);
  if (!s) return fail_sqlite(sqlite3_errcode(state().db), k.decl.key_number);
  if (target_len == 0) target = reinterpret_cast<const uint8_t*>("");
  sqlite3_bind_blob(s, 1, target, target_len, SQLITE_STATIC);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) row = row_of(s, K_INDEX);
  int e = rc == SQLITE_ROW   ? (matches(row, match) ? 0 : ERR_NOT_FOUND)
          : rc == SQLITE_DONE ? ERR_NOT_FOUND
                              : map_sqlite(rc);
  if (!e) {
    found_key.assign(row.key, row.key + row.key_len);
    pos = row.pos;
  }
  sqlite3_reset(s);
  return e ? fail(e, k.decl.key_number) : ok();
}

}  // namespace ks

namespace {

int start(int key_no, ks::KeyRt*& k) {
  if (!ks::state().db) return ks::fail(ERR_NOT_OPEN, key_no);
  k = ks::key_rt(key_no);
  return k ? 0 : ks::fail(ERR_BAD_FILE, key_no);
}

int point_read(int key_no, ks::Query q, const void* key, void* record) {
  ks::KeyRt* k = nullptr;
  if (int e = start(key_no, k)) return e;
  const uint8_t* target = static_cast<const uint8_t*>(key);
  int len = ks::built_length(*k);
  ks::Span match;
  if (q == ks::Q_EQ && k->duplicates) {
    // Equal means equal in the segments; the first of the duplicates.
    match = {target, k->segment_bytes};
    q = ks::Q_GE;
  }
  // Has to outlive keyed_read, which binds this target without copying it.
  uint8_t widened[ks::MAX_BUILT_KEY];
  target = ks::value_target(*k, q, target, widened);
  return ks::keyed_read(*k, q, target, len, match, record, nullptr);
}

// From the current record of the key's file, in that key's order.
int step(int key_no, ks::Query q, void* record) {
  ks::KeyRt* k = nullptr;
  if (int e = start(key_no, k)) return e;
  const ks::FileRt& f = *ks::file_rt(k->file);
  if (!f.has_current) return ks::fail(ERR_NO_CURRENT, key_no);
  uint8_t cur[ks::MAX_BUILT_KEY];
  // The key is built from the record's bytes, so a record found through one key can start a walk
  // along another. Only has_current is asked above, so a record marked deleted can still be the
  // starting point.
  if (!ks::key_of_record(*k, f.current.data(), int(f.current.size()), f.current_pos, cur))
    return ks::fail(ERR_NOT_FOUND, key_no);  // not in this index
  return ks::keyed_read(*k, q, cur, ks::built_length(*k), {}, record, nullptr);
}

int end_read(int key_no, bool last, void* record) {
  ks::KeyRt* k = nullptr;
  if (int e = start(key_no, k)) return e;
  ks::reset_cursors();  // a new scan sees what is committed now
  // Every key is above the empty value and below a longer run of 0xFF.
  std::vector<uint8_t> target(last ? size_t(ks::built_length(*k)) + 1 : 0, 0xFF);
  return ks::keyed_read(*k, last ? ks::Q_PREV : ks::Q_NEXT, target.data(), int(target.size()), {}, record, nullptr);
}

}  // namespace

int read_equal(int key_no, const void* key, void* record) { return point_read(key_no, ks::Q_EQ, key, record); }
int read_greater_or_equal(int key_no, const void* key, void* record) {
  return point_read(key_no, ks::Q_GE, key, record);
}
int read_less_or_equal(int key_no, const void* key, void* record) { return point_read(key_no, ks::Q_LE, key, record); }
int read_greater(int key_no, const void* key, void* record) { return point_read(key_no, ks::Q_GT, key, record); }
int read_less(int key_no, const void* key, void* record) { return point_read(key_no, ks::Q_LT, key, record); }
int read_first(int key_no, void* record) { return end_read(key_no, false, record); }
int read_last(int key_no, void* record) { return end_read(key_no, true, record); }
int read_next(int key_no, void* record) { return step(key_no, ks::Q_NEXT, record); }
int read_previous(int key_no, void* record) { return step(key_no, ks::Q_PREV, record); }

// Measures the copy held in memory without reading the row again. Failures return -1, and the
// error code goes to fail.
int variable_record_length(int file) {
  const ks::FileRt* f = ks::file_rt(file);
  if (!ks::state().db) return ks::fail(ERR_NOT_OPEN, file), -1;
  if (!f) return ks::fail(ERR_BAD_FILE, file), -1;
  if (!f->has_current || f->current_deleted) return ks::fail(ERR_NO_CURRENT, file), -1;
  ks::ok();
  return int(f->current.size());
}

// 0 stands for an unknown file or no current record; a record marked deleted still reports its
// position.
long current_position(int file) {
  const ks::FileRt* f = ks::file_rt(file);
  return f && f->has_current ? f->current_pos : 0;
}

}  // namespace store
