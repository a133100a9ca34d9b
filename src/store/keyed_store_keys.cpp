// Key values: each segment encoded so that comparing the built keys byte by
// byte (as SQLite compares BLOBs) gives the key's order.
#include <cstring>
#include <set>

#include "platform/cp437.h"
#include "platform/dates.h"
#include "store/dictionary.h"
#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

namespace {

struct FoldTable {
  uint8_t map[256];
  constexpr FoldTable() : map() {
    for (int c = 0; c < 256; ++c) map[c] = platform::to_upper_437(uint8_t(c));
  }
};
constexpr FoldTable FOLD;

bool valid_mode(int mode) {
  int base = mode & 15;
  return mode >= 0 && mode < 32 && (base <= 6 || base == 8 || base == 9);
}

// Numbers are stored low byte first; big-endian with the sign bit flipped
// sorts signed integers, and for IEEE numbers negative values are inverted
// as a whole so that larger magnitudes come first.
void encode(const uint8_t* src, int len, int mode, uint8_t empty, uint8_t* out) {
  switch (mode & 15) {
    case 1:
    case 3:  // the serial number is written low byte first too
      for (int i = 0; i < len; ++i) out[i] = src[len - 1 - i];
      break;
    case 2:
      for (int i = 0; i < len; ++i) out[i] = FOLD.map[src[i]];
      break;
    case 4:
    case 5: {  // a field that may end early at a zero byte
      int n = 0;
      while (n < len && src[n] != 0) ++n;
      for (int i = 0; i < n; ++i) out[i] = (mode & 15) == 5 ? platform::to_upper_437(src[i]) : src[i];
      std::memset(out + n, empty, size_t(len - n));
      break;
    }
    case 6:  // the two year digits of a date: 1980-1999 before 2000-2079
      platform::encode_two_digit_year(src, out);
      break;
    case 8:
      for (int i = 0; i < len; ++i) out[i] = src[len - 1 - i];
      out[0] ^= 0x80;
      break;
    case 9:
      for (int i = 0; i < len; ++i) out[i] = src[len - 1 - i];
      if (out[0] & 0x80) {
        for (int i = 0; i < len; ++i) out[i] = uint8_t(~out[i]);
      } else {
        out[0] ^= 0x80;
      }
      break;
    default:
      std::memcpy(out, src, size_t(len));
      break;
  }
  if (mode & 16)
    for (int i = 0; i < len; ++i) out[i] = uint8_t(~out[i]);
}

}  // namespace

int built_length(const KeyRt& k) { return k.segment_bytes + (k.duplicates ? DUP_SUFFIX : 0); }

bool key_of_record(const KeyRt& k, const uint8_t* rec, int len, long pos, uint8_t* out) {
  const uint8_t empty = uint8_t(k.decl.empty_char);
  bool all_empty = true;
  int at = 0;
  uint8_t raw[MAX_KEY_LENGTH];
  for (const KeySegment& s : k.decl.segments) {
    const uint8_t* src = rec + s.position;
    int base = s.mode & 15;
    if (s.position + s.length > len || base == 4 || base == 5) {
      // Bytes past a short record, or after the end of a variable field,
      // count as the empty character.
      int n = 0;
      while (n < s.length && s.position + n < len && !((base == 4 || base == 5) && rec[s.position + n] == 0)) {
        raw[n] = rec[s.position + n];
        ++n;
      }
      std::memset(raw + n, empty, size_t(s.length - n));
      src = raw;
    }
    if (k.decl.null_key)
      for (int i = 0; i < s.length && all_empty; ++i) all_empty = src[i] == empty;
    encode(src, s.length, s.mode, empty, out + at);
    at += s.length;
  }
  if (k.duplicates) {
    uint32_t p = uint32_t(pos);
    out[at] = uint8_t(p >> 24);
    out[at + 1] = uint8_t(p >> 16);
    out[at + 2] = uint8_t(p >> 8);
    out[at + 3] = uint8_t(p);
  }
  return !(k.decl.null_key && all_empty);
}

void write_serial(const FileRt& f, uint8_t* rec, int64_t serial) {
  for (int key_no : f.keys) {
    const KeyRt* k = key_rt(key_no);
    for (const KeySegment& s : k->decl.segments) {
      if ((s.mode & 15) != 3) continue;
      uint64_t v = uint64_t(serial);
      for (int i = 0; i < s.length; ++i) {
        rec[s.position + i] = uint8_t(v);
        v >>= 8;
      }
    }
  }
}

std::string layout_text(const DataFileDecl& f) {
  std::string t;
  auto put = [&t](const char* label, int v) {
    t += label;
    t += std::to_string(v);
  };
  put("length ", f.record_length);
  put(" mode ", f.file_mode & 4);
  for (const KeyDecl& k : f.keys) {
    put(" | key ", k.key_length);
    put(" dup ", k.duplicates ? 1 : 0);
    put(" null ", k.null_key ? 1 : 0);
    put(" empty ", k.empty_char);
    for (const KeySegment& s : k.segments) {
      put(" ", s.position);
      put(":", s.length);
      put(":", s.mode);
    }
  }
  return t;
}

namespace {

bool valid_table_name(const std::string& n) {
  if (n.empty() || n.size() > 64) return false;
  if (!(n[0] >= 'a' && n[0] <= 'z')) return false;
  for (char c : n)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return n.rfind("sqlite", 0) != 0 && n.rfind("auftrag_", 0) != 0;
}

}  // namespace

// The data file's name without directory and extension, in small letters
// (names were DOS file names, so case never told two files apart).
std::string table_name(const std::string& file_name) {
  size_t from = file_name.find_last_of("/\\");
  std::string base = file_name.substr(from == std::string::npos ? 0 : from + 1);
  base = base.substr(0, base.find('.'));
  std::string t;
  for (char c : base) t += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return t;
}

int check_decl(const FileSetDecl& decl) {
  std::set<int> numbers;
  std::set<std::string> names;
  for (const DataFileDecl& f : decl.files) {
    if (f.file_number < 0 || f.file_number > MAX_NUMBER) return fail(ERR_BAD_FILE, f.file_number);
    if (!numbers.insert(f.file_number).second) return fail(ERR_DUPLICATE_NUMBER, f.file_number);
    std::string t = table_name(f.name);
    if (!valid_table_name(t) || !names.insert(t).second) return fail(ERR_BAD_FILE, f.file_number);
    if (f.record_length < 1 || f.record_length > WORK_RECORD_SIZE) return fail(ERR_BAD_LENGTH, f.file_number);
    if (f.keys.size() > 5) return fail(ERR_TOO_MANY_KEYS, f.file_number);
  }
  for (const DataFileDecl& f : decl.files) {
    for (const KeyDecl& k : f.keys) {
      if (k.key_number < 0 || k.key_number > MAX_NUMBER) return fail(ERR_BAD_FILE, k.key_number);
      if (!numbers.insert(k.key_number).second) return fail(ERR_DUPLICATE_NUMBER, k.key_number);
      if (k.segments.empty() || k.segments.size() > 5) return fail(ERR_TOO_MANY_SEGMENTS, k.key_number);
      int sum = 0;
      for (const KeySegment& s : k.segments) {
        if (!valid_mode(s.mode) || s.length < 1 || s.position < 0 || s.position + s.length > f.record_length)
          return fail(ERR_BAD_SEGMENT, k.key_number);
        if ((s.mode & 15) == 3 && s.length > 8) return fail(ERR_BAD_SEGMENT, k.key_number);
        if ((s.mode & 15) == 6 && s.length != 2) return fail(ERR_BAD_SEGMENT, k.key_number);
        sum += s.length;
      }
      if (sum > MAX_KEY_LENGTH || k.key_length != sum + (k.duplicates ? DUP_SUFFIX : 0))
        return fail(ERR_KEY_LENGTH, k.key_number);
    }
  }
  return ok();
}

}  // namespace ks

int build_key(int key_no, const void* record, void* key_buffer) {
  ks::KeyRt* k = ks::key_rt(key_no);
  if (!k) return ks::fail(ERR_BAD_FILE, key_no);
  const ks::FileRt* f = ks::file_rt(k->file);
  // A search key: a duplicates key ends in position 0, the lowest entry of
  // that value.
  ks::key_of_record(*k, static_cast<const uint8_t*>(record), f->decl.record_length, 0, static_cast<uint8_t*>(key_buffer));
  ks::ok();
  return ks::built_length(*k);
}

int key_length(int key_no) {
  const ks::KeyRt* k = ks::key_rt(key_no);
  return k ? ks::built_length(*k) : 0;
}

int key_file(int key_no) {
  const ks::KeyRt* k = ks::key_rt(key_no);
  return k ? k->file : -1;
}

int record_length(int file) {
  const ks::FileRt* f = ks::file_rt(file);
  return f ? f->decl.record_length : 0;
}

}  // namespace store
