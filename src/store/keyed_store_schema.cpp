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
    std::string sql = cat({k->duplicates ? "CREATE INDEX " : "CREATE UNIQUE INDEX ", quoted(cat({table, "_", col})),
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

// The record as the new declaration wants it: a fixed record padded with
// zero bytes (numbers read as 0, texts count as empty) or cut; a variable
// one only padded up to its fixed part.
void adapt(const FileRt& f, const uint8_t* rec, int len, std::vector<uint8_t>& out) {
  int want = f.decl.record_length;
  int n = f.variable ? std::max(len, want) : want;
  out.assign(size_t(n), 0);
  std::memcpy(out.data(), rec, size_t(std::min(len, n)));
}

}  // namespace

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
    if (len > 0) adapt(f, old, len, rec);
    else rec.clear();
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
  if (rc != SQLITE_DONE) return fail_sqlite(rc, file);
  if (S.progress) S.progress(f.decl.name.c_str(), done, total);
  if (int e = exec(cat({"DROP TABLE ", quoted(f.table)}).c_str())) return fail(e, file);
  if (int e = exec(cat({"ALTER TABLE ", quoted(fresh), " RENAME TO ", quoted(f.table)}).c_str())) return fail(e, file);
  return create_indexes(f, f.table);
}

}  // namespace ks
}  // namespace store
