#include "ui/global_keys.h"

namespace ui {

// Filled by the modules at start-up; tests assign {} to start over.
GlobalFunctions& global_functions() {
  static GlobalFunctions functions;
  return functions;
}

}  // namespace ui
