#include "formc.h"

namespace formc {

void build_colours(const fs::path&, const fs::path&, Diagnostics&) {}

}  // namespace formc
