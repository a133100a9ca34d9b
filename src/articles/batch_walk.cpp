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
using store::F_AJUMBO;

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
  const std::string from = padded(range.from, 15), to = padded(range.to, 15);
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  int built = scoped ? store::key_of_fields(
                           file, 1, {{slots::aartikel::LIEFERANT, supplier.data()}, {slots::aartikel::ARTIKELNR, from.data()}},
                           key)
                     : store::key_of_fields(file, 1, {{slots::ajumbo::NUMMER, from.data()}}, key);
  if (built <= 0) return counts;

  Batch batch;
  batch.size = range.batch_size;
  batch.counts = &counts;
  batch.control = &control;
  uint8_t* rec = store::record_of(file);
  store::LockScope locks(2);
  batch.begin();
  for (int rc = store::read_greater_or_equal(key_no, key, rec); rc == 0;
       rc = store::read_greater(key_no, key, rec)) {
    if (scoped && std::memcmp(store::field_ptr(file, slots::aartikel::LIEFERANT), supplier.data(), SUPPLIER_WIDTH) != 0)
      break;
    if (std::memcmp(to.data(), store::field_ptr(file, number_slot(file)), size_t(width)) < 0) break;
    // The key visited, before the change may move it.
    if (store::build_key(key_no, rec, key) <= 0) break;
    if (!passes()) {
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
