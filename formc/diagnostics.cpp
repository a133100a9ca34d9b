/*
 * Formats a message as path, line and text and appends it; a line number of 0 or less is left out.
 */
#include <cstdio>

#include "formc.h"

namespace formc {

void Diagnostics::error(const fs::path& file, int line, const std::string& message) {
  char where[32] = "";
  if (line > 0) std::snprintf(where, sizeof where, ":%d", line);
  errors.push_back(file.string() + where + ": " + message);
}

}  // namespace formc
