#pragma once
// The program's process-wide wiring in one place. Lower libraries reach
// the modules above them only through hooks (the toolkit calls the tools
// behind F9 and Alt+K, record lookups call the customer search, the key
// wait calls the clock); start-up and the test fixtures connect them here,
// so a test runs the modules wired as the program runs them.
namespace shell {

// Connects every hook: the clock, date and supplier stamp of the status
// line, the supplier choice behind Shift+F7, the customer search behind
// record lookups, the special functions behind the program-wide keys, the
// editor behind F10 help windows. Idempotent.
void wire_module_hooks();

// Every subsystem's process-wide state as at program start: the file set
// closed, working records and dictionaries released, screen, windows,
// keyboard, messages, lists, tools, status line and shell state fresh, no
// hooks connected, the real clock. Test fixtures call it before each case.
void reset_process_state();

}  // namespace shell
