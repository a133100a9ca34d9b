#pragma once
// State of the message boxes and help windows.
#include <cstdint>

namespace ui {

struct MessageState {
  int help_depth = 0;                       // help windows open, at most 2
  int (*help_editor)(uint16_t) = nullptr;   // the help text editor, when present
  bool device_error_open = false;           // the device-error dialog does not nest
};

MessageState& message_state();

}  // namespace ui
