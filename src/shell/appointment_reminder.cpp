// The reminder on the status row: an appointment of today at the current
// minute, looked up on the calendar's index (owner, date as jjmmtt, time).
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
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/messages.h"

namespace shell {

namespace {

constexpr int MINUTE_KEY_BYTES = 16;  // owner, date and time: what names the minute

// Offset of a field of termine; the record layout when there is no dictionary.
int offset_of(int slot) {
  static constexpr int LAYOUT[] = {2, 10, 15, 20};
  const store::FieldDescriptor* d = store::field_descriptor(store::F_TERMINE, slot);
  return d ? d->offset : LAYOUT[slot];
}

}  // namespace

void check_appointment_reminder(const char* time_text) {
  int key_no = store::key_number(store::F_TERMINE, 2);
  if (!store::file_set_open() || key_no == 0) return;
  size_t size = store::WORK_RECORD_SIZE + size_t(std::max(store::record_length(store::F_TERMINE), 0));
  // The search key from a record of today at hh:mm, so that the index
  // encodes it exactly as it encodes the stored appointments.
  std::vector<uint8_t> probe(size, ' ');
  std::memcpy(&probe[size_t(offset_of(slots::termine::DATUM))], today_date(), 8);
  std::memcpy(&probe[size_t(offset_of(slots::termine::ZEIT))], time_text, 5);
  std::memset(&probe[size_t(offset_of(slots::termine::INHABER))], ' ', 5);
  uint8_t wanted[128] = {}, found[128] = {};
  (void)store::build_key(key_no, probe.data(), wanted);

  long current = store::current_position(store::F_TERMINE);
  std::vector<uint8_t> record(size, ' ');
  bool due = store::read_greater_or_equal(key_no, wanted, record.data()) == 0 &&
             store::build_key(key_no, record.data(), found) > 0 &&
             std::memcmp(found, wanted, MINUTE_KEY_BYTES) == 0;
  if (current > 0) {
    std::vector<uint8_t> scratch(size);
    // The module's current record again; one gone meanwhile has none.
    (void)store::read_at(store::F_TERMINE, current, scratch.data());
  }
  if (!due) return;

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

}  // namespace shell
