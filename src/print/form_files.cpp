#include "print/form_files.h"

#include <cstdio>
#include <string>

#include "print/output_sink.h"

namespace print {

bool read_whole_file(const char* path, std::string& out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  out.clear();
  char chunk[2048];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

int send_form_file(const char* path) {
  // Read whole before sending: a form that fails half-way is not printed
  // half.
  std::string bytes;
  if (!read_whole_file(path, bytes)) return -1;
  out_raw(bytes);
  return 0;
}

}  // namespace print
