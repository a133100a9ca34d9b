// formc <forms dir> <output dir>: compiles and validates every delivered file.
// formc --slots <forms dir> <include dir>: the slot-name headers.
#include <cstdio>
#include <string_view>

#include "formc.h"

namespace {

// Prints the collected errors and turns them into the exit status: 0 without errors, 1 with any.
int report(const formc::Diagnostics& diag) {
  for (const auto& e : diag.errors) std::fprintf(stderr, "%s\n", e.c_str());
  return diag.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A fourth argument without --slots falls through to the usage message.
  if (argc == 4 && std::string_view(argv[1]) == "--slots") {
    formc::Diagnostics diag;
    formc::build_slot_headers(argv[2], argv[3], diag);
    return report(diag);
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: formc <forms dir> <output dir>\n       formc --slots <forms dir> <include dir>\n");
    return 2;
  }
  formc::fs::path forms = argv[1], out = argv[2];
  // This overload throws on failure, which ends the program before any builder runs.
  formc::fs::create_directories(out);
  // All builders share this list, and errors in one do not keep the next from running.
  formc::Diagnostics diag;
  formc::build_colours(forms, out, diag);
  formc::build_screens(forms, out, diag);
  formc::build_windows(forms, out, diag);
  formc::build_file_set(forms, out, diag);
  formc::build_help_texts(forms, out, diag);
  formc::build_defaults(forms, out, diag);
  formc::build_printer_forms(forms, out, diag);
  return report(diag);
}
