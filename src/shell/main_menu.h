#pragma once
namespace shell {

// The main menu: the eight pull-downs of the menu bar and the dispatch to
// every module. Ends only through the exit item.
[[noreturn]] void run_main_menu();

// Runs one pull-down of the bar until it is left sideways or by ESC
// (tests drive it directly).
void run_pull_down(int bar);

}  // namespace shell
