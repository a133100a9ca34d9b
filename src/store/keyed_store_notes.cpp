// Notes kept in the store's own table beside the format number, under
// names of their own so that they never meet the store's settings.
#include "store/keyed_store_internal.h"

namespace store {

namespace {

// Reads and writes named values in the auftrag_store table, putting note: before every name so
// that a read and a write of the same name meet on one row. Both need an open database and
// finalize their statement before any SQLite error goes to fail_sqlite. Reading changes the
// caller's string only when a row is found; writing inserts or overwrites, and is refused once a
// batch is lost.
std::string note_key(const char* name) { return ks::cat({"note:", name ? name : ""}); }

}  // namespace

int read_store_note(const char* name, std::string& value) {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(S.db, "SELECT value FROM auftrag_store WHERE name = ?1", -1, &s, nullptr);
  std::string key = note_key(name);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
  }
  if (rc == SQLITE_ROW) {
    // SQLite returns a null pointer for an empty blob; the empty text in its place, with length 0,
    // gives an empty value.
    const void* b = sqlite3_column_blob(s, 0);
    value.assign(static_cast<const char*>(b ? b : ""), size_t(sqlite3_column_bytes(s, 0)));
  } else if (rc != SQLITE_DONE) {
    rc = sqlite3_extended_errcode(S.db);
  }
  sqlite3_finalize(s);
  if (rc == SQLITE_ROW) return ks::ok();
  return rc == SQLITE_DONE ? ks::fail(ERR_NOT_FOUND, -1) : ks::fail_sqlite(rc, -1);
}

int write_store_note(const char* name, const std::string& value) {
  ks::KeyedStoreState& S = ks::state();
  if (!S.db) return ks::fail(ERR_NOT_OPEN, -1);
  if (S.batch_lost) return ks::fail(S.batch_lost_error, -1);
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(S.db,
                              "INSERT INTO auftrag_store(name, value) VALUES (?1, ?2)"
                              " ON CONFLICT(name) DO UPDATE SET value = ?2",
                              -1, &s, nullptr);
  std::string key = note_key(name);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
  }
  if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(S.db);
  sqlite3_finalize(s);
  if (rc == SQLITE_DONE) return ks::ok();
  ks::note_write_failure();
  int e = ks::fail_sqlite(rc, -1);
  // Kept so that the batch_lost check at the top answers later writes with this same code.
  if (S.batch_lost) S.batch_lost_error = e;
  return e;
}

}  // namespace store
