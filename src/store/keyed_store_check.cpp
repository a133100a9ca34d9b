// The check behind a repair: SQLite's own integrity check, then every key
// column against the key built from its record.
#include <cstring>

#include "store/keyed_store_internal.h"

namespace store {

namespace {

// 0 when every row of the file is sound.
bool file_sound(const ks::FileRt& f) {
  std::string sql = "SELECT pos, rec";
  // Key columns follow pos and rec, so the key at index i is result column i + 2: k1 is column 2.
  for (size_t i = 0; i < f.keys.size(); ++i) sql += ks::cat({", k", ks::num(long(i) + 1)});
  sql += ks::cat({" FROM ", ks::quoted(f.table)});
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(ks::state().db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return false;
  }
  bool sound = true;
  uint8_t key[ks::MAX_BUILT_KEY];
  int rc;
  while (sound && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    long pos = long(sqlite3_column_int64(s, 0));
    const uint8_t* rec = static_cast<const uint8_t*>(sqlite3_column_blob(s, 1));
    int len = sqlite3_column_bytes(s, 1);
    // An empty record marks a reserved position: it skips the length check, and its key columns
    // must be NULL.
    bool reserved = len == 0;
    // A variable-length record may exceed the declared length but not fall short of it.
    if (!reserved && (f.variable ? len < f.decl.record_length : len != f.decl.record_length)) sound = false;
    for (size_t i = 0; sound && i < f.keys.size(); ++i) {
      const ks::KeyRt& k = *ks::key_rt(f.keys[i]);
      int col = int(i) + 2;
      bool entered = !reserved && ks::key_of_record(k, rec, len, pos, key);
      if (!entered) {
        sound = sqlite3_column_type(s, col) == SQLITE_NULL;
      } else {
        // Type and length are tested first, so memcmp cannot read past a shorter blob.
        sound = sqlite3_column_type(s, col) == SQLITE_BLOB && sqlite3_column_bytes(s, col) == ks::built_length(k) &&
                std::memcmp(sqlite3_column_blob(s, col), key, size_t(ks::built_length(k))) == 0;
      }
    }
  }
  // A failing step ends the loop with sound still true; only SQLITE_DONE shows that every row was
  // read.
  if (sound && rc != SQLITE_DONE) sound = false;
  sqlite3_finalize(s);
  return sound;
}

}  // namespace

int check_file_set() {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  ks::reset_cursors();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(S.db, "PRAGMA integrity_check", -1, &s, nullptr);
  // If the prepare fails, s is null and the step returns no row, which counts as damage too.
  bool intact = sqlite3_step(s) == SQLITE_ROW &&
                std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok") == 0;
  sqlite3_finalize(s);
  if (!intact) {
    S.error_name = S.db_path;
    return ks::fail(ERR_DATABASE, -1);
  }
  // Files are indexed by number, so undeclared numbers leave null entries; the first faulty file
  // ends the check.
  for (const auto& f : S.files)
    if (f && !file_sound(*f)) {
      S.error_name = S.db_path;
      return ks::fail(ERR_DATABASE, f->decl.file_number);
    }
  return ks::ok();
}

}  // namespace store
