#include "articles/batch_walk.h"

#include <cstring>

#include "master/record_lookup.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace articles {

namespace {

using store::F_AARTIKEL;

constexpr int SUPPLIER_WIDTH = 5;

int number_slot(int file) { return file == F_AARTIKEL ? slots::aartikel::ARTIKELNR : slots::ajumbo::NUMMER; }

// The padded entry of `n` bytes (an entry may hold a zero byte where it
// was never typed).
std::string padded(const char* text, int n) {
  std::string s(size_t(n), ' ');
  for (int i = 0; i < n && text[i]; ++i) s[size_t(i)] = text[i];
  return s;
}

struct Batch {
  int size = 0;
  bool open = false;
  long pending = 0;  // changes since the last commit
  RunCounts* counts = nullptr;
  const RunControl* control = nullptr;

  void begin() {
    pending = 0;
    if (size > 0 && !open) open = store::begin_batch() == 0;
  }
  void commit() {
    if (!open) return;
    open = false;
    if (int rc = store::end_batch(); rc != 0) {
      counts->changed -= pending;
      counts->failed += pending;
      if (control->failure) control->failure(rc, -1, pending);
    }
    pending = 0;
  }
};

}  // namespace

int number_width(int file) { return file == F_AARTIKEL ? 15 : 14; }

RunCounts walk_records(const WalkRange& range, const RunControl& control, const std::function<bool()>& passes,
                       const std::function<int()>& change) {
  RunCounts counts;
  const int file = range.file;
  const bool scoped = file == F_AARTIKEL;
  const int width = number_width(file);
  const int key_no = store::key_number(file, 1);
  const std::string supplier = scoped ? padded(master::current_supplier(), SUPPLIER_WIDTH) : "";
  const std::string from = padded(range.from, 15);
  std::string to = padded(range.to, 15);
  // The index bounds of the range: a Jumbo number is compared over 14
  // characters, so any 15th character stays within "to".
  std::string to_bound = to;
  if (width < 15) to_bound[size_t(width)] = '\xff';
  uint8_t start[store::KEY_BUFFER_SIZE] = {}, upper[store::KEY_BUFFER_SIZE] = {}, key[store::KEY_BUFFER_SIZE] = {};
  const int slot = number_slot(file);
  int built = scoped ? store::key_of_fields(file, 1, {{slots::aartikel::LIEFERANT, supplier.data()}, {slot, from.data()}}, start)
                     : store::key_of_fields(file, 1, {{slot, from.data()}}, start);
  int bound = scoped ? store::key_of_fields(file, 1, {{slots::aartikel::LIEFERANT, supplier.data()}, {slot, to_bound.data()}}, upper)
                     : store::key_of_fields(file, 1, {{slot, to_bound.data()}}, upper);
  const int key_len = store::key_length(key_no);
  if (built <= 0 || bound <= 0 || key_len <= 0) return counts;

  Batch batch;
  batch.size = range.batch_size;
  batch.counts = &counts;
  batch.control = &control;
  uint8_t* rec = store::record_of(file);
  store::LockScope locks(2);
  // The index is walked by key, and each record read under the lock: a
  // record another workstation holds is counted and passed by, instead of
  // ending the run there.
  store::IndexWalk walk(key_no);
  walk.start(start, true, true);
  batch.begin();
  while (walk.step(key) > 0 && std::memcmp(key, upper, size_t(key_len)) <= 0) {
    int rc = store::read_equal(key_no, key, rec);
    if (rc == store::ERR_NOT_FOUND) continue;  // gone since the index was read
    if (rc != 0) {
      ++counts.failed;
      if (control.failure) control.failure(rc, store::last_error_file(), 1);
    } else if (std::memcmp(to.data(), store::field_ptr(file, slot), size_t(width)) < 0) {
      break;
    } else if (!passes()) {
      ++counts.skipped;
    } else {
      if (control.progress) control.progress();
      int result = change();
      if (result == CHANGE_DONE) {
        ++counts.changed;
        ++batch.pending;
      } else if (result == CHANGE_REFUSED) {
        ++counts.skipped;
      } else {
        ++counts.failed;
        if (control.failure) control.failure(result, store::last_error_file(), 1);
      }
    }
    if (batch.pending >= batch.size) {
      batch.commit();
      batch.begin();
    }
    (void)store::set_lock_mode(1);  // constant mode: releases the record just done
    if (control.stop && control.stop()) break;
  }
  batch.commit();
  return counts;
}

}  // namespace articles
