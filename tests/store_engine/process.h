#pragma once
// Other instances for the tests: forked processes that talk through pipes.
// The store must be closed in the parent when one is started.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

namespace fx {

struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (::pipe(fd) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  void close_read() {
    if (fd[0] >= 0) ::close(fd[0]);
    fd[0] = -1;
  }
  void close_write() {
    if (fd[1] >= 0) ::close(fd[1]);
    fd[1] = -1;
  }
  void put(int32_t v) const {
    if (::write(fd[1], &v, sizeof v) != sizeof v) _exit(90);
  }
  // false at end of file.
  bool get(int32_t& v) const {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(&v);
    while (got < sizeof v) {
      ssize_t n = ::read(fd[0], p + got, sizeof v - got);
      if (n <= 0) return false;
      got += size_t(n);
    }
    return true;
  }
};

// Runs `body` in a child process, which ends with its result.
inline pid_t spawn(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

inline int wait_exit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline void kill_and_wait(pid_t pid) {
  kill(pid, SIGKILL);
  wait_exit(pid);
}

}  // namespace fx
