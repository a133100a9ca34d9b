#include "formc.h"

namespace formc {

void build_windows(const fs::path&, const fs::path&, Diagnostics&) {}

}  // namespace formc
