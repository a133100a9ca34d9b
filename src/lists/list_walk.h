#pragma once
// The key-order walk of a list's range, shared by the printout and CSV.
#include <functional>

#include "lists/list_engine.h"

namespace lists {

// Calls `visit` with each record of the range in the file's working
// record, in the order the selection chose; `visit` returns false to end
// the walk. Records that went missing since the index was read are passed
// by.
void walk_list_range(const ListDefinition& list, const ListSelection& selection, const std::function<bool()>& visit);

}  // namespace lists
