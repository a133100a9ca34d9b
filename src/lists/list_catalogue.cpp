#include <climits>

#include "lists/list_types.h"

namespace lists {

bool list_definition(int type, ListDefinition& out) {
  bool found = customer_list(type, out) || article_list(type, out) || jumbo_list(type, out) || small_list(type, out) ||
               maintenance_list(type, out);
  // Labels run on endless paper: no page changes between them.
  if (found && label_list(type)) out.paper_page_length = out.screen_page_length = INT_MAX / 2;
  return found;
}

}  // namespace lists
