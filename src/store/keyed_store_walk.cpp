// Index walks: a SELECT over one key's column kept open while the walk
// steps, and sought again from the entry returned last when a read or a
// write of this process has closed it.
#include <algorithm>
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {

struct IndexWalk::Impl {
  int key_no = 0;
  bool forward = true;
  bool inclusive = false;      // the first seek takes `from` itself
  bool from_end = true;        // no key: from the first or last entry
  bool ended = false;
  std::vector<uint8_t> from;   // where the walk starts
  bool stepped = false;        // cursor.last_key holds the entry returned last
  ks::Cursor cursor;
  ks::Stmt stmts[2][2][2];     // [with the record][forward][inclusive]
  bool with_record = false;    // what the open statement selects
  uint64_t database = 0;       // open_count() the statements belong to

  void close() {
    if (!cursor.active) return;
    sqlite3_reset(cursor.stmt);
    cursor.active = false;
    auto& v = ks::state().active_cursors;
    v.erase(std::remove(v.begin(), v.end(), &cursor), v.end());
  }

  sqlite3_stmt* statement(const ks::KeyRt& k, bool take_from) {
    if (database != ks::open_count()) {
      // The database was closed since (its statements end with it).
      for (auto& kind : stmts)
        for (auto& row : kind)
          for (auto& s : row) s.reset();
      cursor.stmt = nullptr;
      cursor.active = false;
      database = ks::open_count();
    }
    ks::Stmt& slot = stmts[with_record][forward][take_from];
    return ks::prepared(slot, [&] {
      std::string col = ks::cat({"k", ks::num(k.column)});
      const char* op = forward ? (take_from ? " >= ?1" : " > ?1") : (take_from ? " <= ?1" : " < ?1");
      return ks::cat({"SELECT pos, ", col, with_record ? ", rec" : "", " FROM ", ks::quoted(ks::file_rt(k.file)->table), " WHERE ", col, op,
                      " ORDER BY ", col, forward ? "" : " DESC"});
    });
  }

  // Binds the seek: after the entry returned last, else from the start.
  int seek(const ks::KeyRt& k) {
    const bool take_from = !stepped && inclusive;
    sqlite3_stmt* s = statement(k, take_from);
    if (!s) return ks::fail_sqlite(sqlite3_errcode(ks::state().db), key_no);
    std::vector<uint8_t> end_key;
    const uint8_t* target = nullptr;
    int len = 0;
    if (stepped) {
      target = cursor.last_key.data();
      len = int(cursor.last_key.size());
    } else if (from_end) {
      // Every key is above the empty value and below a longer run of 0xFF.
      if (!forward) end_key.assign(size_t(ks::built_length(k)) + 1, 0xFF);
      target = end_key.data();
      len = int(end_key.size());
    } else {
      target = from.data();
      len = int(from.size());
    }
    if (len == 0) target = reinterpret_cast<const uint8_t*>("");  // an empty BLOB, not NULL
    sqlite3_bind_blob(s, 1, target, len, SQLITE_TRANSIENT);
    cursor.stmt = s;
    cursor.active = true;
    ks::state().active_cursors.push_back(&cursor);
    return 0;
  }
};

IndexWalk::IndexWalk(int key_no) : impl_(std::make_unique<Impl>()) { impl_->key_no = key_no; }

IndexWalk::~IndexWalk() {
  if (impl_->database == ks::open_count()) impl_->close();
}

int IndexWalk::key_no() const { return impl_->key_no; }

void IndexWalk::start(const void* key, bool forward, bool inclusive) {
  Impl& w = *impl_;
  if (w.database == ks::open_count()) w.close();
  w.forward = forward;
  w.inclusive = inclusive;
  w.ended = false;
  w.stepped = false;
  w.from_end = key == nullptr;
  w.from.clear();
  const ks::KeyRt* k = ks::state().db ? ks::key_rt(w.key_no) : nullptr;
  if (!key || !k) return;
  const uint8_t* p = static_cast<const uint8_t*>(key);
  // A duplicates search key stands for its whole value, as in the reads.
  uint8_t widened[ks::MAX_BUILT_KEY];
  p = ks::value_target(*k, forward ? (inclusive ? ks::Q_GE : ks::Q_GT) : (inclusive ? ks::Q_LE : ks::Q_LT), p, widened);
  w.from.assign(p, p + ks::built_length(*k));
}

long IndexWalk::step(void* key_out) { return step(key_out, nullptr); }

long IndexWalk::step(void* key_out, void* record_out) {
  Impl& w = *impl_;
  if (!ks::state().db) return ks::fail(ERR_NOT_OPEN, w.key_no), 0;
  const ks::KeyRt* k = ks::key_rt(w.key_no);
  if (!k) return ks::fail(ERR_BAD_FILE, w.key_no), 0;
  if (w.database != ks::open_count()) w.cursor.active = false;
  if (w.ended) return ks::fail(ERR_NOT_FOUND, w.key_no), 0;
  if (w.cursor.active && w.with_record != (record_out != nullptr)) w.close();  // goes on in the other statement
  w.with_record = record_out != nullptr;
  if (!w.cursor.active)
    if (w.seek(*k)) return 0;
  int rc = sqlite3_step(w.cursor.stmt);
  if (rc != SQLITE_ROW) {
    w.close();
    if (rc == SQLITE_DONE) {
      w.ended = true;
      return ks::fail(ERR_NOT_FOUND, w.key_no), 0;
    }
    return ks::fail_sqlite(rc, w.key_no), 0;
  }
  long pos = long(sqlite3_column_int64(w.cursor.stmt, 0));
  const uint8_t* key = static_cast<const uint8_t*>(sqlite3_column_blob(w.cursor.stmt, 1));
  int len = sqlite3_column_bytes(w.cursor.stmt, 1);
  w.cursor.last_key.assign(key, key + len);
  w.stepped = true;
  if (len > 0) std::memcpy(key_out, key, size_t(len));
  if (record_out) {
    const uint8_t* rec = static_cast<const uint8_t*>(sqlite3_column_blob(w.cursor.stmt, 2));
    ks::copy_out(*ks::file_rt(k->file), rec, sqlite3_column_bytes(w.cursor.stmt, 2), record_out);
  }
  ks::ok();
  return pos;
}

}  // namespace store
