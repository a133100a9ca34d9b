#include "store/record_access.h"

#include <cstring>

#include "store/keyed_store.h"

namespace store {

RecordAccess& record_access() {
  static RecordAccess s;
  return s;
}

void reset_record_access() { record_access() = RecordAccess{}; }

void blank_record(int file) { std::memset(record_of(file), ' ', WORK_RECORD_SIZE); }

void clear_record(int file) {
  uint8_t* rec = record_of(file);
  const FileDictionary& d = working_records().dict[file];
  for (const FieldDescriptor& f : d.fields) {
    if (f.offset < 0 || f.length <= 0) continue;
    uint8_t* p = rec + f.offset;
    int n;
    switch (f.type) {
      case FT_INT16: n = 2; break;
      case FT_FLOAT: case FT_INT32: n = 4; break;
      case FT_DOUBLE: n = 8; break;
      default: n = f.length; break;
    }
    if (f.offset + n > WORK_RECORD_SIZE) continue;
    bool numeric = f.type == FT_INT16 || f.type == FT_FLOAT || f.type == FT_DOUBLE || f.type == FT_INT32;
    std::memset(p, numeric ? 0 : ' ', size_t(n));
  }
  rec[0] = ' ';
}

void merge_changed_bytes(uint8_t* base, const uint8_t* work, const uint8_t* before, int n) {
  for (int i = 0; i < n; ++i)
    if (work[i] != before[i]) base[i] = work[i];
}

int read_single_record(int file) {
  RecordAccess& ra = record_access();
  uint8_t* rec = record_of(file);
  int rc = read_at(file, SINGLE_RECORD_POSITION, ra.before_image);
  if (rc == 0) {
    std::memcpy(rec, ra.before_image, WORK_RECORD_SIZE);
    return 0;
  }
  clear_record(file);
  std::memcpy(ra.before_image, rec, WORK_RECORD_SIZE);
  rc = write_at(file, SINGLE_RECORD_POSITION, rec);
  if (rc != 0) {
    long pos = new_record(file);
    if (pos > 0) rc = write_at(file, pos, rec);
  }
  flush_disk_buffers();
  return rc;
}

int write_single_record(int file) {
  RecordAccess& ra = record_access();
  uint8_t* rec = record_of(file);
  const uint8_t* out = rec;
  if (read_at(file, SINGLE_RECORD_POSITION, ra.fresh_copy) == 0) {
    merge_changed_bytes(ra.fresh_copy, rec, ra.before_image, WORK_RECORD_SIZE);
    out = ra.fresh_copy;
  }
  int rc = write_at(file, SINGLE_RECORD_POSITION, out);
  if (rc != 0) {
    long pos = new_record(file);
    if (pos > 0) rc = write_at(file, pos, out);
  }
  if (rc == 0) {
    std::memcpy(rec, out, WORK_RECORD_SIZE);
    std::memcpy(ra.before_image, out, WORK_RECORD_SIZE);
  }
  flush_disk_buffers();
  return rc;
}

}  // namespace store
