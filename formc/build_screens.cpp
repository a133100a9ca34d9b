#include "formc.h"

namespace formc {

void build_screens(const fs::path&, const fs::path&, Diagnostics&) {}

}  // namespace formc
