/*
 * Holds whole appointments as blank-padded bytes in their own buffer and exchanges them with the
 * variable-length records of the termine file. Field offsets come from the dictionary and are kept
 * with the buffer, so init_appointment or read_current_appointment has to fill an Appointment
 * before its lines are used. Lookups go through the shared working record and set the current
 * record, which deleting and rewriting then act on.
 */
#include "tools/appointments.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "slots/termine.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"

namespace tools {

namespace {

int offset_of(int slot) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_TERMINE, slot);
  return d ? d->offset : -1;
}

int date_time_key() { return store::key_number(store::F_TERMINE, 1); }

// The first key built from date and time put into the working record.
int date_time_search_key(const uint8_t* date_time, uint8_t* key) {
  // This overwrites the date and time in the shared working record; a caller that still needs them
  // must save them first.
  uint8_t* rec = store::record_of(store::F_TERMINE);
  std::memcpy(store::field_ptr(store::F_TERMINE, slots::termine::DATUM), date_time, 8);
  std::memcpy(store::field_ptr(store::F_TERMINE, slots::termine::ZEIT), date_time + 8, 5);
  return store::build_key(date_time_key(), rec, key);
}

}  // namespace

bool appointment_layout(AppointmentLayout& l) {
  l.date = offset_of(slots::termine::DATUM);
  l.time = offset_of(slots::termine::ZEIT);
  l.owner = offset_of(slots::termine::INHABER);
  l.fixed = offset_of(slots::termine::ZEILE);
  l.line_width = store::field_length(store::F_TERMINE, slots::termine::ZEILE);
  // The line width must be above zero because lines() divides by it.
  return l.date >= 0 && l.time >= 0 && l.owner >= 0 && l.fixed > 0 && l.line_width > 0;
}

bool init_appointment(Appointment& a) {
  if (!appointment_layout(a.layout)) return false;
  try {
    a.bytes.assign(size_t(a.layout.fixed + a.layout.line_width), ' ');
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool line_empty(const Appointment& a, int n) { return a.line(n)[0] < '!'; }

bool insert_line(Appointment& a, int before) {
  if (a.lines() >= MAX_APPOINTMENT_LINES) return false;
  // `before` may run from 1 to lines() + 1; the latter gives the end of the buffer, so the line is
  // appended.
  size_t at = size_t(a.layout.fixed + (before - 1) * a.layout.line_width);
  try {
    // Growing may move the buffer, so pointers taken from line(), date() or time() earlier are no
    // longer valid.
    a.bytes.insert(a.bytes.begin() + long(at), size_t(a.layout.line_width), ' ');
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void remove_line(Appointment& a, int n) {
  if (a.lines() <= 1) return;
  auto from = a.bytes.begin() + a.layout.fixed + (n - 1) * a.layout.line_width;
  a.bytes.erase(from, from + a.layout.line_width);
}

void drop_blank_last_line(Appointment& a) {
  if (a.lines() > 1 && line_empty(a, a.lines())) remove_line(a, a.lines());
}

void date_time_of(const Appointment& a, uint8_t* out) {
  std::memcpy(out, a.date(), 8);
  std::memcpy(out + 8, a.time(), 5);
}

int find_appointment(const uint8_t* date_time) {
  uint8_t key[128];
  date_time_search_key(date_time, key);
  return store::read_equal(date_time_key(), key, store::record_of(store::F_TERMINE));
}

int read_current_appointment(Appointment& a) {
  if (!appointment_layout(a.layout)) return store::ERR_BAD_FILE;
  int len = store::variable_record_length(store::F_TERMINE);
  if (len < 0) return store::last_error();
  // A record shorter than one line, or with a torn last line, still
  // gives whole lines.
  int lines = std::clamp((len - a.layout.fixed + a.layout.line_width - 1) / a.layout.line_width, 1,
                         MAX_APPOINTMENT_LINES);
  // Reading into a separate buffer leaves a.bytes as it was when the read fails.
  std::vector<uint8_t> raw(size_t(std::max(len, 0)), ' ');
  if (len > 0) {
    int e = store::read_variable_record(store::F_TERMINE, raw.data(), len);
    if (e != 0) return e;
  }
  // With a fixed part of 20, a width of 40 and a record of 70 bytes, (70 - 20 + 39) / 40 gives 2
  // lines, so 100 bytes are set up and the last 30 stay blank.
  a.bytes.assign(size_t(a.layout.fixed + lines * a.layout.line_width), ' ');
  std::memcpy(a.bytes.data(), raw.data(), std::min(raw.size(), a.bytes.size()));
  return 0;
}

int delete_appointment(const uint8_t* date_time) {
  if (int e = find_appointment(date_time)) return e;
  return store::delete_variable_record(store::F_TERMINE);
}

int add_appointment(const Appointment& a) {
  return store::add_variable_record(store::F_TERMINE, a.bytes.data(), int(a.bytes.size()));
}

// The key comes from the buffer itself, so an appointment moved to another date or time can't be
// stored this way: the old one has to be deleted under its old key and the new one added.
int rewrite_appointment(const Appointment& a) {
  uint8_t dt[DATE_TIME_LENGTH];
  date_time_of(a, dt);
  if (int e = find_appointment(dt)) return e;
  return store::rewrite_variable_record(store::F_TERMINE, a.bytes.data(), int(a.bytes.size()));
}

}  // namespace tools
