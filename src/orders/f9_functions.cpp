/*
 * Shows the special functions with the screen's own item added; result 6, after the five standard
 * ones, means that item.
 */
#include "orders/f9_functions.h"

#include "tools/tools.h"
#include "ui/global_keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace orders {

bool special_functions_with(const char* own_item, unsigned help_base) {
  return tools::special_functions_with_items({own_item}, 8, 20, help_base) == 6;
}

}  // namespace orders
