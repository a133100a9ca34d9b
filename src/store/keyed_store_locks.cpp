// Record locks between instances: a write lock on one byte of the lock
// file per record (file number in the high word of the offset, position in
// the low). The kernel drops them when the holding process ends, however
// it ends. POSIX locks belong to the process and vanish when any of its
// descriptors of the file is closed, so the file is opened exactly once.
//
// Within the process each lock belongs to the lock scope that took it, so
// a list or lookup run from inside an editor ends only its own locks and
// never the editor's.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

namespace {

struct flock region(int file, long pos, short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = off_t((uint64_t(uint32_t(file) + 1) << 32) | uint32_t(pos));
  l.l_len = 1;
  return l;
}

}  // namespace

int open_lock_file() {
  KeyedStoreState& S = state();
  S.lock_fd = ::open(S.lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (S.lock_fd < 0) {
    int os = errno;
    S.error_name = S.lock_path;
    if (os == EACCES || os == EPERM || os == EROFS) return fail(ERR_READ_ONLY, -1);
    if (os == ENOSPC || os == EDQUOT) return fail(ERR_DISK_FULL, -1);
    return fail(ERR_DATABASE, -1);
  }
  return 0;
}

void close_lock_file() {
  KeyedStoreState& S = state();
  if (S.lock_fd >= 0) ::close(S.lock_fd);
  S.lock_fd = -1;
  S.held.clear();
}

bool lock_held(int file, long pos) { return state().held.count({file, pos}) != 0; }

bool locking() { return state().lock_modes.back() == 2; }

// A record held already (by this scope or an outer one) stays with its
// holder.
int try_lock(int file, long pos) {
  KeyedStoreState& S = state();
  if (lock_held(file, pos)) return 0;
  if (S.lock_fd < 0) return fail(ERR_NOT_OPEN, file);
  struct flock l = region(file, pos, F_WRLCK);
  if (fcntl(S.lock_fd, F_SETLK, &l) != 0) return fail(errno == EACCES || errno == EAGAIN ? ERR_LOCKED : ERR_IO, file);
  S.held.emplace(std::make_pair(file, pos), S.lock_modes.size() - 1);
  return 0;
}

void unlock(int file, long pos) {
  KeyedStoreState& S = state();
  if (!S.held.erase({file, pos}) || S.lock_fd < 0) return;
  struct flock l = region(file, pos, F_UNLCK);
  fcntl(S.lock_fd, F_SETLK, &l);
}

namespace {

// Every lock of scope `scope` and of the scopes inside it.
void release_scope_locks(size_t scope) {
  KeyedStoreState& S = state();
  for (auto it = S.held.begin(); it != S.held.end();) {
    if (it->second < scope) {
      ++it;
      continue;
    }
    if (S.lock_fd >= 0) {
      struct flock l = region(it->first.first, it->first.second, F_UNLCK);
      fcntl(S.lock_fd, F_SETLK, &l);
    }
    it = S.held.erase(it);
  }
}

}  // namespace

void release_all_locks() {
  KeyedStoreState& S = state();
  if (S.lock_fd >= 0 && !S.held.empty()) {
    struct flock l {};
    l.l_type = F_UNLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 0;  // the whole file
    fcntl(S.lock_fd, F_SETLK, &l);
  }
  S.held.clear();
}

int check_not_locked_by_other(int file, long pos) {
  KeyedStoreState& S = state();
  if (S.lock_fd < 0 || lock_held(file, pos)) return 0;
  struct flock l = region(file, pos, F_WRLCK);
  if (fcntl(S.lock_fd, F_GETLK, &l) != 0) return 0;
  return l.l_type == F_UNLCK ? 0 : fail(ERR_LOCKED, file);
}

}  // namespace ks

int set_lock_mode(int mode) {
  ks::KeyedStoreState& S = ks::state();
  if (mode < 0 || mode > 2) return ks::fail(ERR_BAD_FILE, -1);
  if (mode < 2) ks::release_scope_locks(S.lock_modes.size() - 1);
  if (mode != 1) S.lock_modes.back() = mode;
  return ks::ok();
}

int begin_lock_scope(int mode) {
  ks::KeyedStoreState& S = ks::state();
  S.lock_modes.push_back(mode == 2 ? 2 : 0);
  return int(S.lock_modes.size()) - 1;
}

void end_lock_scope(int depth) {
  ks::KeyedStoreState& S = ks::state();
  // A scope that outlived a close of the file set finds nothing left.
  if (depth < 1 || size_t(depth) >= S.lock_modes.size()) return;
  ks::release_scope_locks(size_t(depth));
  S.lock_modes.resize(size_t(depth));
}

int lock_record(int file, long position, int mode) {
  if (!ks::state().db) return ks::fail(ERR_NOT_OPEN, file);
  if (!ks::file_rt(file)) return ks::fail(ERR_BAD_FILE, file);
  if (mode == 0) {
    ks::unlock(file, position);
    return ks::ok();
  }
  if (mode != 1) return ks::fail(ERR_BAD_FILE, file);
  if (int e = ks::try_lock(file, position)) return e;
  return ks::ok();
}

}  // namespace store
