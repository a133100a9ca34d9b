#pragma once
// What the tools keep between calls: the calculator memory, and which
// tools are open. The customer the customer functions start from is
// store::record_access().current_customer.
namespace tools {

struct ToolsState {
  double calculator_memory = 0;
  bool memory_set = false;
  // Tools that are open: a tool reached again from inside itself (Alt+K in
  // the appointment editor, F9 in a customer note) does not run twice over
  // the same records.
  bool calendar_open = false;
  bool open_items_open = false;
  bool information_open = false;
  bool search_dialog_open = false;
};

ToolsState& tools_state();
void reset_tools_state();  // tests: as at program start

}  // namespace tools
