#include "platform/crash_guard.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace platform {

namespace {

constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int FAULT_COUNT = sizeof FAULT_SIGNALS / sizeof FAULT_SIGNALS[0];

// Read by the handler: filled before the handlers are installed.
struct CrashGuard {
  bool armed = false;
  bool have_termios = false;
  int in_fd = -1;
  int out_fd = -1;
  struct termios saved {};
  struct sigaction previous[FAULT_COUNT] {};
};

CrashGuard& crash_guard() {
  static CrashGuard g;
  return g;
}

void write_all(int fd, const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= size_t(w);
  }
}

// Only async-signal-safe calls: tcsetattr, write, sigaction, raise.
extern "C" void on_fault(int sig) {
  CrashGuard& g = crash_guard();
  if (g.have_termios) tcsetattr(g.in_fd, TCSANOW, &g.saved);
  // Normal colours, cursor visible, main screen back, autowrap on, and the
  // cursor keys and keypad in normal mode again (keypad mode would make the
  // shell's arrow keys arrive as ESC O A): what every terminal the program
  // supports takes, as terminfo cannot be read in a signal handler.
  static const char reset[] = "\033[0m\033[?25h\033[?1049l\033[?7h\033[?1l\033>\r\n";
  write_all(g.out_fd, reset, sizeof reset - 1);
  static const char note[] =
      "auftrag: Programmfehler, das Programm wurde beendet. Bereits gespeicherte Daten bleiben erhalten.\r\n";
  write_all(g.out_fd, note, sizeof note - 1);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

}  // namespace

void arm_crash_guard(int in_fd, int out_fd) {
  CrashGuard& g = crash_guard();
  if (g.armed) disarm_crash_guard();
  g.in_fd = in_fd;
  g.out_fd = out_fd;
  g.have_termios = tcgetattr(in_fd, &g.saved) == 0;
  for (int i = 0; i < FAULT_COUNT; ++i) {
    struct sigaction sa {};
    sa.sa_handler = on_fault;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(FAULT_SIGNALS[i], &sa, &g.previous[i]);
  }
  g.armed = true;
}

void disarm_crash_guard() {
  CrashGuard& g = crash_guard();
  if (!g.armed) return;
  for (int i = 0; i < FAULT_COUNT; ++i) sigaction(FAULT_SIGNALS[i], &g.previous[i], nullptr);
  g.armed = false;
}

}  // namespace platform
