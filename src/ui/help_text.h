#pragma once
// Help text records in the help text file: a 2-byte help number as key,
// followed by lines of the width of the file's second field.
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

constexpr int HELP_KEY_LENGTH = 2;
constexpr int DEFAULT_HELP_LINE_WIDTH = 60;  // when the dictionary is not loaded

int help_line_width();
// The lines of text `help_no` with trailing blanks removed. 0, or the
// store's error (101 when there is no such text).
[[nodiscard]] int read_help_text(uint16_t help_no, std::vector<std::string>& lines);
// Stores the lines (CP437, cut or padded to the line width) under
// `help_no`, replacing a text that is there. 0 or the store's error.
[[nodiscard]] int write_help_text(uint16_t help_no, const std::vector<std::string>& lines);

}  // namespace ui
