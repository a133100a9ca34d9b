#include "store/record_access.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/cp437.h"
#include "platform/display.h"
#include "slots/aartikel.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/field_keys.h"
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
  // Bytes outside every field stay as they are.
  for (const auto& [offset, length] : d.clear_spans)
    std::memcpy(rec + offset, d.clear_image.data() + offset, size_t(length));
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

namespace {

// Where a field lies in the record; false when it lies outside the first
// `n` bytes.
bool field_span(const FieldDescriptor& d, int n, int& offset, int& size) {
  offset = d.offset;
  size = field_storage_size(d.type, d.length);
  return offset >= 0 && size > 0 && offset + size <= n;
}

bool same(const uint8_t* a, const uint8_t* b, int offset, int size) {
  return std::memcmp(a + offset, b + offset, size_t(size)) == 0;
}

}  // namespace

void merge_changed_fields(int file, uint8_t* base, const uint8_t* work, const uint8_t* before, int n,
                          std::vector<int>* conflicts) {
  if (n > WORK_RECORD_SIZE) n = WORK_RECORD_SIZE;
  if (file < 0 || file >= FILE_TABLE_SIZE || !working_records().dict[file].loaded) {
    merge_changed_bytes(base, work, before, n);
    return;
  }
  const std::vector<FieldDescriptor>& fields = working_records().dict[file].fields;
  std::vector<bool> in_field(size_t(n), false);
  int offset = 0, size = 0;
  for (const FieldDescriptor& d : fields)
    if (field_span(d, n, offset, size)) std::fill_n(in_field.begin() + offset, size, true);
  for (int i = 0; i < n; ++i)
    if (!in_field[size_t(i)] && work[i] != before[i]) base[i] = work[i];
  // Decided on the record as stored before any field is taken over, so
  // that fields lying over each other are judged alike.
  std::vector<uint8_t> stored(base, base + n);
  std::vector<int> refused;
  for (const FieldDescriptor& d : fields) {
    if (!field_span(d, n, offset, size) || same(work, before, offset, size)) continue;
    bool changed_there = !same(stored.data(), before, offset, size) && !same(stored.data(), work, offset, size);
    if (changed_there) refused.push_back(d.slot);
  }
  for (const FieldDescriptor& d : fields) {
    if (!field_span(d, n, offset, size) || same(work, before, offset, size)) continue;
    if (std::find(refused.begin(), refused.end(), d.slot) != refused.end()) continue;
    std::memcpy(base + offset, work + offset, size_t(size));
  }
  if (conflicts) {
    for (int slot : refused)
      if (std::find(conflicts->begin(), conflicts->end(), slot) == conflicts->end()) conflicts->push_back(slot);
  }
}

void take_fields(int file, uint8_t* base, const uint8_t* work, const std::vector<int>& slots) {
  for (int slot : slots) {
    const FieldDescriptor* d = field_descriptor(file, slot);
    int offset = 0, size = 0;
    if (d && field_span(*d, WORK_RECORD_SIZE, offset, size)) std::memcpy(base + offset, work + offset, size_t(size));
  }
}

namespace {

// Merges what was changed here into `fresh`, the record as stored now.
// Fields both changed go by the rules; false when the save is refused.
bool merge_into_fresh(int file, uint8_t* fresh, int length, const SaveRules& rules) {
  const uint8_t* work = record_of(file);
  std::vector<int> conflicts;
  merge_changed_fields(file, fresh, work, before_image(file), length, &conflicts);
  if (conflicts.empty()) return true;
  if (!rules.overwrite_fields) return false;
  if (rules.overwrite_fields(file, conflicts, fresh)) take_fields(file, fresh, work, conflicts);
  return true;
}

}  // namespace

int save_working_record(int file, const SaveRules& rules) {
  RecordAccess& ra = record_access();
  uint8_t* rec = record_of(file);
  int length = record_length(file);
  if (length <= 0 || length > WORK_RECORD_SIZE) length = WORK_RECORD_SIZE;
  int rc = 0;
  {
    // Held until written, also while the user is asked about fields both
    // changed: nobody changes the record in between.
    LockScope lock(2);
    std::memcpy(ra.fresh_copy, rec, WORK_RECORD_SIZE);
    rc = read_by_primary_key(file, rec, ra.fresh_copy);
    if (rc == ERR_NOT_FOUND) {
      rc = add_record(file, rec);
      if (rc == 0) std::memcpy(ra.fresh_copy, rec, WORK_RECORD_SIZE);
      else if (rules.on_failure) rules.on_failure(file);
    } else if (rc == 0 && rules.entered_as_new) {
      return SAVE_ON_FILE_ALREADY;
    } else if (rc == 0) {
      if (!merge_into_fresh(file, ra.fresh_copy, length, rules)) return SAVE_CHANGED_ELSEWHERE;
      rc = rewrite_record(file, ra.fresh_copy);
      if (rc != 0 && rules.on_failure) rules.on_failure(file);
    } else if (rules.on_failure) {
      rules.on_failure(file);
    }
  }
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

int write_single_record(int file, const SaveRules& rules) {
  RecordAccess& ra = record_access();
  uint8_t* rec = record_of(file);
  const uint8_t* out = rec;
  int rc = 0;
  if (read_at(file, SINGLE_RECORD_POSITION, ra.fresh_copy) == 0) {
    if (!merge_into_fresh(file, ra.fresh_copy, WORK_RECORD_SIZE, rules)) rc = SAVE_CHANGED_ELSEWHERE;
    out = ra.fresh_copy;
  }
  if (rc == 0) {
    rc = write_at(file, SINGLE_RECORD_POSITION, out);
    if (rc != 0) {
      long pos = new_record(file);
      if (pos > 0) rc = write_at(file, pos, out);
    }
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

namespace {

// The parameter record read with its record lock held for taking a
// running number; the counter field, or null with `rc` the error (then
// nothing is held).
uint8_t* lock_counter(int slot, int& rc) {
  rc = ERR_BAD_FILE;
  uint8_t* p = field_ptr(F_APARAMS, slot);
  if (!p) return nullptr;
  record_access().number_allocation = true;
  rc = read_single_record(F_APARAMS);
  if (rc == 0) return p;
  record_access().number_allocation = false;
  return nullptr;
}

// Writes the counter taken with lock_counter back; the lock goes with it.
int store_counter() {
  int rc = write_single_record(F_APARAMS);
  record_access().number_allocation = false;
  return rc;
}

}  // namespace

int take_running_number(int slot, char* out) {
  out[0] = 0;
  int rc = 0;
  uint8_t* p = lock_counter(slot, rc);
  if (!p) return rc;
  char number[7] = {};
  std::memcpy(number, p, 6);
  for (int i = 0; i < 6; ++i)
    if (number[i] < '0' || number[i] > '9') number[i] = '0';
  if (std::strcmp(number, "000000") == 0) number[5] = '1';  // a counter never set starts at 1
  std::memcpy(out, number, 7);
  increment_number_text(number, 6);
  std::memcpy(p, number, 6);
  rc = store_counter();
  if (rc != 0) out[0] = 0;
  return rc;
}

namespace {

constexpr long LAST_RUNNING_NUMBER = 999998;  // the counter then holds 999999: no number is left

// The counter as a number: digits with blanks (or zero bytes) around them
// as "%6ld" and a field typed by hand leave them; all blank is 0. False
// for anything else.
bool counter_value(const uint8_t* p, int n, long& v) {
  v = 0;
  int i = 0;
  auto blank = [](uint8_t c) { return c == ' ' || c == 0; };
  while (i < n && blank(p[i])) ++i;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) v = v * 10 + (p[i] - '0');
  while (i < n && blank(p[i])) ++i;
  return i == n;
}

// Six digits and a zero; v is at most 999999 here.
void number_text(long v, char* out) {
  for (int i = 5; i >= 0; --i, v /= 10) out[i] = char('0' + v % 10);
  out[6] = 0;
}

// Whether a record of the file holds the number, zero padded or blank
// padded ("%6ld"), in its number field. Looked up in the index alone, so
// no record is locked and the file's current record stays the caller's.
bool number_in_use(const NumberInUse& in_use, long v, int& error) {
  char forms[2][8];
  number_text(v, forms[0]);
  std::memcpy(forms[1], forms[0], 7);
  for (int i = 0; i < 5 && forms[1][i] == '0'; ++i) forms[1][i] = ' ';  // as "%6ld" writes it
  const int key_no = key_number(in_use.file, in_use.key_slot);
  for (const char* form : forms) {
    uint8_t key[KEY_BUFFER_SIZE], found[KEY_BUFFER_SIZE];
    int prefix = key_of_fields(in_use.file, in_use.key_slot, {{in_use.field_slot, form, 6}}, key);
    if (prefix <= 0 || prefix != key_length(key_no)) {
      error = ERR_BAD_FILE;  // the number alone must make the whole key
      return false;
    }
    if (find_key(key_no, key, found) > 0) return true;
    if (last_error() != ERR_NOT_FOUND) {
      error = last_error();
      return false;
    }
  }
  return false;
}

}  // namespace

namespace {

// The first free number from the counter on, under its lock (taken by
// lock_counter). 0, or the result that gives nothing out.
int first_free_number(const uint8_t* counter, const NumberInUse& in_use, long& v) {
  int rc = 0;
  if (!counter_value(counter, 6, v)) return NUMBER_COUNTER_DAMAGED;
  if (v == 0) v = 1;  // a counter never set starts at 1
  while (rc == 0 && v <= LAST_RUNNING_NUMBER && number_in_use(in_use, v, rc)) ++v;
  if (rc == 0 && v > LAST_RUNNING_NUMBER) rc = NUMBER_RANGE_EXHAUSTED;
  return rc;
}

// Nothing is written: the counter stays as it is, and its lock goes.
int give_up_counter(int rc) {
  unlock_counter_record(F_APARAMS);
  record_access().number_allocation = false;
  return rc;
}

}  // namespace

int take_free_running_number(int slot, const NumberInUse& in_use, char* out) {
  out[0] = 0;
  int rc = 0;
  uint8_t* p = lock_counter(slot, rc);
  if (!p) return rc;
  long v = 0;
  if ((rc = first_free_number(p, in_use, v)) != 0) return give_up_counter(rc);
  char number[7];
  number_text(v, number);
  char next[7];
  number_text(v + 1, next);
  std::memcpy(p, next, 6);
  rc = store_counter();
  if (rc == 0) std::memcpy(out, number, 7);
  return rc;
}

int take_free_running_number(int slot, const NumberInUse& in_use, char* out,
                             const std::function<int(const char* number)>& store_with) {
  out[0] = 0;
  int rc = 0;
  uint8_t* p = lock_counter(slot, rc);
  if (!p) return rc;
  long v = 0;
  if ((rc = first_free_number(p, in_use, v)) != 0) return give_up_counter(rc);
  char number[7], next[7];
  number_text(v, number);
  number_text(v + 1, next);
  if ((rc = begin_batch()) != 0) return give_up_counter(rc);
  // The counter goes into the record as stored now: what others changed
  // in the other parameters stays.
  // (Its own copy: store_with may save records through fresh_copy.)
  std::vector<uint8_t> fresh(WORK_RECORD_SIZE);
  const long offset = p - record_of(F_APARAMS);
  if (read_at(F_APARAMS, SINGLE_RECORD_POSITION, fresh.data()) != 0)
    std::memcpy(fresh.data(), record_of(F_APARAMS), WORK_RECORD_SIZE);
  std::memcpy(fresh.data() + offset, next, 6);
  rc = write_at(F_APARAMS, SINGLE_RECORD_POSITION, fresh.data());
  if (rc == 0) rc = store_with(number);
  if (rc != 0) {
    (void)cancel_batch();  // undoes the counter and whatever store_with wrote; the result tells why
    return give_up_counter(rc);
  }
  rc = end_batch();
  if (rc == 0) {
    std::memcpy(record_of(F_APARAMS), fresh.data(), WORK_RECORD_SIZE);
    take_before_image(F_APARAMS);
    std::memcpy(out, number, 7);
    (void)flush_disk_buffers();  // committed already; a failing checkpoint is told by the next write
  }
  return give_up_counter(rc);
}

const char* running_number_message(int result) {
  switch (result) {
    case NUMBER_RANGE_EXHAUSTED: return "Keine Nummer mehr frei (999999 erreicht) !";
    case NUMBER_COUNTER_DAMAGED: return "Nummernzähler in den Firmenparametern ungültig !"_cp;
    default: return "";
  }
}

void set_current_customer(const uint8_t* number) {
  char* c = record_access().current_customer;
  std::memcpy(c, number, 5);
  c[5] = 0;
}

}  // namespace store
