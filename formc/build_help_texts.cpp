// HILFE.TXT: every help text of forms/help, imported into the help text
// file of a company directory at start-up.
#include <fstream>

#include "formc.h"
#include "help_source.h"

namespace formc {

void build_help_texts(const fs::path& forms, const fs::path& out, Diagnostics& diag) {
  size_t errors = diag.errors.size();
  std::vector<HelpText> texts = parse_help_folder(forms, diag);
  if (diag.errors.size() != errors) return;
  std::string bytes = delivered_help_file(texts);
  std::ofstream f(out / "HILFE.TXT", std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  if (!f) diag.error(out / "HILFE.TXT", 0, "cannot be written");
}

}  // namespace formc
