#include "shell/today.h"

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/dates.h"
#include "shell/status_line.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace shell {

namespace {

constexpr uint16_t HELP_DATE_PROMPT = 59080;

}  // namespace

const char* today_date() {
  StatusLine& s = status_line();
  if (!s.today_date[0]) machine_date_text(s.today_date);
  return s.today_date;
}

void set_today_date(const char* text) {
  std::memcpy(status_line().today_date, text, 8);
  status_line().today_date[8] = 0;
}

void machine_date_text(char out[9]) {
  platform::WallTime t = platform::now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", t.day % 100, t.month % 100, t.year % 100);
  std::memcpy(out, text, 9);
}

int prompt_today_date() {
  // The program's date of today is proposed (the machine's date until the
  // user has confirmed one): changing it later starts from what is in use.
  char text[9];
  std::memcpy(text, today_date(), sizeof text);
  if (ui::open_window(11, 5, 15, 67, 0, 7, 1, false, ui::SHADOW_ON) != 0) {
    ui::show_error_message(100);
    return -1;
  }
  ui::set_cursor(1, 1);
  ui::write_text("Bitte geben Sie das neue Datum ein (tt.mm.jj) : ");
  ui::set_cursor(1, 51);
  ui::write_text_n(text, 8);
  // Only Enter on a real date ends the prompt; ESC does not skip it.
  for (;;) {
    ui::FieldSpec f = ui::field_input_at(text, 1, 51, ui::FIELD_DATE, 8);
    int r = ui::edit_field(f);
    if (r == ui::EDIT_HELP) ui::show_help(HELP_DATE_PROMPT);
    if (r != ui::EDIT_ENTER) continue;
    // The field editor lets 00 and 39 through position by position; today's
    // date is printed on every document, so it must be a day of the calendar.
    if (platform::is_calendar_date(text)) break;
    ui::show_error_message(7);
  }
  // The program's own date of today; the machine's clock stays as it is.
  set_today_date(text);
  ui::close_window();
  return 0;
}

}  // namespace shell
