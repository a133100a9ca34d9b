#pragma once
// Help text sources (forms/help/*.hlp) and the delivered file HILFE.TXT.
// The format of both is described in forms/help/README.md.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formc.h"

namespace formc {

constexpr int HELP_LINE_WIDTH = 60;   // width of a line in the help text file
constexpr int MAX_HELP_LINES = 200;   // what the text editor can hold

struct HelpText {
  int number = 0;
  std::vector<std::string> lines;  // CP437, no trailing blanks
  fs::path file;
  int line = 0;  // of the number, for messages
};

// Parses one source; problems go to `diag`. Texts without errors are
// appended to `out`.
void parse_help_source(std::string_view text, const fs::path& file, std::vector<HelpText>& out, Diagnostics& diag);
// Every source of forms/help in file-name order, numbers checked across
// files; sorted by number.
std::vector<HelpText> parse_help_folder(const fs::path& forms, Diagnostics& diag);
// The delivered file: "AUFTRAG-HILFE 1", then per text "@<number> <lines>"
// and its lines, every line ending in LF, in CP437.
std::string delivered_help_file(const std::vector<HelpText>& texts);

}  // namespace formc
