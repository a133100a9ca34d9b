#pragma once
// State of the application shell that lives from start-up to the end.
#include "shell/menu_tables.h"

namespace shell {

struct ShellState {
  char command_line_tag[10] = {};  // first argument, at most 9 characters
  int current_bar = 1;             // 1..8
  const char* running_item = "";   // text of the menu item whose action runs
  // Tests observe the dispatch; returning true skips the real action.
  bool (*action_observer)(const ItemAction& action, const char* item_text) = nullptr;
};

ShellState& shell_state();
void reset_shell_state();

// Tag from the command line: at most 9 characters, zero-filled buffer.
void set_command_line_tag(int argc, char** argv);

}  // namespace shell
