#pragma once
// Keeps a file's working record (and its before-image) across a piece of
// bookkeeping or a tool that reads other records of that file through it.
#include <cstdint>
#include <cstring>

#include "store/dictionary.h"
#include "store/record_access.h"

namespace tools {

class KeepWorkingRecord {
 public:
  explicit KeepWorkingRecord(int file) : file_(file) {
    std::memcpy(record_, store::record_of(file), sizeof record_);
    std::memcpy(before_, store::before_image(file), sizeof before_);
  }
  ~KeepWorkingRecord() {
    std::memcpy(store::record_of(file_), record_, sizeof record_);
    std::memcpy(store::before_image(file_), before_, sizeof before_);
  }
  KeepWorkingRecord(const KeepWorkingRecord&) = delete;
  KeepWorkingRecord& operator=(const KeepWorkingRecord&) = delete;

 private:
  int file_;
  uint8_t record_[store::WORK_RECORD_SIZE];
  uint8_t before_[store::WORK_RECORD_SIZE];
};

}  // namespace tools
