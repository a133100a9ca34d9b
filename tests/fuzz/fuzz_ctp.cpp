// Fuzz target: the parameter-file reader. Whatever the text, it returns an
// error number or a declaration the store can use without reading outside a
// record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/file_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  store::FileSetDecl decl;
  int file = 0;
  int rc = store::parse_file_set(std::string_view(reinterpret_cast<const char*>(data), size), decl, file);
  if (rc != 0) {
    if (!decl.files.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& f : decl.files) {
    if (f.record_length < 1 || f.keys.size() > 5 || f.name.empty()) __builtin_trap();
    for (const auto& k : f.keys) {
      int total = k.duplicates ? 4 : 0;
      if (k.segments.empty() || k.segments.size() > 5) __builtin_trap();
      for (const auto& s : k.segments) {
        if (s.position < 0 || s.length < 1 || s.position + s.length > f.record_length) __builtin_trap();
        total += s.length;
      }
      if (total != k.key_length || k.key_length > 64) __builtin_trap();
    }
  }
  return 0;
}
