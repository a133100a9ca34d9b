#pragma once
// A pseudo-terminal for driving the real ncurses terminal in tests and
// benchmarks: the program side is handed to terminal_open_on, the test
// reads what was sent from the other side and types into it. A reader
// thread empties the terminal all the time, so a large screen never blocks
// the writer.
#include <memory>
#include <string>
#include <string_view>

namespace ptytest {

struct PtyReader;

struct Pty {
  int master = -1;
  int slave = -1;
  std::shared_ptr<PtyReader> reader;
};

Pty open_pty(int rows, int cols);  // aborts the program on failure
void close_pty(Pty& p);
void hang_up(Pty& p);  // closes the user's side, as a terminal window that is closed
void resize_pty(const Pty& p, int rows, int cols);
// Everything written to the terminal so far: a marker written after it on
// the program side tells when all of it has come through.
std::string drain(const Pty& p);
void type(const Pty& p, std::string_view bytes);

}  // namespace ptytest
