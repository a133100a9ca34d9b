#pragma once
// The other workstation: a process on the same company directory that runs
// each step it is sent and answers with the step's result. Started while
// this instance's file set is closed.
#include <functional>

#include "../store_engine/process.h"
#include "store/keyed_store.h"

namespace masterfiles_test {

class OtherInstance {
 public:
  explicit OtherInstance(std::function<int(int step)> step) {
    pid_ = fx::spawn([this, step] {
      to_.close_write();  // the end of the test ends the loop
      from_.close_read();
      if (store::open_file_set("AUFTRAG.CTP") != 0) return 1;
      int32_t n;
      while (to_.get(n)) from_.put(step(n));
      return store::close_file_set() == 0 ? 0 : 2;
    });
    to_.close_read();
    from_.close_write();
  }
  ~OtherInstance() { finish(); }
  OtherInstance(const OtherInstance&) = delete;
  OtherInstance& operator=(const OtherInstance&) = delete;

  // The result of step `n` there; -1 when that process is gone.
  int run(int n) {
    to_.put(n);
    int32_t rc = -1;
    return from_.get(rc) ? rc : -1;
  }
  // Ends it; its exit status (0 when all went well there).
  int finish() {
    if (pid_ <= 0) return status_;
    to_.close_write();
    status_ = fx::wait_exit(pid_);
    pid_ = -1;
    return status_;
  }

 private:
  fx::Pipe to_, from_;
  pid_t pid_ = -1;
  int status_ = 0;
};

}  // namespace masterfiles_test
