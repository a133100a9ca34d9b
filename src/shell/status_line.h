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
  // The reminder's progress through the program's day: appointments of
  // `reminder_day` up to minute `reminded_through` (minute of the day) are
  // announced; those up to `reminder_due_through` fell due at a check.
  char reminder_day[9] = {};
  int reminded_through = -1;
  int reminder_due_through = -1;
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
// Marks every appointment of today up to hh:mm (the first five characters
// of `time_text`) as due and announces the first one not yet announced on
// the status row. Each appointment is announced once.
void check_appointment_reminder(const char* time_text);
// Announces the next appointment that fell due at the last check and has
// not been shown yet (several due at one check follow a minute apart).
void announce_pending_reminder();
// Starts the reminder's day: appointments of today from `minute` (of the
// day) on are still to come. Runs on its own when the program's date changes.
void start_reminder_day(int minute);

// Sets current_supplier and article_supplier (5 characters, blank padded).
void set_current_supplier(const char* number);
// Looks the supplier up; when it exists it becomes current_supplier. Shows
// the tag and the supplier's name (or "kein Lieferant") on every page.
void show_supplier_status(const char* number);
// Lets the user choose another current supplier (Shift+F7).
void change_current_supplier();

}  // namespace shell
