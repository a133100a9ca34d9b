#pragma once
#include <vector>
// The tools reached from every menu and field: the special-functions popup
// (F9), the appointment calendar (Alt+K), the pocket calculator (Alt+T) and
// the two customer views (Shift+F8 open items, customer information).
// Each is modal and gives back the screen and the working records it used.
namespace tools {

// Registers the tools behind the program-wide keys (ui::global_functions).
void init_special_functions();

// The "Sonderfunktionen" popup; `items` 4 leaves out the customer
// information (the text editor of a customer note offers only four).
void special_functions_menu(int items = 5);
// That menu with all items over an entry screen that holds a record of
// `file`: what a tool reads into the file's working record and its
// before-image is undone afterwards.
void special_functions_keeping(int file);
// Items 1 to 5 of that menu, for the menus that begin with them and add
// their own: runs the function of `choice`; false for any other choice.
bool run_special_function(int choice);
// That menu with the caller's own items after the five (CP437 texts) at
// (top, left): a function of the five runs at once. The number of the own
// item chosen (6, 7, ...), or 0 when one of the five ran or nothing was.
int special_functions_with_items(const std::vector<const char*>& own_items, int top, int left, unsigned help_base);

// Appointments of `owner` (5 characters). Returns -1 when left with ESC.
int appointment_calendar(const char* owner);
// mode 0: a new appointment; 1: the one whose date and time are in the
// working record of termine. 0, or -1 when no memory could be had.
int appointment_editor(int mode);

// `target` is a numeric field (or nullptr); `type` 3, 4 or 5 tells how
// the result is stored there (16-bit integer, float, double).
void pocket_calculator(void* target, int type);

void customer_open_items();
void customer_information();
// 0 when a customer was chosen (it is then in the working record of
// akunden and in current_customer), otherwise the lookup's error.
int customer_search_dialog();

}  // namespace tools
