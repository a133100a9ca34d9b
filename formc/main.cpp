// formc <forms dir> <output dir>: compiles and validates every delivered file.
#include <cstdio>

#include "formc.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: formc <forms dir> <output dir>\n");
    return 2;
  }
  formc::fs::path forms = argv[1], out = argv[2];
  formc::fs::create_directories(out);
  formc::Diagnostics diag;
  formc::build_colours(forms, out, diag);
  formc::build_screens(forms, out, diag);
  formc::build_windows(forms, out, diag);
  formc::build_file_set(forms, out, diag);
  formc::build_help_texts(forms, out, diag);
  formc::build_defaults(forms, out, diag);
  for (const auto& e : diag.errors) std::fprintf(stderr, "%s\n", e.c_str());
  return diag.ok() ? 0 : 1;
}
