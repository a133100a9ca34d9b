// Access by record position, and the whole of a variable-length record.
#include <algorithm>
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {

namespace {

// Reads the row at `pos` afresh into `out` (all of it) and makes it current.
int fetch(ks::FileRt& f, long pos, std::vector<uint8_t>& out) {
  const int file = f.decl.file_number;
  sqlite3_stmt* s = ks::prepared(f.by_pos, [&] { return ks::cat({"SELECT rec FROM ", ks::quoted(f.table), " WHERE pos = ?1"}); });
  if (!s) return ks::fail_sqlite(sqlite3_errcode(ks::state().db), file);
  sqlite3_bind_int64(s, 1, pos);
  int rc = sqlite3_step(s);
  // Length 0 covers both a missing row and an empty record, so the two share one answer below.
  int len = rc == SQLITE_ROW ? sqlite3_column_bytes(s, 0) : 0;
  if (len > 0) {
    const uint8_t* rec = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
    out.assign(rec, rec + len);
  }
  // Resetting invalidates the column pointer, which is why the bytes were copied to out first. It
  // also ends the statement's read snapshot.
  sqlite3_reset(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return ks::fail_sqlite(rc, file);
  if (len == 0) return ks::fail(ERR_NOT_FOUND, file);  // none, or reserved and never written
  ks::make_current(f, pos, out.data(), len);
  return 0;
}

int start(int file, ks::FileRt*& f) {
  if (!ks::state().db) return ks::fail(ERR_NOT_OPEN, file);
  f = ks::file_rt(file);
  return f ? 0 : ks::fail(ERR_BAD_FILE, file);
}

}  // namespace

long new_record(int file) { return ks::reserve_position(file); }

int read_at(int file, long position, void* record) {
  ks::FileRt* f = nullptr;
  if (int e = start(file, f)) return e;
  if (position < 1) return ks::fail(ERR_NOT_FOUND, file);
  ks::reset_cursors();
  // True only when this call took the lock. A failed read then gives it back, while a lock held
  // before the call stays with its holder.
  bool fresh_lock = false;
  if (ks::locking() && !ks::lock_held(file, position)) {
    if (ks::try_lock(file, position)) return ks::fail(ERR_LOCKED, file);
    fresh_lock = true;
  }
  // Read after locking, so that the bytes are those left by the last holder and cannot be changed
  // by another instance that respects the lock.
  std::vector<uint8_t> rec;
  if (int e = fetch(*f, position, rec)) {
    if (fresh_lock) ks::unlock(file, position);
    return e;
  }
  ks::copy_out(*f, rec.data(), int(rec.size()), record);
  return ks::ok();
}

int write_at(int file, long position, const void* record) {
  return ks::write_at_position(file, position, static_cast<const uint8_t*>(record));
}

int read_variable_record(int file, void* buffer, int size) {
  ks::FileRt* f = nullptr;
  if (int e = start(file, f)) return e;
  if (!f->has_current || f->current_deleted) return ks::fail(ERR_NO_CURRENT, file);
  ks::reset_cursors();
  std::vector<uint8_t> rec;
  if (int e = fetch(*f, f->current_pos, rec)) return e;
  // With an 80-byte record and size 50, 50 bytes are copied and ERR_BAD_LENGTH is returned. A
  // negative size counts as 0 and leaves the buffer untouched.
  int n = std::min(int(rec.size()), std::max(size, 0));
  if (n > 0) std::memcpy(buffer, rec.data(), size_t(n));
  // A buffer too small gets what fits, and the caller learns it.
  return n < int(rec.size()) ? ks::fail(ERR_BAD_LENGTH, file) : ks::ok();
}

}  // namespace store
