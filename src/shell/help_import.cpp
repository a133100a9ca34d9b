#include "shell/help_import.h"

namespace shell {

int import_help_texts(const char*, const char*) { return 0; }

}  // namespace shell
