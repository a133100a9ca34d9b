#pragma once
#include "shell/menu_tables.h"

namespace shell {

// Runs what a menu item stands for. `item_text` names the item.
void run_action(const ItemAction& action, const char* item_text);

// Reads the company parameters again and derives the settings from them.
void rederive_parameters();

}  // namespace shell
