#include "formc.h"

namespace formc {

void Diagnostics::error(const fs::path& file, int line, const std::string& message) {
  std::string where = file.string();
  if (line > 0) where += ":" + std::to_string(line);
  errors.push_back(where + ": " + message);
}

}  // namespace formc
