#include "print/form_files.h"

#include <cstdio>
#include <string>

#include "print/output_sink.h"

namespace print {

int send_form_file(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return -1;
  // Read whole before sending: a form that fails half-way is not printed
  // half.
  std::string bytes;
  char chunk[2048];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return -1;
  out_raw(bytes);
  return 0;
}

}  // namespace print
