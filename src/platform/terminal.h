#pragma once
// The terminal behind the display memory: the real one through ncursesw,
// or a headless one for tests.
namespace platform {

// Takes over the terminal (raw keys, alternate screen, colours). Returns 0,
// or -1 when stdin/stdout is not a terminal.
int terminal_open();
// The same on a given terminal descriptor (a pseudo-terminal in tests and
// benchmarks) with the terminfo entry `term_type`; the size is the
// descriptor's window size.
int terminal_open_on(int fd, const char* term_type);
// Headless backend: keys come from a script (see headless.h), output only
// lands in display memory.
void terminal_open_headless();
// Restores the terminal; safe to call more than once and from exit paths.
void terminal_close();
bool terminal_is_headless();

}  // namespace platform
