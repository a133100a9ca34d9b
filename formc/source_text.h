#pragma once
// Small pieces every source reader of the form compiler needs.
#include <string>
#include <string_view>
#include <vector>

namespace formc {

// Whitespace-separated words of a line.
std::vector<std::string> split_words(std::string_view line);
// The line without leading and trailing blanks, tabs and carriage returns.
std::string trim(std::string_view s);
// A decimal number of at most six digits, no sign.
bool parse_decimal(const std::string& s, int& v);

}  // namespace formc
