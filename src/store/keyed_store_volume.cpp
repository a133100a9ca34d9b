// Where the database may live. SQLite's locks, and the record locks of
// the lock file, rely on POSIX locks and shared memory that network file
// systems do not provide faithfully: two workstations opening one company
// over NFS or SMB could both write and damage it. A directory or database
// file we may not write is told apart from a damaged database, so that
// nobody is sent to repair sound data.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/keyed_store_internal.h"

namespace store {
namespace ks {

namespace {

long statfs_type(const char* directory) {
  struct statfs st {};
  if (::statfs(directory, &st) != 0) return -1;
  return long(st.f_type);
}

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Write access as the kernel would grant it to us (root included: a
// read-only mount refuses it too).
bool refused_write(const std::string& path, int mode) {
  return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) != 0 &&
         (errno == EACCES || errno == EROFS || errno == EPERM);
}

int refuse_path(int error, const std::string& path) {
  state().error_name = path;
  return fail(error, -1);
}

}  // namespace

int check_volume(const std::string& db_path) {
  KeyedStoreState& S = state();
  const std::string dir = directory_of(db_path);
  FileSystemProbe probe = S.file_system_probe ? S.file_system_probe : statfs_type;
  if (network_file_system(probe(dir.c_str()))) return refuse_path(ERR_NETWORK_FS, dir);
  // The log and the lock file are made beside the database.
  if (refused_write(dir, W_OK | X_OK)) return refuse_path(ERR_READ_ONLY, dir);
  if (access(db_path.c_str(), F_OK) == 0 && refused_write(db_path, R_OK | W_OK))
    return refuse_path(ERR_READ_ONLY, db_path);
  return 0;
}

bool out_of_room(const std::string& db_path) {
  // SQLite says "full" only for ENOSPC; a quota or a file size limit comes
  // as an I/O error, so look at the room there is.
  constexpr unsigned long long LOW = 1ULL << 20;
  struct statvfs v {};
  if (::statvfs(directory_of(db_path).c_str(), &v) == 0) {
    unsigned long long blocks = geteuid() == 0 ? v.f_bfree : v.f_bavail;
    if (blocks * v.f_frsize < LOW) return true;
  }
  struct rlimit rl {};
  if (getrlimit(RLIMIT_FSIZE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
    unsigned long long largest = 0;
    for (const std::string& p : {db_path, db_path + "-wal"}) {
      struct stat st {};
      if (::stat(p.c_str(), &st) == 0) largest = std::max(largest, (unsigned long long)st.st_size);
    }
    if (largest + LOW > rl.rlim_cur) return true;
  }
  return false;
}

}  // namespace ks

bool network_file_system(long type_magic) {
  switch (static_cast<unsigned long>(type_magic) & 0xffffffffUL) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564CUL:      // NCP (NetWare)
    case 0x73757245UL:  // Coda
    case 0x5346414FUL:  // AFS
    case 0x6B414653UL:  // kAFS
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // Ceph
    case 0x0BD00BD0UL:  // Lustre
      return true;
    default:
      return false;
  }
}

void set_file_system_probe(FileSystemProbe probe) { ks::state().file_system_probe = probe; }

}  // namespace store
