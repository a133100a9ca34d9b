#include "shell/today.h"

#include <cstdio>
#include <cstring>

#include "shell/status_line.h"

namespace shell {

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

int prompt_today_date() { return 0; }

}  // namespace shell
