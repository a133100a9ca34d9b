#include "shell/status_line.h"

#include <cstring>

namespace shell {

StatusLine& status_line() {
  static StatusLine s;
  return s;
}
void reset_status_line() { status_line() = StatusLine{}; }
void init_status_line() {}
void set_clock(bool on) { status_line().clock_on = on; }
bool clock_is_on() { return status_line().clock_on; }
void update_clock(const platform::WallTime&) {}
void check_appointment_reminder(const char*) {}
void set_current_supplier(const char* number) {
  StatusLine& s = status_line();
  std::memset(s.current_supplier, ' ', 5);
  for (int i = 0; i < 5 && number[i]; ++i) s.current_supplier[i] = number[i];
  std::memcpy(s.article_supplier, s.current_supplier, 6);
}
void show_supplier_status(const char*) {}
void change_current_supplier() {}

}  // namespace shell
