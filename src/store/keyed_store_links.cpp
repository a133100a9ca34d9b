// The slots of the linked-record store in the database: one row per slot,
// the 152-byte image as it would lie in a record file.
#include <algorithm>
#include <cstring>

#include "store/keyed_store_internal.h"
#include "store/linked_records.h"

namespace store {
namespace ks {

namespace {

int link_write_failed(int rc) {
  note_write_failure();
  int e = fail_sqlite(rc, -1);
  if (state().batch_lost) state().batch_lost_error = e;
  return e;
}

}  // namespace

int ensure_link_table(const uint8_t* new_header_slot) {
  KeyedStoreState& S = state();
  if (!S.db) return fail(ERR_NOT_OPEN, -1);
  if (S.batch_lost) return fail(S.batch_lost_error, -1);
  reset_cursors();
  // Both in one transaction, so that a second workstation creating it at
  // the same moment finds the table with its header or makes both itself.
  bool own = false;
  if (int e = begin_link_unit(own)) return e;
  int rc = sqlite3_exec(S.db, "CREATE TABLE IF NOT EXISTS auftrag_links(slot INTEGER PRIMARY KEY, rec BLOB NOT NULL)",
                        nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(S.db, "INSERT OR IGNORE INTO auftrag_links(slot, rec) VALUES (0, ?1)", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_blob(s, 1, new_header_slot, LINK_RECORD_SIZE, SQLITE_STATIC);
      rc = sqlite3_step(s);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
      else rc = sqlite3_extended_errcode(S.db);
    }
    sqlite3_finalize(s);
  } else {
    rc = sqlite3_extended_errcode(S.db);
  }
  if (rc != SQLITE_OK) {
    int e = link_write_failed(rc);
    undo_link_unit(own);
    return fail(e, -1);
  }
  // Statements prepared before the table existed are not reused.
  S.link_read.reset();
  S.link_write.reset();
  return end_link_unit(own);
}

int read_link_slot(long n, uint8_t* out, int& got) {
  KeyedStoreState& S = state();
  got = 0;
  if (!S.db) return fail(ERR_NOT_OPEN, -1);
  reset_cursors();
  sqlite3_stmt* s = prepared(S.link_read, [] { return std::string("SELECT rec FROM auftrag_links WHERE slot = ?1"); });
  if (!s) return fail_sqlite(sqlite3_errcode(S.db), -1);
  sqlite3_bind_int64(s, 1, n);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const void* b = sqlite3_column_blob(s, 0);
    got = std::min(sqlite3_column_bytes(s, 0), LINK_RECORD_SIZE);
    if (b && got > 0) std::memcpy(out, b, size_t(got));
  } else if (rc != SQLITE_DONE) {
    rc = sqlite3_extended_errcode(S.db);
  }
  sqlite3_reset(s);
  if (rc == SQLITE_ROW) return ok();
  return rc == SQLITE_DONE ? fail(ERR_NOT_FOUND, -1) : fail_sqlite(rc, -1);
}

int write_link_slot(long n, const uint8_t* image) {
  KeyedStoreState& S = state();
  if (!S.db) return fail(ERR_NOT_OPEN, -1);
  if (S.batch_lost) return fail(S.batch_lost_error, -1);
  reset_cursors();
  sqlite3_stmt* s = prepared(S.link_write, [] {
    return std::string("INSERT INTO auftrag_links(slot, rec) VALUES (?1, ?2) ON CONFLICT(slot) DO UPDATE SET rec = ?2");
  });
  if (!s) return link_write_failed(sqlite3_errcode(S.db));
  sqlite3_bind_int64(s, 1, n);
  sqlite3_bind_blob(s, 2, image, LINK_RECORD_SIZE, SQLITE_STATIC);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(S.db);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) return link_write_failed(rc);
  return ok();
}

int begin_link_unit(bool& own_batch) {
  own_batch = !in_batch();
  if (own_batch) return begin_batch();
  KeyedStoreState& S = state();
  if (S.batch_lost) return fail(S.batch_lost_error, -1);
  reset_cursors();
  return exec("SAVEPOINT link_unit");
}

int end_link_unit(bool own_batch) {
  if (own_batch) return end_batch();
  KeyedStoreState& S = state();
  if (S.batch_lost || sqlite3_get_autocommit(S.db)) return fail(S.batch_lost ? S.batch_lost_error : ERR_IO, -1);
  reset_cursors();
  return exec("RELEASE link_unit");
}

void undo_link_unit(bool own_batch) {
  if (own_batch) {
    (void)cancel_batch();  // a rollback that fails commits nothing either
    return;
  }
  KeyedStoreState& S = state();
  reset_cursors();
  // A failure that rolled the whole batch back took the savepoint with it.
  if (sqlite3_get_autocommit(S.db)) return;
  (void)exec("ROLLBACK TO link_unit");  // on failure the batch is lost, and says so at its end
  (void)exec("RELEASE link_unit");
  for (auto& f : S.files)
    if (f) f->next_pos = 0;  // positions counted inside it may be free again
}

}  // namespace ks
}  // namespace store
