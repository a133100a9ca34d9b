// The example printer forms a company starts with: forms/printer/*.FOR,
// written as UTF-8 text, delivered in code page 437 with CR LF line ends
// (the forms go to the printer unchanged, so their line ends must already
// be the printer's).
#include <fstream>
#include <sstream>

#include "formc.h"
#include "platform/cp437.h"

namespace formc {

void build_printer_forms(const fs::path& forms, const fs::path& out, Diagnostics& diag) {
  fs::path dir = forms / "printer";
  if (!fs::is_directory(dir)) return;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".FOR") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    std::string bytes;
    int line = 1;
    for (size_t i = 0; i < text.size();) {
      char32_t u = 0;
      size_t n = platform::decode_utf8(text, i, u);
      if (u == U'\r') {
      } else if (u == U'\n') {
        bytes += "\r\n";
        ++line;
      } else if (u == platform::INVALID_UTF8 || platform::unicode_to_cp437(u) < 0) {
        diag.error(entry.path(), line, "character without a code page 437 code");
      } else {
        bytes.push_back(char(platform::unicode_to_cp437(u)));
      }
      i += n;
    }
    std::ofstream o(out / entry.path().filename(), std::ios::binary);
    o << bytes;
    if (!o) diag.error(out / entry.path().filename(), 0, "cannot be written");
  }
}

}  // namespace formc
