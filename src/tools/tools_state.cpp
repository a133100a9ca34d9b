/*
 * Holds the one ToolsState the tools share, built on first use.
 */
#include "tools/tools_state.h"

namespace tools {

ToolsState& tools_state() {
  static ToolsState s;
  return s;
}

void reset_tools_state() { tools_state() = ToolsState{}; }

}  // namespace tools
