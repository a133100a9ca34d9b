#include "shell/start_up.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/order_calculation.h"
#include "master/company_defaults.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/exit.h"
#include "platform/terminal.h"
#include "shell/help_import.h"
#include "shell/main_menu.h"
#include "shell/process_wiring.h"
#include "shell/shell_state.h"
#include "shell/start_failures.h"
#include "shell/status_line.h"
#include "slots/aparams.h"
#include "store/company_settings.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace shell {

namespace {

constexpr int MAIN_SCREEN = 51;

bool file_exists(const char* name) {
  struct stat st;
  return stat(name, &st) == 0;
}

// Exit actions, registered in this order and run in the reverse one.
void close_data_files() { (void)store::close_file_set(); }  // at exit; every save has committed itself

void release_buffers() {
  ui::release_screen_buffers();
  store::release_dictionaries();
}

void restore_console() {
  ui::set_cursor_size(7);
  ui::set_border_colour(0);
  platform::terminal_close();
}

void wait_for_any_key() {
  if (ui::read_key() == 0) ui::read_key();
}

[[noreturn]] void missing_dictionary(const char* name) {
  ui::enter_full_screen();
  ui::set_colours(7, 0);
  ui::clear_window();
  ui::set_cursor(10, 10);
  ui::print_at_cursor("Keine Maskendatei für %-s !"_cp, name);
  ui::sound_tone(10, 50);
  wait_for_any_key();
  platform::exit_program(1);
}

// The lines of a failure at start, then the end of the program.
[[noreturn]] void start_failed(const std::vector<std::string>& lines, int exit_code) {
  ui::set_video_mode(3);
  ui::enter_full_screen();
  ui::set_colours(7, 0);
  ui::clear_window();
  ui::sound_tone(100, 50);
  for (size_t i = 0; i < lines.size() && i < 24; ++i) {
    ui::set_cursor(int(i), 0);
    std::string line = platform::utf8_to_cp437(lines[i]).substr(0, 79);
    ui::write_text(line.c_str());
  }
  wait_for_any_key();
  platform::exit_program(exit_code);
}

[[noreturn]] void file_set_failed() { start_failed(file_set_failure_lines(last_store_failure()), 0); }

// A new company without its defaults would be left blank for good: nothing
// is written, and the next start imports them.
void import_defaults_or_stop() {
  int store_error = 0;
  int rc = master::import_company_defaults(master::DELIVERED_DEFAULTS_FILE, &store_error);
  if (rc >= 0) return;
  StoreFailure cause = last_store_failure();
  cause.error = store_error;
  cause.file = -1;
  start_failed(defaults_failure_lines(rc, cause), 1);
}

// Shown while an upgrade of the program rebuilds a data file.
void show_rebuild_progress(const char* file_name, long done, long total) {
  ui::enter_full_screen();
  ui::set_cursor(23, 0);
  ui::set_colours(ui::ColourScheme::ALERT_FG, ui::ColourScheme::ALERT_BG);
  ui::print_at_cursor(" Datei %-8.8s wird umgestellt: %8ld von %8ld Sätzen ", file_name, done, total);
  ui::leave_full_screen();
  platform::present_if_due();
}

}  // namespace

int start_up(int argc, char** argv) {
  if (platform::terminal_open() != 0) {
    std::fprintf(stderr, "auftrag: Das Programm braucht ein Terminal (mindestens 80 x 25 Zeichen).\n");
    return 1;
  }
  prepare_program(argc, argv);
  // 16.
  run_main_menu();
}

void prepare_program(int argc, char** argv) {
  // 1. Colour table and display.
  ui::load_colour_table();
  // 2. Exit actions.
  platform::register_exit_action(close_data_files);
  platform::register_exit_action(release_buffers);
  platform::register_exit_action(restore_console);
  platform::install_signal_handlers();
  // 3. Floating-point and device-error handlers.
  ui::install_error_handlers();
  // 4. Clock off, command-line tag.
  wire_module_hooks();
  set_clock(false);
  set_command_line_tag(argc, argv);
  // 5. Main screen.
  ui::show_screen(MAIN_SCREEN, 1);
  set_clock(true);
  // 7. Dictionaries of all data files, before any file is opened.
  for (int f = 0; f < store::FILE_COUNT; ++f)
    if (store::load_dictionary(f) != 0) missing_dictionary(store::file_name(f));
  // 8. The file set.
  store::set_rebuild_progress(show_rebuild_progress);
  if (store::open_file_set("AUFTRAG.CTP") != 0) file_set_failed();
  (void)import_help_texts();  // the program works without them, and the next start tries again
  import_defaults_or_stop();  // a new company starts with usable parameters and texts
  // 9., 10. Company parameters and the settings derived from them.
  if (store::read_single_record(store::F_APARAMS) != 0) ui::report_file_error(store::F_APARAMS);
  store::derive_company_settings();
  calc::load_calc_company_settings();
  // 11. Cursor, border, colours.
  ui::set_cursor_size(7);
  ui::set_border_colour(ui::ColourScheme::BORDER);
  ui::set_colours(ui::ColourScheme::NORMAL_FG, ui::ColourScheme::NORMAL_BG);
  // 12. Main screen again, then today's date.
  ui::save_attribute();
  ui::show_screen(MAIN_SCREEN, 1);
  ui::restore_attribute();
  prompt_today_date();
  // 13. Menu bar with entry 1.
  ui::show_menu_bar(BAR_ENTRIES, 1);
  // 14. The default supplier.
  set_current_supplier(store::get_text(store::F_APARAMS, slots::aparams::LIEFERANT).c_str());
  show_supplier_status(status_line().current_supplier);
  // 15. Printer forms present in the company directory.
  store::company_settings().header_form = file_exists("ZABKOPF.FOR");
  store::company_settings().footer_form = file_exists("ZABFUSS.FOR");
}

}  // namespace shell
