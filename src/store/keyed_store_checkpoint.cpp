// Copying the write-ahead log into the database (a checkpoint) beside the
// work. A checkpoint syncs the log, writes its pages into the database and
// syncs that too: on a long batch of writes the waits for the disk were a
// quarter of the time. Once the log holds `start_pages` pages after a commit,
// a thread of the store copies it on a connection of its own while the
// writer goes on; the writer waits only when the log has grown to
// `limit_pages` (the copies fell behind, or each next transaction began
// before a copy was through, so the log was never started afresh): it then
// lets the running copy end and copies the rest itself, and its next
// transaction starts the log from the beginning again.
//
// Durability stays as it was: a commit is in the log once the write
// returns, and flush_disk_buffers waits for a running copy before it makes
// its own (which syncs everything committed so far).
#include <pthread.h>
#include <csignal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

namespace {

int start_pages = 4000;
int limit_pages = 16000;
std::atomic<uint64_t> copies_made{0};

struct Checkpointer {
  std::mutex m;
  std::condition_variable changed;
  std::string path;       // of the database being copied into
  bool started = false;    // the thread runs (in this process)
  pthread_t thread{};
  bool requested = false;  // a copy is asked for
  bool busy = false;       // a copy is running
  bool stopping = false;
  bool failed = false;     // no connection of its own: the writer copies
  sqlite3* db = nullptr;   // used by the thread only
};

// Never destroyed: a program that ends without closing the store must not
// tear down the mutex and condition variable under its waiting thread.
Checkpointer& checkpointer() {
  static Checkpointer& c = *new Checkpointer;
  return c;
}

bool open_own_connection(Checkpointer& c) {
  if (sqlite3_open_v2(c.path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(c.db, 1000);
    // The log is found when the database is first read.
    if (sqlite3_exec(c.db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  }
  sqlite3_close_v2(c.db);
  c.db = nullptr;
  return false;
}

void* copy_when_asked(void*) {
  Checkpointer& c = checkpointer();
  std::unique_lock<std::mutex> lock(c.m);
  for (;;) {
    c.changed.wait(lock, [&] { return c.requested || c.stopping; });
    if (c.stopping) break;
    c.requested = false;
    c.busy = true;
    lock.unlock();
    bool copied = c.db || open_own_connection(c);
    // What fails here (a full disk, say) stays in the log: the writer's
    // own copy or the next flush meets it and reports it.
    if (copied && sqlite3_wal_checkpoint_v2(c.db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
      ++copies_made;
    lock.lock();
    c.busy = false;
    if (!copied) c.failed = true;
    c.changed.notify_all();
  }
  lock.unlock();
  sqlite3_close_v2(c.db);
  c.db = nullptr;
  return nullptr;
}

// A fork waits for a running copy and lets none start until it is made,
// so that the child gets no lock of SQLite held by a thread it lacks. The
// child has no copying thread: it starts with a checkpointer of its own
// (the parent's waits are in the inherited condition variable), and the
// parent's connection is not its to use.
void before_fork() {
  Checkpointer& c = checkpointer();
  std::unique_lock<std::mutex> lock(c.m);
  c.changed.wait(lock, [&] { return !c.busy; });
  lock.release();
}
void after_fork_in_parent() { checkpointer().m.unlock(); }
void after_fork_in_child() {
  Checkpointer& c = checkpointer();
  new (&c.m) std::mutex();
  new (&c.changed) std::condition_variable();
  c.started = false;
  c.db = nullptr;
  c.requested = c.busy = c.stopping = false;
}

bool thread_started(Checkpointer& c) {
  if (c.started) return true;
  static const bool fork_handlers = pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) == 0;
  if (!fork_handlers || sqlite3_threadsafe() == 0) return false;
  c.requested = c.busy = c.stopping = c.failed = false;
  // The full name SQLite resolved at the open: the working directory may
  // change meanwhile.
  const char* name = sqlite3_db_filename(state().db, "main");
  c.path = name && *name ? name : state().db_path;
  // Signals are for the main thread: its blocked terminal read returns
  // when one comes (a request to end, a changed window size).
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  int rc = pthread_create(&c.thread, nullptr, copy_when_asked, nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (rc != 0) {
    c.failed = true;
    return false;
  }
  pthread_setname_np(c.thread, "auftrag-copy");
  c.started = true;
  return true;
}

// Lets a running copy end. Called with the lock held.
void wait_until_idle(Checkpointer& c, std::unique_lock<std::mutex>& lock) {
  c.changed.wait(lock, [&] { return !c.busy && !c.requested; });
}

int after_commit(void*, sqlite3* db, const char* name, int pages) {
  if (pages < start_pages) return SQLITE_OK;
  Checkpointer& c = checkpointer();
  std::unique_lock<std::mutex> lock(c.m);
  if (pages < limit_pages && !c.failed && thread_started(c)) {
    if (!c.busy) {
      c.requested = true;
      c.changed.notify_all();
    }
    return SQLITE_OK;
  }
  if (c.started) wait_until_idle(c, lock);
  lock.unlock();
  // As SQLite's own automatic checkpoint does: what fails stays in the log.
  sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

}  // namespace

void set_checkpoint_pages(int start, int limit) {
  start_pages = start;
  limit_pages = limit;
}

uint64_t background_checkpoints() { return copies_made; }

void start_background_checkpoints() { sqlite3_wal_hook(state().db, after_commit, nullptr); }

void wait_for_background_checkpoint() {
  Checkpointer& c = checkpointer();
  if (!c.started) return;
  std::unique_lock<std::mutex> lock(c.m);
  wait_until_idle(c, lock);
}

void stop_background_checkpoints() {
  Checkpointer& c = checkpointer();
  if (!c.started) return;
  {
    std::lock_guard<std::mutex> lock(c.m);
    c.stopping = true;
    c.changed.notify_all();
  }
  pthread_join(c.thread, nullptr);
  c.started = false;
}

}  // namespace ks
}  // namespace store
