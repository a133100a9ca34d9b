// The reminder on the status row: an appointment of today at the current
// minute, looked up on the calendar's index (owner, date as jjmmtt, time).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "shell/status_line.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/messages.h"

namespace shell {

namespace {

constexpr int SEARCH_LENGTH = 16;  // owner, date, time: what identifies the minute

// A field of the record read, by its slot in the dictionary of termine;
// the layout of the record is used when the dictionary is not loaded.
const uint8_t* field_of(const std::vector<uint8_t>& record, int slot, int fallback_offset) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_TERMINE, slot);
  int offset = d ? d->offset : fallback_offset;
  static const char blanks[] = "                                        ";
  if (offset < 0 || size_t(offset) + 40 > record.size()) return reinterpret_cast<const uint8_t*>(blanks);
  return &record[size_t(offset)];
}

}  // namespace

void check_appointment_reminder(const char* time_text) {
  int key_no = store::key_number(store::F_TERMINE, 2);
  if (!store::file_set_open() || key_no == 0) return;
  const char* today = today_date();
  char search[20];
  std::memset(search, ' ', sizeof search);
  const char ymd[6] = {today[6], today[7], today[3], today[4], today[0], today[1]};
  std::memcpy(search + 5, ymd, 6);
  std::memcpy(search + 11, time_text, 5);
  // The first entry of that minute, whatever the index appends behind it.
  uint8_t key[64] = {};
  std::memcpy(key, search, SEARCH_LENGTH);
  std::vector<uint8_t> record(store::WORK_RECORD_SIZE + size_t(std::max(store::record_length(store::F_TERMINE), 0)), ' ');
  if (store::read_greater_or_equal(key_no, key, record.data()) != 0) return;
  uint8_t found[64] = {};
  store::build_key(key_no, record.data(), found);
  if (std::memcmp(found, search, SEARCH_LENGTH) != 0) return;
  char line[128];
  std::snprintf(line, sizeof line, " Termin am %8.8s um %5.5s %40.40s (ALT + K)  ",
                reinterpret_cast<const char*>(field_of(record, 0, 2)),
                reinterpret_cast<const char*>(field_of(record, 1, 10)),
                reinterpret_cast<const char*>(field_of(record, 3, 20)));
  int n = int(std::strlen(line));
  if (n > platform::SCREEN_COLS) n = platform::SCREEN_COLS;
  for (int i = 0; i < n; ++i) {
    uint8_t* cell = platform::cell_ptr(STATUS_ROW, i);
    cell[0] = uint8_t(line[i]);
    cell[1] = REMINDER_ATTRIBUTE;
  }
  ui::sound_tone(30, 30);
  ui::sound_tone(15, 30);
}

}  // namespace shell
