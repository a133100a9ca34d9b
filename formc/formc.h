#pragma once
// The form compiler: builds the delivered data files from forms/.
#include <filesystem>
#include <string>
#include <vector>

namespace formc {

namespace fs = std::filesystem;

struct Diagnostics {
  std::vector<std::string> errors;
  void error(const fs::path& file, int line, const std::string& message);
  bool ok() const { return errors.empty(); }
};

// Each builder reads its part of forms/ and writes its files into `out`.
void build_screens(const fs::path& forms, const fs::path& out, Diagnostics& diag);    // AUFTRAG.MAS
void build_windows(const fs::path& forms, const fs::path& out, Diagnostics& diag);    // AUFTRAG.WND
void build_colours(const fs::path& forms, const fs::path& out, Diagnostics& diag);    // FARBEN.DAT
void build_file_set(const fs::path& forms, const fs::path& out, Diagnostics& diag);   // AUFTRAG.CTP, *.par
void build_help_texts(const fs::path& forms, const fs::path& out, Diagnostics& diag); // help texts
void build_defaults(const fs::path& forms, const fs::path& out, Diagnostics& diag);   // VORGABEN.TXT
void build_printer_forms(const fs::path& forms, const fs::path& out, Diagnostics& diag); // *.FOR examples
// The slot-name headers into `include_dir`/slots/, each written only when
// its text changed; headers of files no longer laid out are removed.
void build_slot_headers(const fs::path& forms, const fs::path& include_dir, Diagnostics& diag);

}  // namespace formc
