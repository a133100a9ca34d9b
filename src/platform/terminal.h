#pragma once
// The terminal behind the display memory: the real one through ncursesw,
// or a headless one for tests.
namespace platform {

// Takes over the terminal (raw keys, alternate screen, colours). Returns 0,
// or -1 when stdin/stdout is not a terminal.
int terminal_open();
// Headless backend: keys come from a script (see headless.h), output only
// lands in display memory.
void terminal_open_headless();
// Restores the terminal; safe to call more than once and from exit paths.
void terminal_close();
bool terminal_is_headless();

}  // namespace platform
