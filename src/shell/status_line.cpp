/*
 * Keeps the one status record behind the clock, the current supplier and the reminder timing, and
 * connects it to the screen code, the key wait and record access. Once init_status_line has
 * installed the hooks, clock_tick hands the time to update_clock, which checks for a new date,
 * repaints the clock and counts repaints into minutes that trigger the reminder calls.
 */
#include "shell/status_line.h"

#include <cstdio>
#include <cstring>

#include "master/record_lookup.h"
#include "platform/display.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace shell {

namespace {

constexpr int CLOCK_ROW = 0, CLOCK_COL = 71, DATE_COL = 61;

void clock_tick() { update_clock(platform::now()); }

// Date, time and supplier on a screen page just filled from the screen file.
void stamp_page() {
  platform::WallTime t = platform::now();
  ui::set_cursor(CLOCK_ROW, DATE_COL);
  ui::write_text_n(today_date(), 8);
  ui::set_cursor(CLOCK_ROW, CLOCK_COL);
  ui::print_at_cursor("%02d:%02d:%02d", t.hour, t.minute, t.second);
  show_supplier_status(status_line().current_supplier);
}

// A field without a pointer gives 0, which update_clock takes as reminders switched off.
int reminder_interval() {
  if (!store::field_ptr(store::F_APARAMS, slots::aparams::TERMIN_INTERVALL)) return 0;
  return store::get_int16(store::F_APARAMS, slots::aparams::TERMIN_INTERVALL);
}

}  // namespace

StatusLine& status_line() {
  static StatusLine s;
  return s;
}

void reset_status_line() { status_line() = StatusLine{}; }

void init_status_line() {
  StatusLine& s = status_line();
  // A date already set survives a repeated call; the machine's date only fills an empty one.
  if (!s.today_date[0]) machine_date_text(s.today_date);
  ui::set_clock_hook(clock_tick);
  ui::set_today_source(today_date);
  ui::ScreenHooks hooks;
  hooks.clock_on = clock_is_on;
  hooks.stamp_page = stamp_page;
  ui::set_screen_hooks(hooks);
  ui::global_functions().change_current_supplier = change_current_supplier;
  connect_supplier_status();
}

void connect_supplier_status() {
  // Storing article data of another supplier makes it current.
  master::SupplierStatus supplier;
  supplier.current = [] { return static_cast<const char*>(status_line().current_supplier); };
  supplier.make_current = [](const char* number) {
    // Needed before the display call, which does not touch article_supplier.
    set_current_supplier(number);
    show_supplier_status(number);
  };
  master::set_supplier_status(supplier);
}

void set_clock(bool on) { status_line().clock_on = on; }
bool clock_is_on() { return status_line().clock_on; }

void update_clock(const platform::WallTime& t) {
  StatusLine& s = status_line();
  // The first key wait of the program's day is where its reminders begin.
  if (std::memcmp(s.reminder_day, today_date(), 8) != 0) start_reminder_day(t.hour * 60 + t.minute);
  // With the clock off the reminder counters stand still too; only the date check above still
  // runs.
  if (!s.clock_on) return;
  char text[16];
  // The remainders limit each part to two digits, so the 9 bytes copied next are 8 characters and
  // the zero.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  std::memcpy(s.clock_text, text, 9);
  // Straight into display memory: the cursor stays where the user works.
  for (int i = 0; i < 8; ++i) {
    uint8_t* cell = platform::cell_ptr(CLOCK_ROW, CLOCK_COL + i);
    cell[0] = uint8_t(s.clock_text[i]);
    cell[1] = CLOCK_ATTRIBUTE;
  }
  // Counts repaints, not elapsed time: seconds without a key wait are not made up.
  if (++s.second_counter < 60) return;
  s.second_counter = 0;
  int interval = reminder_interval();
  if (interval <= 0) return;
  // With an interval of 5, minutes 1 to 4 only announce appointments already due; the fifth resets
  // the counter and checks for new ones.
  if (++s.minute_counter > interval - 1) {
    s.minute_counter = 0;
    check_appointment_reminder(s.clock_text);
  } else {
    announce_pending_reminder();
  }
}

// `number` must not be null or point into current_supplier, which is blanked before it is read.
// "12" becomes "12" and three blanks; characters after the fifth are dropped.
void set_current_supplier(const char* number) {
  StatusLine& s = status_line();
  std::memset(s.current_supplier, ' ', 5);
  for (int i = 0; i < 5 && number[i]; ++i) s.current_supplier[i] = number[i];
  s.current_supplier[5] = 0;
  std::memcpy(s.article_supplier, s.current_supplier, sizeof s.article_supplier);
}

}  // namespace shell
