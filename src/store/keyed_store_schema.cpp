// Tables of the data files: one row per record (position, record bytes,
// one column per key holding its built value), and the rebuild that adapts
// a table to a changed declaration without losing a record.
#include <algorithm>
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

int create_table(const FileRt& f, const std::string& table, bool with_indexes) {
  std::string sql = cat({"CREATE TABLE ", quoted(table), "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL"});
  for (size_t i = 0; i < f.keys.size(); ++i) sql += cat({", k", num(long(i) + 1), " BLOB"});
  sql += ")";
  if (int e = exec(sql.c_str())) return fail(e, f.decl.file_number);
  return with_indexes ? create_indexes(f, table) : 0;
}

int create_indexes(const FileRt& f, const std::string& table) {
  for (size_t i = 0; i < f.keys.size(); ++i) {
    const KeyRt* k = key_rt(f.keys[i]);
    std::string col = cat({"k", num(long(i) + 1)});
    // Null keys are stored as NULL, which a unique index lets repeat.
    std::string sql = cat({k->duplicates ? "CREATE INDEX IF NOT EXISTS " : "CREATE UNIQUE INDEX IF NOT EXISTS ",
                           quoted(cat({table, "_", col})),
                           " ON ", quoted(table), "(", col, ")"});
    int rc = sqlite3_exec(state().db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      int e = map_sqlite(rc);
      return fail_sqlite(rc, e == ERR_DUPLICATE_KEY ? k->decl.key_number : f.decl.file_number);
    }
  }
  return 0;
}

int key_number_of_error(const FileRt& f) {
  const char* msg = sqlite3_errmsg(state().db);
  const char* dot = std::strrchr(msg, '.');
  if (dot && dot[1] == 'k') {
    int col = std::atoi(dot + 2);
    if (col >= 1 && size_t(col) <= f.keys.size()) return f.keys[size_t(col) - 1];
  }
  return f.decl.file_number;
}

namespace {

// Whether the table and every index of the file are in the database,
// looked up by name (other indexes on the table do not count).
bool all_parts_present(const FileRt& f) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(state().db, "SELECT 1 FROM sqlite_master WHERE name = ?1", -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return false;
  }
  std::vector<std::string> names{f.table};
  for (size_t i = 0; i < f.keys.size(); ++i) names.push_back(cat({f.table, "_k", num(long(i) + 1)}));
  bool present = true;
  for (const std::string& name : names) {
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    present = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    if (!present) break;
  }
  sqlite3_finalize(s);
  return present;
}

bool table_exists(const std::string& table, int& rc) {
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(state().db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &s,
                          nullptr);
  bool found = false;
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
    found = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW) rc = SQLITE_DONE;
  }
  sqlite3_finalize(s);
  return found;
}

// Bytes a shorter record may lose: blanks and zeros, the padding of
// texts and of numbers never set.
bool only_padding(const uint8_t* b, int n) {
  for (int i = 0; i < n; ++i)
    if (b[i] != ' ' && b[i] != 0) return false;
  return true;
}

// The record as the new declaration wants it: a fixed record padded with
// zero bytes (numbers read as 0, texts count as empty) or cut where it
// holds nothing but padding; a variable one only padded up to its fixed
// part. False when cutting would lose data.
bool adapt(const FileRt& f, const uint8_t* rec, int len, std::vector<uint8_t>& out) {
  int want = f.decl.record_length;
  int n = f.variable ? std::max(len, want) : want;
  if (len > n && !only_padding(rec + n, len - n)) return false;
  out.assign(size_t(n), 0);
  std::memcpy(out.data(), rec, size_t(std::min(len, n)));
  return true;
}

}  // namespace

bool table_complete(const FileRt& f) { return all_parts_present(f); }

int restore_missing_parts(const FileRt& f) {
  int rc = SQLITE_OK;
  bool exists = table_exists(f.table, rc);
  if (rc != SQLITE_DONE) return fail_sqlite(rc, f.decl.file_number);
  // A table lost from the database comes back empty, so the file works
  // again instead of failing every access.
  if (!exists) return create_table(f, f.table, true);
  return create_indexes(f, f.table);
}

int rebuild_table(FileRt& f) {
  KeyedStoreState& S = state();
  const std::string fresh = f.table + "__rebuild";
  const int file = f.decl.file_number;
  (void)exec(cat({"DROP TABLE IF EXISTS ", quoted(fresh)}).c_str());  // a leftover that stays makes the create fail
  if (int e = create_table(f, fresh, false)) return e;

  long total = 0, done = 0;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(S.db, cat({"SELECT count(*) FROM ", quoted(f.table)}).c_str(), -1, &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW) total = long(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);

  std::string ins = cat({"INSERT INTO ", quoted(fresh), " VALUES (?1, ?2"});
  for (size_t i = 0; i < f.keys.size(); ++i) ins += cat({", ?", num(long(i) + 3)});
  ins += ")";
  sqlite3_stmt* in = nullptr;
  sqlite3_prepare_v2(S.db, ins.c_str(), -1, &in, nullptr);
  sqlite3_prepare_v2(S.db, cat({"SELECT pos, rec FROM ", quoted(f.table)}).c_str(), -1, &s, nullptr);
  std::vector<uint8_t> rec;
  uint8_t keys[5][MAX_BUILT_KEY];
  int rc = SQLITE_OK;
  if (S.progress) S.progress(f.decl.name.c_str(), 0, total);
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    long pos = long(sqlite3_column_int64(s, 0));
    const uint8_t* old = static_cast<const uint8_t*>(sqlite3_column_blob(s, 1));
    int len = sqlite3_column_bytes(s, 1);
    // A reserved position that was never written stays empty.
    if (len == 0) {
      rec.clear();
    } else if (!adapt(f, old, len, rec)) {
      // Nothing is cut: the caller rolls the whole opening back.
      S.length_conflict = {len, f.decl.record_length};
      S.error_name = f.decl.name;
      rc = SQLITE_OK;
      break;
    }
    sqlite3_bind_int64(in, 1, pos);
    sqlite3_bind_blob(in, 2, rec.data(), int(rec.size()), SQLITE_STATIC);
    for (size_t i = 0; i < f.keys.size(); ++i) {
      const KeyRt& k = *key_rt(f.keys[i]);
      if (!rec.empty() && key_of_record(k, rec.data(), int(rec.size()), pos, keys[i]))
        sqlite3_bind_blob(in, int(i) + 3, keys[i], built_length(k), SQLITE_STATIC);
      else
        sqlite3_bind_null(in, int(i) + 3);
    }
    int irc = sqlite3_step(in);
    sqlite3_reset(in);
    if (irc != SQLITE_DONE) {
      rc = irc;
      break;
    }
    if (++done % 1000 == 0 && S.progress) S.progress(f.decl.name.c_str(), done, total);
  }
  sqlite3_finalize(s);
  sqlite3_finalize(in);
  if (rc == SQLITE_OK) return fail(ERR_RECORDS_CUT, file);
  if (rc != SQLITE_DONE) return fail_sqlite(rc, file);
  if (S.progress) S.progress(f.decl.name.c_str(), done, total);
  if (int e = exec(cat({"DROP TABLE ", quoted(f.table)}).c_str())) return fail(e, file);
  if (int e = exec(cat({"ALTER TABLE ", quoted(fresh), " RENAME TO ", quoted(f.table)}).c_str())) return fail(e, file);
  return create_indexes(f, f.table);
}

}  // namespace ks
}  // namespace store
