#pragma once
// Appointment records (termine): a fixed part with date, time and owner,
// then 1 to 99 text lines of 40 characters. The record can be longer than
// the working record, so whole appointments live in their own buffer.
#include <cstdint>
#include <vector>

namespace tools {

constexpr int MAX_APPOINTMENT_LINES = 99;
constexpr int DATE_TIME_LENGTH = 13;  // "tt.mm.jjhh:mm", the first key

struct AppointmentLayout {
  int date = 0, time = 0, owner = 0;  // offsets in the record
  int fixed = 0;                      // bytes before the first line
  int line_width = 0;
};
// From the dictionary of termine; false when it is not loaded.
bool appointment_layout(AppointmentLayout& l);

struct Appointment {
  AppointmentLayout layout;
  std::vector<uint8_t> bytes;  // fixed part and lines

  int lines() const { return (int(bytes.size()) - layout.fixed) / layout.line_width; }
  uint8_t* line(int n) { return bytes.data() + layout.fixed + (n - 1) * layout.line_width; }  // 1-based
  const uint8_t* line(int n) const { return bytes.data() + layout.fixed + (n - 1) * layout.line_width; }
  uint8_t* date() { return bytes.data() + layout.date; }
  uint8_t* time() { return bytes.data() + layout.time; }
  const uint8_t* date() const { return bytes.data() + layout.date; }
  const uint8_t* time() const { return bytes.data() + layout.time; }
};

// A blank appointment of one line. False when the layout is missing or no
// memory could be had.
bool init_appointment(Appointment& a);
bool line_empty(const Appointment& a, int n);  // first character below "!"
bool insert_line(Appointment& a, int before);  // a blank line before line `before`
void remove_line(Appointment& a, int n);
void drop_blank_last_line(Appointment& a);     // unless it is the only line

// Date and time (13 bytes) of the appointment.
void date_time_of(const Appointment& a, uint8_t* out);

// Looks the appointment with that date and time (13 bytes) up on the
// first key; it becomes the file's current record and its fixed part is in
// the working record. 0 or the store's error.
[[nodiscard]] int find_appointment(const uint8_t* date_time);
// The whole appointment found last (the current record). 0 or the error.
[[nodiscard]] int read_current_appointment(Appointment& a);
// Deletes the appointment with that date and time. 0 or the error.
[[nodiscard]] int delete_appointment(const uint8_t* date_time);
[[nodiscard]] int add_appointment(const Appointment& a);
// Replaces the appointment stored under the appointment's own date and
// time by it (another length is fine). 0 or the error.
[[nodiscard]] int rewrite_appointment(const Appointment& a);

}  // namespace tools
