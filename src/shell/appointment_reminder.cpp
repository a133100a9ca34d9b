// The reminder on the status row: the appointments of today that fell due
// since the last check, looked up on the calendar's index (owner, date as
// jjmmtt, time). A check runs only every few minutes, so it takes every
// appointment after the last one announced, not only the current minute.
// It runs inside the key wait, possibly while the calendar works on the
// same file, so it reads into its own buffer and puts the file's current
// record back afterwards.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "shell/status_line.h"
#include "slots/termine.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace shell {

namespace {

constexpr int DAY_KEY_BYTES = 11;     // owner and date: what names the day
constexpr int MINUTE_KEY_BYTES = 16;  // owner, date and time: what names the minute
constexpr int LAST_MINUTE = 24 * 60 - 1;

// Offset of a field of termine; the record layout when there is no dictionary.
int offset_of(int slot) {
  static constexpr int LAYOUT[] = {2, 10, 15, 20};
  const store::FieldDescriptor* d = store::field_descriptor(store::F_TERMINE, slot);
  return d ? d->offset : LAYOUT[slot];
}

size_t record_size() {
  return store::WORK_RECORD_SIZE + size_t(std::max(store::record_length(store::F_TERMINE), 0));
}

// Minute of the day of "hh:mm", or -1.
int minute_of(const char* hh_mm) {
  for (int i : {0, 1, 3, 4})
    if (hh_mm[i] < '0' || hh_mm[i] > '9') return -1;
  int hour = (hh_mm[0] - '0') * 10 + hh_mm[1] - '0', minute = (hh_mm[3] - '0') * 10 + hh_mm[4] - '0';
  return hour < 24 && minute < 60 ? hour * 60 + minute : -1;
}

// Index key of an appointment of today without owner at `minute`, in the
// encoding the index gives the stored ones.
void key_of_minute(int minute, uint8_t* key) {
  char hh_mm[8];
  std::snprintf(hh_mm, sizeof hh_mm, "%02d:%02d", minute / 60 % 100, minute % 60);
  (void)store::key_of_fields(store::F_TERMINE, 2,
                             {{slots::termine::DATUM, today_date(), 8}, {slots::termine::ZEIT, hh_mm, 5},
                              {slots::termine::INHABER, "     ", 5}},
                             key);  // no such key: an empty key, and nothing falls due
}

// The first appointment of today after minute `after` up to minute
// `through`, read into `record`.
bool find_due(int after, int through, std::vector<uint8_t>& record) {
  int key_no = store::key_number(store::F_TERMINE, 2);
  if (!store::file_set_open() || key_no == 0 || after >= through) return false;
  uint8_t from[store::KEY_BUFFER_SIZE] = {}, until[store::KEY_BUFFER_SIZE] = {}, found[store::KEY_BUFFER_SIZE] = {};
  key_of_minute(after + 1, from);
  key_of_minute(through, until);
  long current = store::current_position(store::F_TERMINE);
  record.assign(record_size(), ' ');
  bool due = store::read_greater_or_equal(key_no, from, record.data()) == 0 &&
             store::build_key(key_no, record.data(), found) > 0 &&
             std::memcmp(found, from, DAY_KEY_BYTES) == 0 &&
             std::memcmp(found, until, MINUTE_KEY_BYTES) <= 0;
  if (current > 0) {
    std::vector<uint8_t> scratch(record_size());
    (void)store::read_at(store::F_TERMINE, current, scratch.data());  // best effort: only the position matters
  }
  return due;
}

void announce(const std::vector<uint8_t>& record) {
  char line[160];
  std::snprintf(line, sizeof line, " Termin am %8.8s um %5.5s %40.40s (ALT + K)  ",
                reinterpret_cast<const char*>(&record[size_t(offset_of(slots::termine::DATUM))]),
                reinterpret_cast<const char*>(&record[size_t(offset_of(slots::termine::ZEIT))]),
                reinterpret_cast<const char*>(&record[size_t(offset_of(slots::termine::ZEILE))]));
  int n = std::min(int(std::strlen(line)), platform::SCREEN_COLS);
  for (int i = 0; i < n; ++i) {
    uint8_t* cell = platform::cell_ptr(STATUS_ROW, i);
    cell[0] = uint8_t(line[i]);
    cell[1] = REMINDER_ATTRIBUTE;
  }
  ui::sound_tone(30, 30);
  ui::sound_tone(15, 30);
}

}  // namespace

void start_reminder_day(int minute) {
  StatusLine& s = status_line();
  std::memcpy(s.reminder_day, today_date(), 8);
  s.reminded_through = s.reminder_due_through = minute - 1;
}

void check_appointment_reminder(const char* time_text) {
  StatusLine& s = status_line();
  int minute = minute_of(time_text);
  if (minute < 0) return;
  if (std::memcmp(s.reminder_day, today_date(), 8) != 0) start_reminder_day(minute);
  if (minute >= s.reminded_through)
    s.reminder_due_through = minute;
  else if (s.reminded_through - minute > 12 * 60)
    s.reminder_due_through = LAST_MINUTE;  // past midnight the program's date stays: finish that day
  announce_pending_reminder();
}

void announce_pending_reminder() {
  StatusLine& s = status_line();
  std::vector<uint8_t> record;
  if (!find_due(s.reminded_through, s.reminder_due_through, record)) {
    s.reminded_through = std::max(s.reminded_through, s.reminder_due_through);
    return;
  }
  int at = minute_of(reinterpret_cast<const char*>(&record[size_t(offset_of(slots::termine::ZEIT))]));
  s.reminded_through = at > s.reminded_through ? at : s.reminder_due_through;
  announce(record);
}

}  // namespace shell
