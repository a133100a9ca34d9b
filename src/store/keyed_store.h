#pragma once
// The keyed record store: every data file of the file set with up to five
// indexes, on one SQLite database in the working directory. Every operation
// returns 0 or an error number and sets last_error / last_error_file.
#include <cstdint>

namespace store {

// Error numbers.
constexpr int ERR_NONE = 0;
constexpr int ERR_NOT_FOUND = 101;
constexpr int ERR_LOCKED = 42;
constexpr int ERR_DUPLICATE_KEY = 2;   // add/rewrite would duplicate a unique key
constexpr int ERR_NO_CURRENT = 100;    // no current record for rewrite/delete/next
constexpr int ERR_BAD_FILE = 48;       // file or key number not in the file set
constexpr int ERR_NOT_OPEN = 47;       // no file set open
constexpr int ERR_IO = 35;             // database write failed (disk full, I/O)
constexpr int ERR_DATABASE = 12;       // database cannot be opened or is not ours
constexpr int ERR_BAD_LENGTH = 153;    // variable-length record size out of range

int last_error();
int last_error_file();

struct FileSetDecl;
constexpr const char* DATABASE_NAME = "auftrag.db";  // in the working directory

// Reads the parameter file and opens (creating when missing) every file.
int open_file_set(const char* ctp_path);
// The same from a parsed declaration (tests, tools).
int open_file_set_decl(const FileSetDecl& decl, const char* database_path = DATABASE_NAME);
// Shown while an upgrade rebuilds a changed key from the records.
void set_rebuild_progress(void (*progress)(const char* file_name, long done, long total));
int close_file_set();
bool file_set_open();
int flush_disk_buffers();  // commit point

// Keyed reads into `record` (the file's record length is copied).
int read_equal(int key_no, const void* key, void* record);
int read_greater_or_equal(int key_no, const void* key, void* record);
int read_less_or_equal(int key_no, const void* key, void* record);
int read_greater(int key_no, const void* key, void* record);
int read_less(int key_no, const void* key, void* record);
int read_first(int key_no, void* record);
int read_last(int key_no, void* record);
int read_next(int key_no, void* record);
int read_previous(int key_no, void* record);

// Prefix scans.
int set_first(int key_no, const void* key, void* record, int prefix_len);
int set_last(int key_no, const void* key, void* record, int prefix_len);
int set_next(int key_no, void* record);
int set_previous(int key_no, void* record);
int set_from_current(int key_no, void* record, int prefix_len);
int allocate_sets(int n);
int select_set(int slot);
int free_sets();

// Changes of the current record.
int add_record(int file, const void* record);
int rewrite_record(int file, const void* record);
int delete_record(int file);

// Variable-length files.
int add_variable_record(int file, const void* record, int length);
int rewrite_variable_record(int file, const void* record, int length);
int delete_variable_record(int file);
int variable_record_length(int file);  // length of the current record, or -1
int read_variable_record(int file, void* buffer, int size);

// Key value of a record image for key `key_no`; returns its length.
int build_key(int key_no, const void* record, void* key_buffer);
int key_length(int key_no);
int key_file(int key_no);  // data file of a key, -1 when unknown
int record_length(int file);

// Index-only: copy the key found into `key_out` and return the record
// position (0: none).
long find_key(int key_no, const void* key, void* key_out);
long first_key(int key_no, void* key_out);
long next_key(int key_no, void* key_out);
long greater_key(int key_no, const void* key, void* key_out);
long less_key(int key_no, const void* key, void* key_out);

// Direct access by record position.
long new_record(int file);
int read_at(int file, long position, void* record);
int write_at(int file, long position, const void* record);
long current_position(int file);

// Locking across processes: mode 2 locks every record read from now on,
// 1 releases what was locked and keeps mode 2 off, 0 releases all.
int set_lock_mode(int mode);
int lock_record(int file, long position, int mode);  // mode 1 lock, 0 release

// Batches (import tools): one transaction; what was reported done stays.
int begin_batch();
int end_batch();

}  // namespace store
