// A program that dies of a fault while it owns the terminal leaves the
// terminal as it found it: line editing and echo back, main screen, and a
// note to the user.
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
  EXPECT_NE(shown.find("\033[?1049l"), std::string::npos) << "main screen not restored";
  EXPECT_NE(shown.find("Programmfehler"), std::string::npos);
  close(master);
  close(slave);
}

}  // namespace
