#pragma once
// When the program dies of a fault (segmentation fault, abort, bus error,
// illegal instruction, division by zero) while it owns the terminal, the
// terminal is put back as it was found before the process ends, so the
// user's shell stays usable. The store needs nothing here: what was
// reported saved is already committed.
namespace platform {

// Remembers the terminal settings of `in_fd` and installs the handlers.
void arm_crash_guard(int in_fd, int out_fd);
void disarm_crash_guard();

}  // namespace platform
