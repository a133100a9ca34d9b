#pragma once
// The bottom status line (tag, supplier), the clock at the top right and
// the appointment reminder that runs with the clock.
#include <cstdint>

#include "platform/clock.h"
#include "shell/today.h"

namespace shell {

constexpr int STATUS_ROW = 24;
// Written raw into display memory, never through the colour table.
constexpr uint8_t CLOCK_ATTRIBUTE = 0x4F;     // white on red
constexpr uint8_t REMINDER_ATTRIBUTE = 0x2E;  // yellow on green
constexpr uint8_t STATUS_ATTRIBUTE = 0x4F;    // white on red

struct StatusLine {
  char today_date[9] = {};        // "tt.mm.jj" and a zero
  bool clock_on = false;
  char clock_text[9] = {};        // "hh:mm:ss" last shown
  int second_counter = 0;         // 0..59, clock updates shown
  int minute_counter = 0;         // minutes counted towards the reminder
  char current_supplier[6] = {};  // 5 characters and a zero
  char article_supplier[6] = {};  // supplier given to new article data
  char supplier_name[41] = {};    // 40 characters; the first 21 are shown
  // Picks a supplier number (5 characters) for change_current_supplier;
  // returns 0 when one was chosen. Empty: a small number-entry dialog.
  int (*choose_supplier)(char* number) = nullptr;
};

StatusLine& status_line();
void reset_status_line();

// Hooks the clock into the key wait and the date, time and supplier
// stamping into every screen page the screen loader fills.
void init_status_line();
// Lets record access read and change the current supplier (part of
// init_status_line).
void connect_supplier_status();

void set_clock(bool on);
bool clock_is_on();

// Called on every new wall-clock second while a key is awaited.
void update_clock(const platform::WallTime& time);
// Announces an appointment of today at hh:mm (the first five characters
// of `time_text`) on the status row.
void check_appointment_reminder(const char* time_text);

// Sets current_supplier and article_supplier (5 characters, blank padded).
void set_current_supplier(const char* number);
// Looks the supplier up; when it exists it becomes current_supplier. Shows
// the tag and the supplier's name (or "kein Lieferant") on every page.
void show_supplier_status(const char* number);
// Lets the user choose another current supplier (Shift+F7).
void change_current_supplier();

}  // namespace shell
