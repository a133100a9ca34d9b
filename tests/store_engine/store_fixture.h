#pragma once
// Small file sets built by hand, a fresh directory per test, and record
// images with text at given places.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/file_set.h"
#include "store/keyed_store.h"
#include "support/test_env.h"

namespace fx {

using Bytes = std::vector<uint8_t>;

inline store::KeyDecl key(int number, std::vector<store::KeySegment> segments, bool duplicates = false,
                          bool null_key = false, int empty = ' ') {
  store::KeyDecl k;
  k.key_number = number;
  k.file_name = "k" + std::to_string(number);
  k.duplicates = duplicates;
  k.null_key = null_key;
  k.empty_char = empty;
  k.segments = std::move(segments);
  for (const auto& s : k.segments) k.key_length += s.length;
  if (duplicates) k.key_length += 4;
  return k;
}

inline store::DataFileDecl file(int number, const char* name, int length, std::vector<store::KeyDecl> keys,
                                int mode = 0) {
  store::DataFileDecl f;
  f.file_number = number;
  f.name = name;
  f.record_length = length;
  f.file_mode = mode;
  f.keys = std::move(keys);
  return f;
}

inline store::FileSetDecl set_of(std::vector<store::DataFileDecl> files) {
  store::FileSetDecl d;
  d.index_buffers = 10;
  d.node_size = 8;
  d.files = std::move(files);
  d.data_file_count = int(d.files.size());
  return d;
}

// A record of `length` blanks with `text` placed at `at`.
inline Bytes rec(int length, std::initializer_list<std::pair<int, std::string>> fields = {}) {
  Bytes r(size_t(length), ' ');
  for (const auto& [at, text] : fields) std::memcpy(r.data() + at, text.data(), text.size());
  return r;
}

inline std::string text(const Bytes& r, int at, int n) { return std::string(r.begin() + at, r.begin() + at + n); }

// The key value of `record` for `key_no`, as build_key makes it.
inline Bytes key_of(int key_no, const Bytes& record) {
  Bytes k(80, 0);
  k.resize(size_t(store::build_key(key_no, record.data(), k.data())));
  return k;
}

// Text key padded with blanks to `n`.
inline Bytes padded(const std::string& s, int n) {
  Bytes k(size_t(n), ' ');
  std::memcpy(k.data(), s.data(), std::min(s.size(), size_t(n)));
  return k;
}

// A directory of its own, the store closed at the end.
class StoreTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (store::file_set_open()) (void)store::close_file_set();
    (void)store::set_lock_mode(0);
  }
  testenv::CompanyDir dir{false};
};

// Every record of a key in order, as texts of `n` bytes from `at`.
inline std::vector<std::string> walk(int key_no, int at, int n, bool backwards = false) {
  std::vector<std::string> out;
  Bytes r(1024);
  int rc = backwards ? store::read_last(key_no, r.data()) : store::read_first(key_no, r.data());
  while (rc == 0) {
    out.push_back(text(r, at, n));
    rc = backwards ? store::read_previous(key_no, r.data()) : store::read_next(key_no, r.data());
  }
  EXPECT_EQ(rc, store::ERR_NOT_FOUND);
  return out;
}

}  // namespace fx
