/*
 * Reads the text that declares a set of data files with their keys into a FileSetDecl and stops at
 * the first error. read_file_set loads the text and parse_file_set runs a Parser over it, which
 * works downwards: run takes the general numbers, data_file one file, index_file an index with its
 * member keys, segments the parts of one key. All of them advance the same word cursor, so the
 * order of the reads is the file format. The result is 0 or an error code, with error_file set to
 * the file or key number concerned, or 0 where none is known.
 */
#include "store/file_set.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace store {

namespace {

constexpr int MAX_FILES = 80;
// Counted per data file, with the member keys of its index files included.
constexpr int MAX_KEYS = 5;
constexpr int MAX_SEGMENTS = 5;
// The limit includes the 4 bytes that a key with duplicates has beyond its segments.
constexpr int MAX_KEY_LENGTH = 64;
constexpr int MAX_NAME = 64;

// Whitespace-separated words, read like the original fscanf: a record is
// incomplete when a word is missing or a number is not a number.
struct Words {
  std::string_view text;
  size_t pos = 0;

  // Line ends are blanks like any other, so a declaration may be spread over lines freely. At the
  // end of the text `w` is left unchanged.
  bool next(std::string_view& w) {
    while (pos < text.size() && is_space(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    size_t start = pos;
    while (pos < text.size() && !is_space(text[pos])) ++pos;
    // The word is a view into the text, so the text must outlive it; name() makes a copy for that
    // reason.
    w = text.substr(start, pos - start);
    return true;
  }
  // `v` is written only on success, so a number field that could not be read keeps its earlier
  // value.
  bool number(int& v) {
    std::string_view w;
    if (!next(w)) return false;
    size_t i = 0;
    bool negative = false;
    if (w[0] == '-' || w[0] == '+') {
      negative = w[0] == '-';
      i = 1;
    }
    // Nine digits at most, without the sign but with leading zeros: 999999999 is accepted,
    // 0000000012 is not.
    if (i == w.size() || w.size() - i > 9) return false;  // no digits, or beyond int range
    long n = 0;
    for (; i < w.size(); ++i) {
      if (w[i] < '0' || w[i] > '9') return false;
      n = n * 10 + (w[i] - '0');
    }
    v = int(negative ? -n : n);
    return true;
  }
  bool name(std::string& s) {
    std::string_view w;
    if (!next(w)) return false;
    s.assign(w);
    return true;
  }
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
};

// File names become names in the database and on disk: plain characters only.
bool usable_name(const std::string& s) {
  // Refusing a leading point rules out "." and ".."; with no slash allowed below, a name cannot
  // lead into another directory.
  if (s.empty() || s.size() > MAX_NAME || s[0] == '.') return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
          c == '-'))
      return false;
  return true;
}

bool valid_segment_mode(int mode) {
  // 16 may be added to a base mode, so 0..6, 8 and 9 are valid, and so are 16..22, 24 and 25; 7,
  // 10 and 23 are not.
  int base = mode >= 16 ? mode - 16 : mode;
  return mode >= 0 && mode < 32 && (base <= 6 || base == 8 || base == 9);
}

struct Parser {
  Words in;
  // This and error_file refer to the caller's variables, so a failed run leaves what it had
  // already stored there.
  FileSetDecl& out;
  int& error_file;
  std::vector<bool> used;  // file and key numbers share one range

  // Returns the code it is given, so that a caller can note the number and leave in one statement.
  int fail(int code, int file) {
    error_file = file;
    return code;
  }

  // 22 beyond the declared numbers, 46 given twice, else 0.
  int take_number(int n) {
    // With 10 index file numbers and 3 data files the numbers 0..12 are valid and 13 gives 22. A
    // key may not reuse a data file's number either.
    if (n < 0 || size_t(n) >= used.size()) return 22;
    if (used[size_t(n)]) return 46;
    used[size_t(n)] = true;
    return 0;
  }

  // The caller has checked the flags and the count; `duplicates` must be 0 or 1 for the length sum
  // below.
  int segments(KeyDecl& key, int count, int record_length) {
    for (int s = 0; s < count; ++s) {
      KeySegment seg;
      if (!in.number(seg.position) || !in.number(seg.length) || !in.number(seg.mode)) return fail(110, key.key_number);
      // A segment outside the record would make every key built from it read
      // beyond the record image.
      if (seg.position < 0 || seg.length < 1 || seg.position > record_length - seg.length ||
          !valid_segment_mode(seg.mode))
        return fail(110, key.key_number);
      key.segments.push_back(seg);
    }
    // The declared key length must match exactly: segments of 10 and 6 bytes need 16, or 20 with
    // duplicates.
    int total = key.duplicates ? 4 : 0;
    for (const KeySegment& seg : key.segments) total += seg.length;
    if (total != key.key_length || key.key_length > MAX_KEY_LENGTH) return fail(115, key.key_number);
    return 0;
  }

  bool flags_valid(const KeyDecl& k) {
    return k.duplicates >= 0 && k.duplicates <= 1 && k.null_key >= 0 && k.null_key <= 1 && k.empty_char >= 0 &&
           k.empty_char <= 255 && k.key_length >= 1;
  }

  // One index file and its members; `room` is how many keys the data file
  // still expects.
  int index_file(DataFileDecl& file, int room) {
    KeyDecl key;
    int members = 0, extension = 0, mode = 0, count = 0;
    // Until the key's own number is read, an error can only name the data file; after that it
    // names the key.
    if (!in.number(key.key_number)) return fail(111, file.file_number);
    if (!in.name(key.file_name) || !in.number(key.key_length) || !in.number(key.key_type) ||
        !in.number(key.duplicates) || !in.number(members) || !in.number(extension) || !in.number(mode) ||
        !in.number(key.null_key) || !in.number(key.empty_char) || !in.number(count))
      return fail(111, key.key_number);
    if (!usable_name(key.file_name) || !flags_valid(key) || members < 0 || extension < 0 || mode < 0 || count < 1)
      return fail(111, key.key_number);
    if (count > MAX_SEGMENTS) return fail(109, key.key_number);
    // The index's own key takes one place, so with room for 4 at most 3 members fit. Too many
    // gives 107 when the file would pass MAX_KEYS, else 111: 2 members with room for 2 in a file
    // without keys give 111, 5 members give 107.
    if (members >= room) return fail(file.keys.size() + size_t(members) + 1 > MAX_KEYS ? 107 : 111, key.key_number);
    if (int rc = take_number(key.key_number)) return fail(rc, key.key_number);
    if (int rc = segments(key, count, file.record_length)) return rc;
    // Number and name are copied before the move below, since the members still need both.
    int first = key.key_number;
    std::string index_name = key.file_name;
    file.keys.push_back(std::move(key));

    for (int m = 1; m <= members; ++m) {
      KeyDecl member;
      // A member's entry in the text has no name; it shares the index file of the first key.
      member.file_name = index_name;
      if (!in.number(member.key_number)) return fail(117, first);
      if (!in.number(member.key_length) || !in.number(member.key_type) || !in.number(member.duplicates) ||
          !in.number(member.null_key) || !in.number(member.empty_char) || !in.number(count))
        return fail(117, member.key_number);
      // Members are numbered without gaps after the first key: after 7 come 8 and 9.
      if (member.key_number != first + m) return fail(108, member.key_number);
      if (!flags_valid(member) || count < 1) return fail(117, member.key_number);
      if (count > MAX_SEGMENTS) return fail(109, member.key_number);
      if (int rc = take_number(member.key_number)) return fail(rc, member.key_number);
      if (int rc = segments(member, count, file.record_length)) return rc;
      file.keys.push_back(std::move(member));
    }
    return 0;
  }

  int data_file() {
    DataFileDecl file;
    int key_count = 0;
    if (!in.number(file.file_number)) return fail(106, 0);
    if (!in.name(file.name) || !in.number(file.record_length) || !in.number(file.extension_step) ||
        !in.number(file.file_mode) || !in.number(key_count))
      return fail(106, file.file_number);
    if (!usable_name(file.name) || file.record_length < 1 || file.extension_step < 0 || file.file_mode < 0 ||
        key_count < 0)
      return fail(106, file.file_number);
    if (key_count > MAX_KEYS) return fail(107, file.file_number);
    if (int rc = take_number(file.file_number)) return fail(rc, file.file_number);
    // Each successful call adds at least one key and never more than the room it is given, so the
    // loop ends at exactly key_count.
    while (int(file.keys.size()) < key_count)
      if (int rc = index_file(file, key_count - int(file.keys.size()))) return rc;
    // Reached only when all keys of the file were accepted, so `out` never holds a file with part
    // of its keys.
    out.files.push_back(std::move(file));
    return 0;
  }

  int run() {
    if (!in.number(out.index_buffers) || !in.number(out.index_file_numbers) || !in.number(out.node_size) ||
        !in.number(out.data_file_count))
      return fail(103, 0);
    if (out.index_buffers < 3 || out.index_file_numbers < 0 || out.node_size < 1 || out.data_file_count < 0)
      return fail(103, 0);
    // Checked before `used` is sized from the same sum, which keeps that table to 80 entries at
    // most.
    if (long(out.index_file_numbers) + out.data_file_count > MAX_FILES) return fail(104, 0);
    used.assign(size_t(out.index_file_numbers + out.data_file_count), false);
    // Reading ends with the last declared file; words after it are not looked at.
    for (int i = 0; i < out.data_file_count; ++i)
      if (int rc = data_file()) return rc;
    return 0;
  }
};

}  // namespace

int parse_file_set(std::string_view text, FileSetDecl& out, int& error_file) {
  out = FileSetDecl{};
  error_file = 0;
  Parser p{Words{text}, out, error_file, {}};
  int rc = p.run();
  // Only the files are dropped; the general numbers read so far stay in `out`.
  if (rc != 0) out.files.clear();
  return rc;
}

int read_file_set(const char* path, FileSetDecl& out, int& error_file) {
  out = FileSetDecl{};
  error_file = 0;
  std::error_code ec;
  // Some platforms let a directory be opened as a stream, so it is refused first. With `ec` the
  // test does not throw; a missing path passes it and fails at the opening.
  if (!path || std::filesystem::is_directory(path, ec)) return 102;
  std::ifstream f(path, std::ios::binary);
  if (!f) return 102;
  std::ostringstream text;
  text << f.rdbuf();
  // An empty file is no read error: it sets a failure state on `text` only, and the parser then
  // returns 103.
  if (f.bad()) return 102;
  return parse_file_set(text.str(), out, error_file);
}

}  // namespace store
