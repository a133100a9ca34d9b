#include "master/company_defaults.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "master/text_record.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace master {

namespace {

struct Value {
  int slot = 0;
  std::string text;
};

struct Record {
  int file = 0;
  std::vector<Value> values;
};

struct Text {
  int file = 0;
  std::string key;
  std::vector<std::string> lines;
};

struct Delivered {
  std::vector<Record> records;
  std::vector<Text> texts;
};

bool valid_file(int file) { return file >= 0 && file < store::FILE_COUNT; }

// The whole file or nothing: a damaged delivery writes no half of itself.
bool read_delivered(const char* path, Delivered& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line) || line.rfind("AUFTRAG-VORGABEN ", 0) != 0) return false;
  while (std::getline(in, line)) {
    char kind = 0;
    int file = -1, count = -1, used = 0;
    if (std::sscanf(line.c_str(), "%c %d %d %n", &kind, &file, &count, &used) < 3 || !valid_file(file) || count < 0)
      return false;
    if (kind == 'R') {
      Record r{file, {}};
      for (int i = 0; i < count; ++i) {
        if (!std::getline(in, line)) return false;
        size_t blank = line.find(' ');
        if (blank == std::string::npos || blank == 0) return false;
        r.values.push_back({std::atoi(line.c_str()), line.substr(blank + 1)});
      }
      out.records.push_back(std::move(r));
    } else if (kind == 'T' && used > 0 && size_t(used) < line.size()) {
      Text t{file, line.substr(size_t(used)), {}};
      for (int i = 0; i < count; ++i) {
        if (!std::getline(in, line)) return false;
        t.lines.push_back(line);
      }
      out.texts.push_back(std::move(t));
    } else {
      return false;
    }
  }
  return true;
}

void set_value(int file, const Value& v) {
  const store::FieldDescriptor* d = store::field_descriptor(file, v.slot);
  if (!d) return;
  switch (d->type) {
    case store::FT_INT16: store::set_int16(file, v.slot, int16_t(std::strtol(v.text.c_str(), nullptr, 10))); break;
    case store::FT_INT32: store::set_int32(file, v.slot, int32_t(std::strtol(v.text.c_str(), nullptr, 10))); break;
    case store::FT_FLOAT: store::set_float(file, v.slot, std::strtof(v.text.c_str(), nullptr)); break;
    case store::FT_DOUBLE: store::set_double(file, v.slot, std::strtod(v.text.c_str(), nullptr)); break;
    default: store::set_text(file, v.slot, v.text); break;
  }
}

bool record_exists(int file, int& error) {
  std::vector<uint8_t> scratch(store::WORK_RECORD_SIZE + size_t(std::max(store::record_length(file), 0)));
  int rc = store::read_at(file, store::SINGLE_RECORD_POSITION, scratch.data());
  error = rc == store::ERR_NOT_FOUND ? 0 : rc;
  return rc == 0;
}

// Written whole at its position, without the commit that reading a
// missing single record makes: the record appears with its values or not
// at all.
int write_record(const Record& r) {
  int error = 0;
  if (record_exists(r.file, error) || error) return error ? -1 : 0;
  store::clear_record(r.file);
  for (const Value& v : r.values) set_value(r.file, v);
  if (store::write_at(r.file, store::SINGLE_RECORD_POSITION, store::record_of(r.file)) != 0) return -1;
  store::take_before_image(r.file);
  return 1;
}

int write_text(const Text& d) {
  const std::vector<store::FieldDescriptor>& fields = store::working_records().dict[d.file].fields;
  int key_length = fields.empty() ? 0 : fields[0].length;
  if (key_length <= 0 || d.lines.empty()) return -1;
  std::string key = d.key.substr(0, size_t(key_length));
  key.resize(size_t(key_length), ' ');
  TextRecord t;
  if (!init_text(t, d.file, key.data(), key_length) || !set_line_count(t, int(d.lines.size()))) return -1;
  for (size_t i = 0; i < d.lines.size(); ++i) {
    uint8_t* line = t.line(int(i) + 1);
    std::memset(line, ' ', size_t(t.width));
    std::memcpy(line, d.lines[i].data(), std::min(d.lines[i].size(), size_t(t.width)));
  }
  int rc = read_text(t);
  if (rc == 0) return 0;  // there already: the user's
  if (rc != store::ERR_NOT_FOUND) return -1;
  // read_text left the key and lines as they were on "not found".
  return store::add_variable_record(t.file, t.bytes.data(), t.length()) == 0 ? 1 : -1;
}

}  // namespace

int import_company_defaults(const char* path) {
  if (!store::file_set_open()) return -1;
  int error = 0;
  if (record_exists(store::F_APARAMS, error)) return 0;
  if (error) return -1;
  Delivered d;
  if (!read_delivered(path, d)) {
    std::ifstream probe(path);
    return probe ? -1 : 0;  // nothing delivered: a blank company, as before
  }
  // The company parameter record marks a company as set up: it is written
  // last and only when everything before it was, so that a start after a
  // failure finishes the job (texts already there are kept).
  std::stable_partition(d.records.begin(), d.records.end(), [](const Record& r) { return r.file != store::F_APARAMS; });
  if (store::begin_batch() != 0) return -1;
  int written = 0;
  bool failed = false;
  for (const Text& t : d.texts) {
    int rc = write_text(t);
    if (rc < 0) failed = true;
    else written += rc;
  }
  for (const Record& r : d.records) {
    int rc = failed ? -1 : write_record(r);
    if (rc < 0) failed = true;
    else written += rc;
  }
  // Only a commit makes the writes done.
  if (store::end_batch() != 0) failed = true;
  return failed ? -1 : written;
}

}  // namespace master
