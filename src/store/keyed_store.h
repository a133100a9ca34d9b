#pragma once
// The keyed record store: every data file of the file set with up to five
// indexes, on one SQLite database in the working directory. Every operation
// returns 0 or an error number and sets last_error / last_error_file.
#include <cstdint>
#include <memory>
#include <string>

namespace store {

// Error numbers. 101 and 42 are the store's documented results (42 also
// when another instance keeps the database busy beyond 5 s); the
// declaration errors are those of the parameter file. The others are ours:
//     2  add/rewrite would duplicate a unique key (last_error_file: key)
//    12  database cannot be opened, is damaged or is not ours
//        (last_error_name: the database file)
//    13  no write access to the company directory or the database file
//        (last_error_name: the file or directory)
//    14  the company directory is on a network file system, where the
//        database's locks do not hold (last_error_name: the directory)
//    35  a write failed (I/O error); the store is as before
//    36  the disk is full; the store is as before
//    47  no file set open
//    48  file or key number not in the file set, a bad file name, or a
//        lock mode other than 0, 1, 2
//   100  no current record for rewrite/delete/next
//   116  key segment outside the record or of an unknown mode
//   153  record length out of range (variable-length: shorter than the
//        fixed part or longer than MAX_VARIABLE_RECORD; buffer too small)
//   154  scan set not allocated
//   155  the declared record length would cut data off stored records
//        (last_error_name: the data file; last_length_conflict())
//   156  the parameter file lacks a data file or key the program uses
//        (last_error_file: the file slot or key number)
constexpr int ERR_NONE = 0;
constexpr int ERR_NOT_FOUND = 101;
constexpr int ERR_LOCKED = 42;
constexpr int ERR_DUPLICATE_KEY = 2;   // add/rewrite would duplicate a unique key
constexpr int ERR_NO_CURRENT = 100;    // no current record for rewrite/delete/next
constexpr int ERR_BAD_FILE = 48;       // file or key number not in the file set
constexpr int ERR_NOT_OPEN = 47;       // no file set open
constexpr int ERR_IO = 35;             // database write failed (I/O)
constexpr int ERR_DISK_FULL = 36;      // database write failed: no room on the disk
constexpr int ERR_DATABASE = 12;       // database cannot be opened or is not ours
constexpr int ERR_READ_ONLY = 13;      // no write access to directory or database
constexpr int ERR_NETWORK_FS = 14;     // company directory on a network file system
constexpr int ERR_BAD_LENGTH = 153;    // variable-length record size out of range
constexpr int ERR_BAD_SET = 154;       // scan set slot not allocated
constexpr int ERR_RECORDS_CUT = 155;   // shorter record length would lose data
constexpr int ERR_FILE_SET_INCOMPLETE = 156;  // a data file or key of the program missing
constexpr int ERR_DUPLICATE_NUMBER = 46;
constexpr int ERR_TOO_MANY_KEYS = 107;
constexpr int ERR_TOO_MANY_SEGMENTS = 109;
constexpr int ERR_KEY_LENGTH = 115;
constexpr int ERR_BAD_SEGMENT = 116;
constexpr int MAX_VARIABLE_RECORD = 1 << 20;

[[nodiscard]] int last_error();
[[nodiscard]] int last_error_file();
// The file a database error concerns (the database path), else "".
[[nodiscard]] const char* last_error_name();
// Behind ERR_RECORDS_CUT: the length of the stored records and the
// shorter one the parameter file declares.
struct LengthConflict {
  int stored = 0;
  int declared = 0;
};
[[nodiscard]] LengthConflict last_length_conflict();

// The database's locks hold only on a local file system. The probe
// returns the statfs type magic of a directory, or -1 when it cannot be
// told; tests replace it (nullptr: the real statfs).
using FileSystemProbe = long (*)(const char* directory);
void set_file_system_probe(FileSystemProbe probe);
// Whether a statfs type magic is one of the network file systems
// (NFS, SMB/CIFS, AFS, Coda, NCP, 9P, Ceph, Lustre).
[[nodiscard]] bool network_file_system(long type_magic);

struct FileSetDecl;
constexpr const char* DATABASE_NAME = "auftrag.db";  // in the working directory

// Reads the parameter file and opens (creating when missing) every file.
[[nodiscard]] int open_file_set(const char* ctp_path);
// The same from a parsed declaration (tests, tools).
[[nodiscard]] int open_file_set_decl(const FileSetDecl& decl, const char* database_path = DATABASE_NAME);
// Shown while an upgrade rebuilds a changed key from the records.
void set_rebuild_progress(void (*progress)(const char* file_name, long done, long total));
[[nodiscard]] int close_file_set();
bool file_set_open();
[[nodiscard]] int flush_disk_buffers();  // commit point
// Integrity of the database and of every key against its record; 0 or
// ERR_DATABASE with last_error_file the file at fault (-1: the database).
[[nodiscard]] int check_file_set();

// Keyed reads into `record` (the file's record length is copied).
[[nodiscard]] int read_equal(int key_no, const void* key, void* record);
[[nodiscard]] int read_greater_or_equal(int key_no, const void* key, void* record);
[[nodiscard]] int read_less_or_equal(int key_no, const void* key, void* record);
[[nodiscard]] int read_greater(int key_no, const void* key, void* record);
[[nodiscard]] int read_less(int key_no, const void* key, void* record);
[[nodiscard]] int read_first(int key_no, void* record);
[[nodiscard]] int read_last(int key_no, void* record);
[[nodiscard]] int read_next(int key_no, void* record);
[[nodiscard]] int read_previous(int key_no, void* record);

// Prefix scans.
[[nodiscard]] int set_first(int key_no, const void* key, void* record, int prefix_len);
[[nodiscard]] int set_last(int key_no, const void* key, void* record, int prefix_len);
[[nodiscard]] int set_next(int key_no, void* record);
[[nodiscard]] int set_previous(int key_no, void* record);
[[nodiscard]] int set_from_current(int key_no, void* record, int prefix_len);
[[nodiscard]] int allocate_sets(int n);
[[nodiscard]] int select_set(int slot);
[[nodiscard]] int free_sets();

// Changes of the current record.
[[nodiscard]] int add_record(int file, const void* record);
[[nodiscard]] int rewrite_record(int file, const void* record);
[[nodiscard]] int delete_record(int file);

// Variable-length files.
[[nodiscard]] int add_variable_record(int file, const void* record, int length);
[[nodiscard]] int rewrite_variable_record(int file, const void* record, int length);
[[nodiscard]] int delete_variable_record(int file);
[[nodiscard]] int variable_record_length(int file);  // length of the current record, or -1
[[nodiscard]] int read_variable_record(int file, void* buffer, int size);

// Key value of a record image for key `key_no`; returns its length
// (ERR_BAD_FILE for an unknown key, whose reads then fail the same way).
[[nodiscard]] int build_key(int key_no, const void* record, void* key_buffer);
[[nodiscard]] int key_length(int key_no);
[[nodiscard]] int key_file(int key_no);  // data file of a key, -1 when unknown
[[nodiscard]] int record_length(int file);

// Index-only: copy the key found into `key_out` and return the record
// position (0: none).
[[nodiscard]] long find_key(int key_no, const void* key, void* key_out);
[[nodiscard]] long first_key(int key_no, void* key_out);
[[nodiscard]] long next_key(int key_no, void* key_out);
[[nodiscard]] long greater_key(int key_no, const void* key, void* key_out);
[[nodiscard]] long less_key(int key_no, const void* key, void* key_out);

// Walks one index entry by entry (key values and record positions; no
// record is read, nothing is locked, the current record and the position
// of next_key stay). One statement stays open between the steps, so a
// long walk costs one seek. A read or write in between closes it, as it
// does every scan; the next step then seeks again after the entry it
// returned last.
class IndexWalk {
 public:
  explicit IndexWalk(int key_no);
  ~IndexWalk();
  IndexWalk(const IndexWalk&) = delete;
  IndexWalk& operator=(const IndexWalk&) = delete;

  // The walk goes on after `key` (forward) or before it, with `inclusive`
  // from `key` itself; `key` has the key's whole length (a search key as
  // build_key makes it, or a key found in the index). Null: from the
  // first (forward) or last entry.
  void start(const void* key, bool forward, bool inclusive = false);
  // The next entry: its key into `key_out` (the key's length) and its
  // record position; 0 at the end (101) or on an error (last_error).
  [[nodiscard]] long step(void* key_out);
  // The same with the entry's record copied into `record_out` (the file's
  // record length), read in the same statement: a walk over records (a
  // list) costs one seek, not one per record. The record is not made
  // current and is not locked.
  [[nodiscard]] long step(void* key_out, void* record_out);
  int key_no() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Direct access by record position.
[[nodiscard]] long new_record(int file);
[[nodiscard]] int read_at(int file, long position, void* record);
[[nodiscard]] int write_at(int file, long position, const void* record);
[[nodiscard]] long current_position(int file);

// Locking across processes: mode 2 locks every record read from now on
// (another instance reading it under mode 2 gets 42 until it is released
// or our process ends); 1 releases what was locked and keeps the mode;
// 0 releases and ends mode 2. Writes of a record another instance holds
// give 42. set_lock_mode fails only for another mode, so a constant
// mode's result may be discarded.
//
// Locks belong to the innermost lock scope: set_lock_mode and
// lock_record act on it alone, 1 and 0 release only its locks, and its
// end releases them too. A record an outer scope holds stays the outer
// scope's. Every module that sets a lock mode does so in its own scope,
// so what it calls cannot release its locks, nor it those of its caller.
[[nodiscard]] int set_lock_mode(int mode);
[[nodiscard]] int lock_record(int file, long position, int mode);  // mode 1 lock, 0 release
// A new innermost scope in `mode` (2, or 0); its depth for the end.
[[nodiscard]] int begin_lock_scope(int mode);
// Ends the scope of that depth and those inside it, releasing their locks.
void end_lock_scope(int depth);

class LockScope {
 public:
  explicit LockScope(int mode = 2) : depth_(begin_lock_scope(mode)) {}
  ~LockScope() { end_lock_scope(depth_); }
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;

 private:
  int depth_;
};

// Notes the program keeps with the database, by name (what was imported
// into it, for instance): they live and go with the database file, not
// beside it. A write inside a batch is part of the batch.
[[nodiscard]] int read_store_note(const char* name, std::string& value);  // 0 or ERR_NOT_FOUND
[[nodiscard]] int write_store_note(const char* name, const std::string& value);

// Batches (import tools): the writes between them form one transaction,
// committed by end_batch and by flush_disk_buffers. Only then are they
// done; a failure before loses the writes since the last commit and
// end_batch reports it.
[[nodiscard]] int begin_batch();
[[nodiscard]] int end_batch();
// Undoes every write since the batch began (or since a commit inside it)
// and ends it; a batch around it then loses its writes too and reports
// ERR_IO at its end. For changes of several records that must happen
// together or not at all.
[[nodiscard]] int cancel_batch();

}  // namespace store
