#include "store/record_access.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/display.h"
#include "slots/aartikel.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/keyed_store.h"

namespace store {

RecordAccess& record_access() {
  static RecordAccess s;
  return s;
}

void reset_record_access() { record_access() = RecordAccess{}; }

uint8_t* before_image(int file) {
  if (file < 0 || file >= FILE_TABLE_SIZE) return nullptr;
  return record_access().before[file];
}

void take_before_image(int file) {
  if (uint8_t* b = before_image(file)) std::memcpy(b, record_of(file), WORK_RECORD_SIZE);
}

void blank_record(int file) { std::memset(record_of(file), ' ', WORK_RECORD_SIZE); }

void clear_record(int file) {
  uint8_t* rec = record_of(file);
  const FileDictionary& d = working_records().dict[file];
  for (const FieldDescriptor& f : d.fields) {
    if (f.offset < 0 || f.length <= 0) continue;
    int n = field_storage_size(f.type, f.length);
    if (f.offset + n > WORK_RECORD_SIZE) continue;
    bool numeric = f.type == FT_INT16 || f.type == FT_FLOAT || f.type == FT_DOUBLE || f.type == FT_INT32;
    std::memset(rec + f.offset, numeric ? 0 : ' ', size_t(n));
  }
  rec[0] = ' ';
}

int supplier_slot(int file) {
  switch (file) {
    case F_AARTIKEL: return slots::aartikel::LIEFERANT;
    case F_WGRUPPE: return slots::wgruppe::LIEFERANT;
    case F_RABATT: return slots::rabatt::LIEFERANT;
    default: return -1;
  }
}

int scoped_prefix_growth(int file, int key_slot) {
  switch (file) {
    case F_AARTIKEL: return key_slot == 1 || key_slot == 5 ? 5 : 0;
    case F_WGRUPPE: return key_slot == 1 ? 5 : 0;
    case F_RABATT: return 5;
    case F_WARTUNG: return 5;
    default: return 0;
  }
}

int build_search_key(int file, int key_slot) {
  int key_no = key_number(file, key_slot);
  uint8_t* key = record_access().key_buffer;
  std::memset(key, 0, KEY_BUFFER_SIZE);
  if (key_no == 0) return 0;
  int n = build_key(key_no, record_of(file), key);
  return n > 0 ? n : 0;
}

int primary_key_of(int file, const uint8_t* image, uint8_t* key) {
  int key_no = key_number(file, 1);
  if (key_no == 0) return 0;
  int n = build_key(key_no, image, key);
  return n > 0 ? n : 0;
}

int read_by_primary_key(int file, const uint8_t* image, uint8_t* out) {
  uint8_t key[KEY_BUFFER_SIZE] = {};
  if (primary_key_of(file, image, key) == 0) return ERR_BAD_FILE;
  return read_equal(key_number(file, 1), key, out);
}

void merge_changed_bytes(uint8_t* base, const uint8_t* work, const uint8_t* before, int n) {
  for (int i = 0; i < n; ++i)
    if (work[i] != before[i]) base[i] = work[i];
}

int save_working_record(int file, void (*on_failure)(int file)) {
  RecordAccess& ra = record_access();
  uint8_t* rec = record_of(file);
  int length = record_length(file);
  if (length <= 0 || length > WORK_RECORD_SIZE) length = WORK_RECORD_SIZE;
  (void)set_lock_mode(2);
  std::memcpy(ra.fresh_copy, rec, WORK_RECORD_SIZE);
  int rc = read_by_primary_key(file, rec, ra.fresh_copy);
  if (rc == ERR_NOT_FOUND) {
    rc = add_record(file, rec);
    if (rc == 0) std::memcpy(ra.fresh_copy, rec, WORK_RECORD_SIZE);
  } else if (rc == 0) {
    merge_changed_bytes(ra.fresh_copy, rec, before_image(file), length);
    rc = rewrite_record(file, ra.fresh_copy);
  }
  if (rc != 0 && on_failure) on_failure(file);
  (void)set_lock_mode(0);
  if (rc == 0) {
    std::memcpy(rec, ra.fresh_copy, size_t(length));
    take_before_image(file);
  }
  return rc;
}

namespace {

// The retry count at the top left of the screen, the cells it covers put
// back once the lock is had.
struct RetryDisplay {
  uint8_t saved[20] = {};
  bool shown = false;
  void show(const char* format, int count) {
    if (!shown) {
      std::memcpy(saved, platform::cell_ptr(0, 0), sizeof saved);
      shown = true;
    }
    char text[16];
    std::snprintf(text, sizeof text, format, count % 100000);
    for (int i = 0; i < 10 && text[i]; ++i) platform::cell_ptr(0, i)[0] = uint8_t(text[i]);
    platform::present();
  }
  ~RetryDisplay() {
    if (shown) std::memcpy(platform::cell_ptr(0, 0), saved, sizeof saved);
  }
};

void pause_between_attempts() {
  RecordAccess& ra = record_access();
  if (ra.retry_pause) ra.retry_pause();
  else std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A refused lock is tried again, showing the count. Giving up after the
// limit means the number is not taken: reading it without the lock could
// hand the same number to two instances.
int lock_counter_record(int file) {
  RetryDisplay display;
  for (int count = 0;; ++count) {
    if (lock_record(file, SINGLE_RECORD_POSITION, 1) == 0) return 0;
    display.show("Lock %05d", count);
    if (count >= LOCK_RETRY_LIMIT) return ERR_LOCKED;
    pause_between_attempts();
  }
}

void unlock_counter_record(int file) {
  RetryDisplay display;
  for (int count = 0;; ++count) {
    if (lock_record(file, SINGLE_RECORD_POSITION, 0) == 0) return;
    display.show("UnLo %05d", count);
    if (count >= UNLOCK_RETRY_LIMIT) return;
    pause_between_attempts();
  }
}

}  // namespace

int read_single_record(int file) {
  RecordAccess& ra = record_access();
  uint8_t* rec = record_of(file);
  uint8_t* before = before_image(file);
  if (ra.number_allocation) {
    int rc = lock_counter_record(file);
    if (rc != 0) return rc;
  }
  int rc = read_at(file, SINGLE_RECORD_POSITION, before);
  if (rc == 0) {
    std::memcpy(rec, before, WORK_RECORD_SIZE);
    return 0;
  }
  clear_record(file);
  std::memcpy(before, rec, WORK_RECORD_SIZE);
  rc = write_at(file, SINGLE_RECORD_POSITION, rec);
  if (rc != 0) {
    long pos = new_record(file);
    if (pos > 0) rc = write_at(file, pos, rec);
  }
  int flushed = flush_disk_buffers();
  if (rc == 0) rc = flushed;
  if (rc != 0 && ra.number_allocation) unlock_counter_record(file);
  return rc;
}

int write_single_record(int file) {
  RecordAccess& ra = record_access();
  uint8_t* rec = record_of(file);
  const uint8_t* out = rec;
  if (read_at(file, SINGLE_RECORD_POSITION, ra.fresh_copy) == 0) {
    merge_changed_bytes(ra.fresh_copy, rec, before_image(file), WORK_RECORD_SIZE);
    out = ra.fresh_copy;
  }
  int rc = write_at(file, SINGLE_RECORD_POSITION, out);
  if (rc != 0) {
    long pos = new_record(file);
    if (pos > 0) rc = write_at(file, pos, out);
  }
  if (rc == 0) {
    if (out != rec) std::memcpy(rec, out, WORK_RECORD_SIZE);
    take_before_image(file);
  }
  int flushed = flush_disk_buffers();
  if (rc == 0) rc = flushed;
  if (ra.number_allocation) unlock_counter_record(file);
  return rc;
}

void increment_number_text(char* text, int n) {
  long v = 0;
  for (int i = 0; i < n; ++i) v = v * 10 + (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0);
  long limit = 1;
  for (int i = 0; i < n; ++i) limit *= 10;
  ++v;
  if (v >= limit) v = 1;
  for (int i = n - 1; i >= 0; --i, v /= 10) text[i] = char('0' + v % 10);
}

int take_running_number(int slot, char* out) {
  RecordAccess& ra = record_access();
  out[0] = 0;
  uint8_t* p = field_ptr(F_APARAMS, slot);
  if (!p) return ERR_BAD_FILE;
  ra.number_allocation = true;
  int rc = read_single_record(F_APARAMS);
  if (rc != 0) {
    ra.number_allocation = false;
    return rc;
  }
  char number[7] = {};
  std::memcpy(number, p, 6);
  for (int i = 0; i < 6; ++i)
    if (number[i] < '0' || number[i] > '9') number[i] = '0';
  if (std::strcmp(number, "000000") == 0) number[5] = '1';  // a counter never set starts at 1
  std::memcpy(out, number, 7);
  increment_number_text(number, 6);
  std::memcpy(p, number, 6);
  rc = write_single_record(F_APARAMS);
  ra.number_allocation = false;
  if (rc != 0) out[0] = 0;
  return rc;
}

void set_current_customer(const uint8_t* number) {
  char* c = record_access().current_customer;
  std::memcpy(c, number, 5);
  c[5] = 0;
}

}  // namespace store
