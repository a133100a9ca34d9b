/*
 * Gives tests a pseudo-terminal whose output is collected by a background thread, so a program
 * writing to the slave side is not held up while the test does something else. The thread appends
 * to a buffer under a mutex, and drain takes text out of it up to a marker. A Pty comes from
 * open_pty and ends with close_pty, which includes hang_up.
 */
#include "pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace ptytest {

namespace {
// An application program command: no terminal shows it, no renderer sends it.
constexpr std::string_view MARKER = "\033_pty-harness-marker\033\\";
}  // namespace

struct PtyReader {
  std::mutex mutex;
  std::condition_variable arrived;
  std::string buffer;
  std::atomic<bool> stop{false};
  std::thread thread;
};

namespace {
void read_loop(int master, PtyReader* r) {
  char buf[8192];
  while (!r->stop) {
    struct pollfd p {master, POLLIN, 0};
    // The 20 ms limit lets the loop see the stop flag on a silent terminal; without it the join in
    // hang_up could wait forever.
    if (poll(&p, 1, 20) <= 0) continue;
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      std::lock_guard<std::mutex> lock(r->mutex);
      r->buffer.append(buf, size_t(n));
      r->arrived.notify_all();
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    }
  }
}
}  // namespace

Pty open_pty(int rows, int cols) {
  Pty p;
  struct winsize ws {};
  ws.ws_row = (unsigned short)rows;
  ws.ws_col = (unsigned short)cols;
  if (openpty(&p.master, &p.slave, nullptr, nullptr, &ws) != 0) {
    std::perror("openpty");
    std::abort();
  }
  fcntl(p.master, F_SETFL, fcntl(p.master, F_GETFL) | O_NONBLOCK);
  p.reader = std::make_shared<PtyReader>();
  p.reader->thread = std::thread(read_loop, p.master, p.reader.get());
  return p;
}

// The thread is joined before the master is closed, since it still polls that descriptor and holds
// a raw pointer to the reader. A second call finds nothing left to do.
void hang_up(Pty& p) {
  if (p.reader) {
    p.reader->stop = true;
    p.reader->thread.join();
    p.reader.reset();
  }
  if (p.master >= 0) close(p.master);
  p.master = -1;
}

void close_pty(Pty& p) {
  hang_up(p);
  if (p.slave >= 0) close(p.slave);
  p = Pty{};
}

void resize_pty(const Pty& p, int rows, int cols) {
  struct winsize ws {};
  ws.ws_row = (unsigned short)rows;
  ws.ws_col = (unsigned short)cols;
  ioctl(p.master, TIOCSWINSZ, &ws);
}

// The marker follows all earlier output through the same slave, so once it shows up that output is
// complete. Searching the whole buffer also finds a marker split over two reads; bytes after it
// stay for the next call.
std::string drain(const Pty& p) {
  if (write(p.slave, MARKER.data(), MARKER.size()) != ssize_t(MARKER.size())) return {};
  std::unique_lock<std::mutex> lock(p.reader->mutex);
  size_t at = std::string::npos;
  p.reader->arrived.wait_for(lock, std::chrono::seconds(10), [&] {
    at = p.reader->buffer.find(MARKER);
    return at != std::string::npos;
  });
  if (at == std::string::npos) {
    std::fprintf(stderr, "pty harness: terminal output did not come through\n");
    std::abort();
  }
  std::string out = p.reader->buffer.substr(0, at);
  p.reader->buffer.erase(0, at + MARKER.size());
  return out;
}

void type(const Pty& p, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(p.master, bytes.data(), bytes.size());
    // The master is non-blocking, so a full input queue gives EAGAIN and the write is tried again.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    bytes.remove_prefix(size_t(n));
  }
}

}  // namespace ptytest
