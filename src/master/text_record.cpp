#include "master/text_record.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace master {

namespace {

constexpr int KEY_BUFFER = 128;

int text_key(const TextRecord& t) { return store::key_number(t.file, 1); }

// Resizes without throwing; false leaves the bytes as they were.
bool resize_bytes(TextRecord& t, size_t n) {
  try {
    t.bytes.resize(n, ' ');
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Makes the stored text the current record of its file (locking it when
// lock mode 2 is on). The read copies at most the file's declared record
// length; the scratch image is large enough for any of it.
int position_on(const TextRecord& t) {
  std::vector<uint8_t> image;
  try {
    image.assign(size_t(std::max(store::record_length(t.file), 0)) + size_t(t.length()) + store::WORK_RECORD_SIZE,
                 ' ');
  } catch (const std::bad_alloc&) {
    return store::ERR_IO;
  }
  std::memcpy(image.data(), t.bytes.data(), size_t(std::min(t.length(), int(image.size()))));
  uint8_t key[KEY_BUFFER] = {};
  (void)store::build_key(text_key(t), image.data(), key);
  return store::read_equal(text_key(t), key, image.data());
}

// The current record of the file into `out`, whole. -1 when out of memory.
int take_current(int file, std::vector<uint8_t>& out) {
  int len = store::variable_record_length(file);
  if (len < 0) return store::last_error() ? store::last_error() : store::ERR_NOT_FOUND;
  try {
    out.assign(size_t(len), ' ');
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return len > 0 ? store::read_variable_record(file, out.data(), len) : 0;
}

// The stored text into t.bytes, cut to whole lines and at least one line,
// the key kept as the caller gave it.
int load_current(TextRecord& t) {
  std::vector<uint8_t> stored;
  int rc = take_current(t.file, stored);
  if (rc != 0) return rc;
  int n = t.width > 0 ? (int(stored.size()) - t.key_length) / t.width : 0;
  if (n < 1) n = 1;
  std::vector<uint8_t> key(t.bytes.begin(), t.bytes.begin() + t.key_length);
  if (!resize_bytes(t, size_t(t.key_length + n * t.width))) return -1;
  std::fill(t.bytes.begin(), t.bytes.end(), uint8_t(' '));
  size_t body = std::min(stored.size(), t.bytes.size());
  if (body > size_t(t.key_length))
    std::memcpy(t.bytes.data() + t.key_length, stored.data() + t.key_length, body - size_t(t.key_length));
  std::memcpy(t.bytes.data(), key.data(), key.size());
  t.length_as_read = int(stored.size());
  return 0;
}

bool is_blank_line(TextRecord& t, int n) {
  const uint8_t* line = t.line(n);
  return std::all_of(line, line + t.width, [](uint8_t c) { return c <= ' '; });
}

}  // namespace

int text_line_width(int file) {
  if (file < 0 || file >= store::FILE_TABLE_SIZE) return 0;
  const store::FileDictionary& d = store::working_records().dict[file];
  if (!d.loaded || d.fields.size() < 2) return 0;
  return std::max<int>(d.fields[1].length, 0);
}

bool init_text(TextRecord& t, int file, const void* key, int key_length) {
  t.file = file;
  t.key_length = key_length;
  t.width = text_line_width(file);
  t.length_as_read = 0;
  t.bytes.clear();
  if (key_length < 0 || t.width <= 0) return false;
  if (!resize_bytes(t, size_t(key_length + t.width))) return false;
  std::memcpy(t.bytes.data(), key, size_t(key_length));
  return true;
}

bool append_line(TextRecord& t) { return resize_bytes(t, t.bytes.size() + size_t(t.width)); }

bool insert_line(TextRecord& t, int before) {
  if (before < 1 || before > t.lines() || !append_line(t)) return false;
  uint8_t* at = t.line(before);
  std::memmove(at + t.width, at, size_t(t.length() - t.width - (at - t.bytes.data())));
  std::memset(at, ' ', size_t(t.width));
  return true;
}

void remove_line(TextRecord& t, int n) {
  if (n < 1 || n > t.lines()) return;
  uint8_t* at = t.line(n);
  std::memmove(at, at + t.width, size_t(t.length() - t.width - (at - t.bytes.data())));
  t.bytes.resize(t.bytes.size() - size_t(t.width));
}

bool set_line_count(TextRecord& t, int n) { return resize_bytes(t, size_t(t.key_length + std::max(n, 0) * t.width)); }

int read_text(TextRecord& t) {
  int rc = position_on(t);
  if (rc != 0) return rc;
  return load_current(t);
}

int open_text(TextRecord& t) {
  (void)store::set_lock_mode(2);
  int rc = position_on(t);
  if (rc == store::ERR_NOT_FOUND) {
    // Added at once, so that a second instance finds it and its lock.
    int added = store::add_variable_record(t.file, t.bytes.data(), t.key_length + t.width);
    rc = position_on(t);
    if (rc == 0 && added == 0) {
      t.length_as_read = 0;
      return 0;
    }
    if (rc == store::ERR_NOT_FOUND) rc = added ? added : rc;
  }
  if (rc == 0) rc = load_current(t);
  if (rc != 0) (void)store::set_lock_mode(0);
  return rc;
}

int store_text(TextRecord& t) {
  int n = t.lines();
  // An empty last line goes; one that only begins with a blank (indented)
  // was typed and stays.
  if (n > 0 && is_blank_line(t, n) && t.length() != t.length_as_read) t.bytes.resize(t.bytes.size() - size_t(t.width));
  n = t.lines();
  // Help and special functions may have read other records of this file
  // meanwhile: find the text again before it is changed.
  store::LockScope lock(2);
  int rc = position_on(t);
  if (rc == 0) {
    // The store keeps a variable-length record of any length, so a text
    // of another length is rewritten in one step too and is never missing
    // in between; a text without lines goes.
    rc = n > 0 ? store::rewrite_variable_record(t.file, t.bytes.data(), t.length())
               : store::delete_variable_record(t.file);
  } else if (rc == store::ERR_NOT_FOUND) {
    rc = n > 0 ? store::add_variable_record(t.file, t.bytes.data(), t.length()) : 0;
  }
  if (rc == 0) t.length_as_read = n > 0 ? t.length() : 0;
  int flushed = store::flush_disk_buffers();
  return rc ? rc : flushed;
}

int lock_text(const TextRecord& t) {
  (void)store::set_lock_mode(2);
  return position_on(t);
}

int delete_stored_text(const TextRecord& t) {
  int rc = 0;
  {
    store::LockScope lock(2);
    rc = position_on(t);
    if (rc == 0) rc = store::delete_variable_record(t.file);
  }
  int flushed = store::flush_disk_buffers();
  return rc ? rc : flushed;
}

int replace_stored_text(TextRecord& t) {
  int rc = position_on(t);
  if (rc == 0) rc = store::rewrite_variable_record(t.file, t.bytes.data(), t.length());
  else if (rc == store::ERR_NOT_FOUND) rc = store::add_variable_record(t.file, t.bytes.data(), t.length());
  if (rc == 0) {
    t.length_as_read = t.length();
    position_on(t);  // current and locked again, as the editor expects
  }
  int flushed = store::flush_disk_buffers();
  return rc ? rc : flushed;
}

}  // namespace master
