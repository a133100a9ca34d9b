/*
 * Keeps the shell's single state object, created on first use; the tag stays zero-terminated
 * because at most 9 of its 10 bytes are filled.
 */
#include "shell/shell_state.h"

#include <cstring>

namespace shell {

ShellState& shell_state() {
  static ShellState s;
  return s;
}

void reset_shell_state() { shell_state() = ShellState{}; }

void set_command_line_tag(int argc, char** argv) {
  char* tag = shell_state().command_line_tag;
  std::memset(tag, 0, sizeof shell_state().command_line_tag);
  if (argc > 1 && argv[1]) std::strncpy(tag, argv[1], 9);
}

}  // namespace shell
