#pragma once
// The file set as AUFTRAG.CTP declares it.
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct KeySegment {
  int position = 0;  // byte position in the record
  int length = 0;
  int mode = 0;      // 0 as stored, 1 reversed, 2 folded, 3 serial, 4/5 variable, 6 two-digit year, 8 int, 9 float, +16 descending
};

struct KeyDecl {
  int key_number = 0;
  std::string file_name;  // index file name (members share their index file's name)
  int key_length = 0;
  int key_type = 0;
  int duplicates = 0;     // 1: record position appended (4 bytes)
  int null_key = 0;       // 1: a key of only `empty_char` is not entered
  int empty_char = 0;
  std::vector<KeySegment> segments;
};

struct DataFileDecl {
  int file_number = 0;
  std::string name;
  int record_length = 0;
  int extension_step = 0;
  int file_mode = 0;  // bit 2 (value 4): variable-length records
  std::vector<KeyDecl> keys;
};

struct FileSetDecl {
  int index_buffers = 0, index_file_numbers = 0, node_size = 0, data_file_count = 0;
  std::vector<DataFileDecl> files;
};

// Parses the text of AUFTRAG.CTP. Returns 0, or the error number with
// `error_file` set to the file or key number concerned (0 when none):
// 103 initialisation incomplete, 104 more than 80 files, 106 data-file
// record incomplete, 107 more than 5 keys, 108 member key number out of
// sequence, 109 more than 5 segments, 110 segment record incomplete,
// 111 index-file record incomplete, 115 key length differs from segments,
// 117 member record incomplete, 46 file number given twice, 22 file number
// beyond the declared count.
// Values that cannot be used count as an incomplete record of their kind:
// fewer than 3 index buffers or a node size below 1 (103); a record length
// below 1 or a file name with other than letters, digits, '_', '.', '-'
// (106); flags other than 0/1 (111, 117); a segment that does not lie inside
// the record or has an unknown mode (110); members beyond the data file's
// key count (111, or 107 when that makes more than 5). A key longer than 64
// gives 115. Numbers of data files and keys share one range, 0 up to index
// file numbers + data files - 1.
[[nodiscard]] int parse_file_set(std::string_view text, FileSetDecl& out, int& error_file);

// Reads and parses a parameter file; 102 when it cannot be opened.
[[nodiscard]] int read_file_set(const char* path, FileSetDecl& out, int& error_file);

}  // namespace store
