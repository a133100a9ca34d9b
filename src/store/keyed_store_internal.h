#pragma once
// Inside the keyed store: the state shared by its source files. Nothing
// outside src/store/keyed_store*.cpp and linked_records.cpp includes this.
#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string_view>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/file_set.h"
#include "store/keyed_store.h"

namespace store::ks {

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

constexpr int MAX_KEY_LENGTH = 64;
constexpr int DUP_SUFFIX = 4;                    // record position behind a duplicate key
constexpr int MAX_BUILT_KEY = MAX_KEY_LENGTH + DUP_SUFFIX;
constexpr int MAX_NUMBER = 1023;                 // file and key numbers

// Queries of one key. The point queries return at most one row; NEXT and
// PREV are the stepping statements of a scan.
enum Query { Q_EQ, Q_GE, Q_GT, Q_LE, Q_LT, Q_NEXT, Q_PREV, QUERY_COUNT };
enum Kind { K_DATA, K_INDEX };  // rows with the record, or index only

// A stepping statement kept open between calls while a scan goes on in
// one direction; `last_key` is the key of the row it returned last.
struct Cursor {
  sqlite3_stmt* stmt = nullptr;  // one of the key's statements
  bool active = false;
  std::vector<uint8_t> last_key;
};

struct KeyRt {
  KeyDecl decl;
  int file = -1;        // data file number
  int column = 0;       // k1..k5
  int segment_bytes = 0;
  bool duplicates = false;
  Stmt stmts[2][QUERY_COUNT];
  Cursor cursors[2][2];  // [kind][0 next, 1 previous]
  // Position of the index-only operations.
  bool index_positioned = false;
  std::vector<uint8_t> index_key;
};

struct FileRt {
  DataFileDecl decl;
  std::string table;
  bool variable = false;
  bool has_serial = false;
  bool has_duplicates = false;
  std::vector<int> keys;  // key numbers in column order
  Stmt insert, remove, by_pos, upsert, max_pos, placeholder, serial_next;
  // Current record.
  bool has_current = false;
  bool current_deleted = false;
  long current_pos = 0;
  std::vector<uint8_t> current;
  // The batch (batch_ends + 1) in which the current record was read or
  // written, 0 outside a batch: only then is it known to be what is on file.
  uint64_t current_batch = 0;
  // Rewrites that set only the keys whose value changes, by the bit mask
  // of those keys (made when first needed).
  Stmt update_some[1 << 5];
  long next_pos = 0;  // inside a batch: the next free position, 0 unknown
};

struct ScanSet {
  int key_no = 0;
  std::vector<uint8_t> prefix;
  bool positioned = false;
  std::vector<uint8_t> last_key;
};

struct KeyedStoreState {
  sqlite3* db = nullptr;
  std::string db_path, lock_path;
  int lock_fd = -1;
  std::vector<std::unique_ptr<FileRt>> files;  // by file number
  std::vector<std::unique_ptr<KeyRt>> keys;    // by key number
  int error = 0;
  int error_file = 0;
  std::string error_name;
  // Lock scopes, innermost last: the mode of each, and which scope holds
  // each record we locked. The first scope is the process's own.
  std::vector<int> lock_modes = std::vector<int>(1, 0);
  std::map<std::pair<int, long>, size_t> held;  // (file, position) -> scope
  int batch_depth = 0;
  bool batch_lost = false;  // the batch transaction was rolled back by a failure
  int batch_lost_error = ERR_IO;  // by this error
  std::vector<ScanSet> sets;
  int selected_set = 0;
  std::vector<Cursor*> active_cursors;
  void (*progress)(const char*, long, long) = nullptr;
  FileSystemProbe file_system_probe = nullptr;  // nullptr: statfs
  LengthConflict length_conflict;               // behind ERR_RECORDS_CUT
  Stmt begin, commit, rollback, savepoint, release, rollback_to;
  Stmt link_read, link_write;  // slots of the linked-record store
  // Counts the ends of batch transactions (commit or rollback): what was
  // read inside one holds only while the count stays.
  uint64_t batch_ends = 0;
};

KeyedStoreState& state();
// Counts the databases opened by this process: a statement prepared for
// an earlier one is not used on a later one.
uint64_t open_count();
void reset_state();  // closes everything

// The log is copied into the database beside the work (see
// keyed_store_checkpoint.cpp): started on the open connection, stopped
// before it is closed; a flush first lets a running copy end.
void start_background_checkpoints();
void stop_background_checkpoints();
void wait_for_background_checkpoint();
// From how many pages in the log a copy is started beside the work, and
// from how many the writer copies itself (4000 and 16000; tests use less).
void set_checkpoint_pages(int start, int limit);
// Copies made by the store's thread since the process started.
uint64_t background_checkpoints();

// Errors: set last_error / last_error_file and return the number (inline,
// so that the compiler sees a failure is never 0).
inline int fail(int error, int file) {
  state().error = error;
  state().error_file = file;
  return error;
}
int ok();
int map_sqlite(int rc);
// ERR_DISK_FULL or ERR_READ_ONLY when a failed SQLite call ran into a full
// disk or missing write access, else 0.
int access_error(int rc);
// A failed statement: maps its code and notes it as the store's error.
int fail_sqlite(int rc, int file);

FileRt* file_rt(int file);
KeyRt* key_rt(int key_no);
sqlite3_stmt* prepare(Stmt& slot, const std::string& sql);
// The statement in `slot`, prepared on first use from make_sql().
template <typename MakeSql>
sqlite3_stmt* prepared(Stmt& slot, MakeSql make_sql) {
  return slot ? slot.get() : prepare(slot, make_sql());
}
[[nodiscard]] int exec(const char* sql);
std::string quoted(const std::string& name);
// SQL text from pieces (also keeps clear of a false -Wrestrict of GCC 12
// on literal + std::string).
std::string cat(std::initializer_list<std::string_view> parts);
std::string num(long v);

// Key building (keyed_store_keys.cpp).
std::string table_name(const std::string& file_name);
// The key of a record image whose stored bytes are `rec[0..len)`; false
// for a null key. A duplicates key gets the record position appended.
bool key_of_record(const KeyRt& k, const uint8_t* rec, int len, long pos, uint8_t* out);
int built_length(const KeyRt& k);  // segment bytes plus suffix
// Checks a declaration: 0 or an error with last_error_file set.
[[nodiscard]] int check_decl(const FileSetDecl& decl);
// The layout description kept per file in the database.
std::string layout_text(const DataFileDecl& f);
void write_serial(const FileRt& f, uint8_t* rec, int64_t serial);

// Cursors and reads (keyed_store_read.cpp).
struct Span {  // bytes a key found must begin with; empty: any key
  const uint8_t* data = nullptr;
  int len = 0;
};
void reset_cursors();
struct Row {
  long pos = 0;
  const uint8_t* rec = nullptr;
  int rec_len = 0;
  const uint8_t* key = nullptr;
  int key_len = 0;
};
void make_current(FileRt& f, long pos, const uint8_t* rec, int len);
void copy_out(const FileRt& f, const uint8_t* rec, int len, void* out);
// The key of the current record in `k`; false when none or a null key.
bool current_key(const KeyRt& k, std::vector<uint8_t>& out);
// Reads through key `k`; `match` (may be empty) is what the key found
// must begin with. Handles locking, copies out and makes current.
[[nodiscard]] int keyed_read(KeyRt& k, Query q, const uint8_t* target, int target_len, Span match,
               void* out, std::vector<uint8_t>* found_key);

// A search key of a duplicates key ends in position 0, which no entry has
// (positions start at 1): it stands for the key value itself. Greater and
// less-or-equal then mean beyond, or up to the last of, the records of
// that value; for them the position part is raised to its top in `buf`
// (MAX_BUILT_KEY bytes). Keys found in the index keep their position and
// compare entry by entry. Returns the target to use.
const uint8_t* value_target(const KeyRt& k, Query q, const uint8_t* key, uint8_t* buf);
// How much of a scan prefix counts: on a duplicates key a position part
// that is 0 is the search key's and not part of the prefix.
int value_prefix_length(const KeyRt& k, const uint8_t* prefix, int len);

// The same in the index alone: the key found and its record position.
[[nodiscard]] int index_read(KeyRt& k, Query q, const uint8_t* target, int target_len, Span match,
               std::vector<uint8_t>& found_key, long& pos);

// Locks (keyed_store_locks.cpp).
[[nodiscard]] int open_lock_file();
void close_lock_file();
bool lock_held(int file, long pos);
[[nodiscard]] bool locking();                       // the innermost scope is in mode 2
[[nodiscard]] int try_lock(int file, long pos);     // 0 or ERR_LOCKED; held by the innermost scope
void unlock(int file, long pos);
void release_all_locks();
[[nodiscard]] int check_not_locked_by_other(int file, long pos);

// Transactions (keyed_store_write.cpp).
bool in_batch();
void note_write_failure();
[[nodiscard]] int write_at_position(int file, long position, const uint8_t* record);
[[nodiscard]] long reserve_position(int file);

// Slots of the linked-record store (keyed_store_links.cpp): one table of
// 152-byte images by slot number. Created with the header image of a new
// store when missing: 0 or the store's error.
[[nodiscard]] int ensure_link_table(const uint8_t* new_header_slot);
// Slot `n` into `out` (152 bytes); `got` the bytes it holds (0 when
// missing). 0, ERR_NOT_FOUND for a missing slot, or the store's error.
[[nodiscard]] int read_link_slot(long n, uint8_t* out, int& got);
// Writes (or adds) slot `n`: 0 or the store's error (a failure inside a
// batch may have rolled it back: then the batch is lost).
[[nodiscard]] int write_link_slot(long n, const uint8_t* image);
// What one chain or one free writes is undone together: in a batch of its
// own, or inside the caller's batch in a savepoint (so a failure undoes
// only it, and the caller's batch goes on). `own_batch` tells which.
[[nodiscard]] int begin_link_unit(bool& own_batch);
[[nodiscard]] int end_link_unit(bool own_batch);
void undo_link_unit(bool own_batch);

// Where the database lives (keyed_store_volume.cpp): 0, or ERR_NETWORK_FS
// or ERR_READ_ONLY with error_name set. Writes nothing.
int check_volume(const std::string& db_path);
// After an I/O error: whether the disk, a quota or a size limit left no room.
bool out_of_room(const std::string& db_path);

// Schema (keyed_store_schema.cpp).
[[nodiscard]] int create_table(const FileRt& f, const std::string& table, bool with_indexes);
[[nodiscard]] int create_indexes(const FileRt& f, const std::string& table);
[[nodiscard]] int rebuild_table(FileRt& f);
// Whether the file's table and every index of it are in the database.
[[nodiscard]] bool table_complete(const FileRt& f);
// Creates the table (empty) or the indexes that are missing.
[[nodiscard]] int restore_missing_parts(const FileRt& f);
int key_number_of_error(const FileRt& f);  // from "UNIQUE constraint failed: t.kN"

}  // namespace store::ks
