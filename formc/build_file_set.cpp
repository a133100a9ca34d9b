#include "formc.h"

namespace formc {

void build_file_set(const fs::path&, const fs::path&, Diagnostics&) {}

}  // namespace formc
