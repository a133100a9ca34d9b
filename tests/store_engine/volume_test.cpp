// Where the database lives: a directory or file we may not write, a full
// disk and a network file system are each told as what they are, never as
// a damaged database, and the data stay as they were.
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "process.h"
#include "store_fixture.h"

namespace {

using fx::Bytes;
namespace fs = std::filesystem;

store::FileSetDecl decl_of(int length) {
  return fx::set_of({fx::file(0, "kunden", length, {fx::key(1, {{0, 5, 0}}), fx::key(2, {{5, 10, 2}}, true)})});
}

void make_store(int n) {
  ASSERT_EQ(store::open_file_set_decl(decl_of(50)), 0);
  ASSERT_EQ(store::begin_batch(), 0);
  for (int i = 0; i < n; ++i) {
    char no[16];
    std::snprintf(no, sizeof no, "%05d", i);
    Bytes r = fx::rec(50, {{0, no}, {5, "Meyer"}, {20, std::string(30, 'x')}});
    ASSERT_EQ(store::add_record(0, r.data()), 0);
  }
  ASSERT_EQ(store::end_batch(), 0);
  ASSERT_EQ(store::close_file_set(), 0);
}

std::string bytes_of(const char* path) { return testenv::file_bytes(path); }

long nfs_probe(const char*) { return 0x6969; }
long smb2_probe(const char*) { return 0xFE534D42L; }

class Volume : public fx::StoreTest {
 protected:
  void TearDown() override {
    store::set_file_system_probe(nullptr);
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
    fx::StoreTest::TearDown();
  }
};

TEST_F(Volume, ANetworkDirectoryIsRefusedBeforeAnythingIsWritten) {
  for (auto probe : {nfs_probe, smb2_probe}) {
    store::set_file_system_probe(probe);
    EXPECT_EQ(store::open_file_set_decl(decl_of(50)), store::ERR_NETWORK_FS);
    EXPECT_STREQ(store::last_error_name(), ".");
    EXPECT_FALSE(store::file_set_open());
    EXPECT_FALSE(fs::exists("auftrag.db"));
    EXPECT_FALSE(fs::exists("auftrag.lck"));
  }
  for (long magic : {0x6969L, 0x517BL, 0xFF534D42L, 0xFE534D42L, 0x564CL})
    EXPECT_TRUE(store::network_file_system(magic)) << std::hex << magic;
  for (long magic : {0xEF53L, 0x01021994L, 0x794C7630L, 0x58465342L, 0x9123683EL, -1L})
    EXPECT_FALSE(store::network_file_system(magic)) << std::hex << magic;  // ext4, tmpfs, overlay, xfs, btrfs
  // The real probe finds the test's own directory local.
  store::set_file_system_probe(nullptr);
  EXPECT_EQ(store::open_file_set_decl(decl_of(50)), 0);
}

// Runs `body` in a child without the rights of root (which writes
// anywhere), so that file modes count.
int as_plain_user(const std::function<int()>& body) {
  return fx::wait_exit(fx::spawn([&] {
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      uid_t uid = nobody ? nobody->pw_uid : 65534;
      gid_t gid = nobody ? nobody->pw_gid : 65534;
      if (setgid(gid) != 0 || setuid(uid) != 0) return 90;
    }
    return body();
  }));
}

TEST_F(Volume, NoWriteAccessIsToldFromADamagedDatabase) {
  // The way down to the directory must be open to the plain user.
  for (fs::path p = dir.path().parent_path(); p != p.root_path(); p = p.parent_path())
    ASSERT_EQ(::access(p.c_str(), X_OK), 0);
  fs::permissions(dir.path().parent_path(), fs::perms::others_exec, fs::perm_options::add);
  struct Case {
    const char* what;
    bool with_store;
    fs::perms dir_mode, db_mode;
  };
  const fs::perms ro = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms rx = ro | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"new company in a read-only directory", false, rx, fs::perms::none},
      {"company in a read-only directory", true, rx, fs::perms::all},
      {"read-only database file", true, fs::perms::all, ro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::replace);
    for (const char* f : {"auftrag.db", "auftrag.lck", "auftrag.db-wal", "auftrag.db-shm"}) fs::remove(f);
    if (c.with_store) make_store(30);
    std::string before = c.with_store ? bytes_of("auftrag.db") : "";
    if (c.with_store) fs::permissions("auftrag.db", c.db_mode, fs::perm_options::replace);
    fs::permissions(dir.path(), c.dir_mode, fs::perm_options::replace);
    int rc = as_plain_user([] {
      int e = store::open_file_set_decl(decl_of(50));
      return e == store::ERR_READ_ONLY && !store::file_set_open() && *store::last_error_name() ? 0 : 100 + e;
    });
    EXPECT_EQ(rc, 0);
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::replace);
    if (c.with_store) {
      fs::permissions("auftrag.db", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
      EXPECT_EQ(bytes_of("auftrag.db"), before);
      ASSERT_EQ(store::open_file_set_decl(decl_of(50)), 0);
      EXPECT_EQ(fx::walk(1, 0, 5).size(), 30u);
      ASSERT_EQ(store::close_file_set(), 0);
    } else {
      EXPECT_FALSE(fs::exists("auftrag.db"));
    }
  }
}

off_t size_of(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_size : 0;
}

// A file size limit makes every write beyond it fail as a full disk does.
int with_room_for(off_t bytes, const std::function<int()>& body) {
  return fx::wait_exit(fx::spawn([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl {rlim_t(bytes), rlim_t(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) return 90;
    return body();
  }));
}

TEST_F(Volume, AFullDiskAtStartIsToldAsSuchAndChangesNothing) {
  // A new company: the database cannot even be begun.
  EXPECT_EQ(with_room_for(0, [] { return store::open_file_set_decl(decl_of(50)); }), store::ERR_DISK_FULL);
  // An upgrade that needs room for the longer records.
  fs::remove("auftrag.db");
  make_store(3000);
  std::string before = bytes_of("auftrag.db");
  off_t room = size_of("auftrag.db") + 20000;
  int rc = with_room_for(room, [] {
    int e = store::open_file_set_decl(decl_of(400));
    return e == store::ERR_DISK_FULL && *store::last_error_name() ? 0 : 100 + e;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(bytes_of("auftrag.db"), before);
  ASSERT_EQ(store::open_file_set_decl(decl_of(50)), 0);
  EXPECT_EQ(store::check_file_set(), 0);
  EXPECT_EQ(fx::walk(2, 0, 5).size(), 3000u);
}

}  // namespace
