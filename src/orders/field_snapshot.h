#pragma once
// The bytes of a field before it is edited, to tell afterwards whether the
// edit changed its value (the field editor's own mark covers clearing and
// numbers, not typing over text).
#include <cstring>

#include "ui/input.h"

namespace orders {

class FieldSnapshot {
 public:
  explicit FieldSnapshot(const ui::FieldSpec& f) : data_(f.data), size_(size_of(f)) {
    if (size_ > 0) std::memcpy(bytes_, data_, size_t(size_));
  }
  bool changed() const { return size_ > 0 && std::memcmp(bytes_, data_, size_t(size_)) != 0; }

 private:
  static int size_of(const ui::FieldSpec& f) {
    switch (f.type) {
      case ui::FIELD_INT: return 2;
      case ui::FIELD_FLOAT: return 4;
      case ui::FIELD_DOUBLE: return 8;
      default: return f.width < 0 ? 0 : f.width > int(sizeof bytes_) ? int(sizeof bytes_) : f.width;
    }
  }
  const void* data_;
  int size_;
  unsigned char bytes_[80] = {};
};

}  // namespace orders
