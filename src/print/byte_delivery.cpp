// Printer bytes to a file or a print queue.
//
// A file is appended to, as a printer file always was; when a write fails
// part-way (disk full) the file is cut back to its length before the job,
// so a retry after the dialog does not leave half a job in front of the
// whole one. A queue is fed by `lp`, started with fork and execvp and an
// argument vector: no shell ever sees a queue name or title, and the job
// reaches lp on its standard input. lp's exit status decides whether the
// job counts as printed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "print/print_internal.h"

namespace print {

namespace {

int write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += size_t(n);
  }
  return 0;
}

// The queue's job title in UTF-8, without control characters (lp shows
// it in its lists).
std::string queue_title(const std::string& utf8) {
  std::string t;
  for (char c : utf8)
    if (uint8_t(c) >= 0x20 && c != 0x7F) t += c;
  return t.empty() ? std::string("auftrag") : t;
}

}  // namespace

int append_bytes_to_file(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  struct stat st{};
  off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  int e = write_all(fd, bytes);
  if (e == 0 && ::fsync(fd) != 0 && errno != EINVAL) e = errno;
  if (e != 0 && before >= 0) (void)!::ftruncate(fd, before);  // best effort; the error is reported
  if (::close(fd) != 0 && e == 0) e = errno;
  return e;
}

int send_to_queue(const std::string& queue, const std::string& title, std::string_view bytes,
                  bool raw) {
  if (!safe_queue_name(queue)) return EINVAL;
  std::string t = queue_title(title);
  std::vector<std::string> args = {"lp", "-d", queue, "-t", t};
  if (raw) {
    args.push_back("-o");
    args.push_back("raw");
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return errno;
  pid_t pid = ::fork();
  if (pid < 0) {
    int e = errno;
    ::close(in[0]);
    ::close(in[1]);
    return e;
  }
  if (pid == 0) {
    ::dup2(in[0], 0);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);  // lp's "request id is ..." would spoil the screen
    if (null >= 0) ::dup2(null, 2);
    ::execvp("lp", argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  // A queue program that ends early must not kill us with SIGPIPE.
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  int e = write_all(in[1], bytes);
  ::close(in[1]);
  ::sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return errno;
  if (!WIFEXITED(status)) return EIO;
  if (WEXITSTATUS(status) == 127) return ENOENT;  // no lp installed
  if (WEXITSTATUS(status) != 0) return ENODEV;    // lp refused: no such queue
  return e == EPIPE ? EIO : e;
}

}  // namespace print
