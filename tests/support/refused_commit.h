#pragma once
// While one lives, every commit of the open store is refused and rolled
// back, as a commit that fails on a full disk would be: the writes before
// it succeed, the commit reports the failure and nothing of it stays.
#include <sqlite3.h>

#include "store/keyed_store_internal.h"

namespace testenv {

class RefusedCommits {
 public:
  RefusedCommits() { sqlite3_commit_hook(store::ks::state().db, [](void*) { return 1; }, nullptr); }
  ~RefusedCommits() { sqlite3_commit_hook(store::ks::state().db, nullptr, nullptr); }
  RefusedCommits(const RefusedCommits&) = delete;
  RefusedCommits& operator=(const RefusedCommits&) = delete;
};

}  // namespace testenv
