/*
 * Looks up, reads and replaces help texts, each held in one variable-length record of two key
 * bytes and equally wide lines without separators. Reading and writing both start with find_text,
 * which makes the record current; the rewrite or delete that follows depends on that position. The
 * line width is taken from the dictionary on each call, so a text reads back correctly only with
 * the width it was written with.
 */
#include "ui/help_text.h"

#include <algorithm>
#include <cstring>

#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace ui {

namespace {

int help_key() { return store::key_number(store::F_HILFTEXT, 1); }

// Positions on the text; the record then becomes current for a rewrite.
int find_text(uint16_t help_no, std::vector<uint8_t>& record) {
  if (!store::file_set_open()) return store::ERR_NOT_OPEN;
  std::vector<uint8_t> image(size_t(std::max(store::record_length(store::F_HILFTEXT), 0)) + store::WORK_RECORD_SIZE);
  // Help number 300 (0x012C) becomes the bytes 2C and 01.
  image[0] = uint8_t(help_no & 0xFF);  // the key lies as the number is stored: low byte first
  image[1] = uint8_t(help_no >> 8);
  uint8_t key[128] = {};
  (void)store::build_key(help_key(), image.data(), key);
  int rc = store::read_equal(help_key(), key, image.data());
  if (rc != 0) return rc;
  int len = store::variable_record_length(store::F_HILFTEXT);
  // A negative length must not come back as 0, so ERR_NOT_FOUND is used when the store has
  // recorded no error.
  if (len < 0) return store::last_error() ? store::last_error() : store::ERR_NOT_FOUND;
  record.assign(size_t(len), ' ');
  return len > 0 ? store::read_variable_record(store::F_HILFTEXT, record.data(), len) : 0;
}

}  // namespace

int help_line_width() {
  const store::FileDictionary& d = store::working_records().dict[store::F_HILFTEXT];
  if (d.loaded && d.fields.size() > 1 && d.fields[1].length > 0) return d.fields[1].length;
  return DEFAULT_HELP_LINE_WIDTH;
}

int read_help_text(uint16_t help_no, std::vector<std::string>& lines) {
  lines.clear();
  std::vector<uint8_t> record;
  int rc = find_text(help_no, record);
  if (rc != 0) return rc;
  int w = help_line_width();
  // Lines start at bytes 2, 62, 122 and so on for a width of 60. A remainder shorter than one line
  // is ignored.
  for (size_t at = HELP_KEY_LENGTH; at + size_t(w) <= record.size(); at += size_t(w)) {
    std::string line(reinterpret_cast<const char*>(&record[at]), size_t(w));
    while (!line.empty() && uint8_t(line.back()) <= ' ') line.pop_back();
    lines.push_back(line);
  }
  return 0;
}

int write_help_text(uint16_t help_no, const std::vector<std::string>& lines) {
  int w = help_line_width();
  // Without any lines the record still gets one blank line, 62 bytes at a width of 60.
  std::vector<uint8_t> record(HELP_KEY_LENGTH + size_t(w) * std::max<size_t>(lines.size(), 1), ' ');
  record.at(0) = uint8_t(help_no & 0xFF);
  record.at(1) = uint8_t(help_no >> 8);
  for (size_t i = 0; i < lines.size(); ++i)
    std::memcpy(&record[HELP_KEY_LENGTH + i * size_t(w)], lines[i].data(), std::min(lines[i].size(), size_t(w)));
  std::vector<uint8_t> old;
  int rc = find_text(help_no, old);
  if (rc == 0) {
    // Only a record of the same size is rewritten in place; any other size is deleted and added
    // anew.
    if (old.size() == record.size())
      return store::rewrite_variable_record(store::F_HILFTEXT, record.data(), int(record.size()));
    rc = store::delete_variable_record(store::F_HILFTEXT);
    if (rc != 0) return rc;
  } else if (rc != store::ERR_NOT_FOUND) {
    return rc;
  }
  return store::add_variable_record(store::F_HILFTEXT, record.data(), int(record.size()));
}

}  // namespace ui
