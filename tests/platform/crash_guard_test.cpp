// A program that dies of a fault while it owns the terminal leaves the
// terminal as it found it: line editing and echo back, main screen, normal
// cursor keys and keypad, and a note to the user.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/terminal.h"
#include "vt_screen.h"

namespace {

std::string read_until_quiet(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 500) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, size_t(n));
  }
  return out;
}

TEST(CrashGuard, FaultRestoresTheTerminalSettings) {
  int master = -1, slave = -1;
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  struct termios before {};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ECHO);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(master);
    if (platform::terminal_open_on(slave, "xterm-256color") != 0) _exit(3);
    std::abort();
  }
  std::string shown = read_until_quiet(master);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);

  struct termios after {};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag & (ECHO | ICANON | ISIG), before.c_lflag & (ECHO | ICANON | ISIG));
  // What the user's terminal shows and does afterwards.
  vttest::VtScreen vt = vttest::vt_make(25, 80);
  vttest::vt_feed(vt, shown);
  EXPECT_FALSE(vt.alternate_screen) << "main screen not restored";
  EXPECT_TRUE(vt.cursor_visible);
  EXPECT_FALSE(vt.application_cursor_keys) << "the shell's cursor keys would send ESC O A";
  EXPECT_FALSE(vt.application_keypad);
  EXPECT_NE(vt_text(vt).find("Programmfehler"), std::string::npos) << vt_text(vt);
  close(master);
  close(slave);
}

}  // namespace
