#include "formc.h"

namespace formc {

void build_help_texts(const fs::path&, const fs::path&, Diagnostics&) {}

}  // namespace formc
