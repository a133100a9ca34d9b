// AUFTRAG.CTP and the record dictionaries from forms/files/*.lay.
#include <fstream>

#include "fileset_layout.h"

namespace formc {

namespace {

void write_file(const fs::path& path, const std::string& bytes, Diagnostics& diag) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  if (!f) diag.error(path, 0, "cannot be written");
}

}  // namespace

void build_file_set(const fs::path& forms, const fs::path& out, Diagnostics& diag) {
  size_t errors = diag.errors.size();
  std::vector<FileLayout> layouts = parse_layouts(forms, diag);
  if (layouts.empty() && diag.errors.size() == errors) {
    diag.error(forms / "files", 0, "no layouts (*.lay)");
    return;
  }
  link_screen_fields(layouts, forms, diag);
  if (diag.errors.size() != errors) return;
  write_file(out / "AUFTRAG.CTP", file_set_text(layouts), diag);
  for (const auto& l : layouts) write_file(out / (l.name + ".par"), dictionary_image(l), diag);
  // Not delivered to company directories (hidden); the committed
  // forms/files/LAYOUTS.md is compared with it by a test.
  write_file(out / ".LAYOUTS.md", layouts_markdown(layouts), diag);
}

}  // namespace formc
