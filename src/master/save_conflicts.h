#pragma once
// What the user is told and asked when a save meets what another
// workstation stored meanwhile.
#include <cstdint>
#include <vector>

#include "store/record_access.h"

namespace master {

// The fields both workstations changed, each with its label from the form
// and the value stored now, and " Diese Felder überschreiben  (J/N) : ".
// True on "J".
bool ask_overwrite_fields(int file, const std::vector<int>& slots, const uint8_t* stored);
// A record entered as new whose key another workstation took meanwhile.
void report_on_file_already();
// The rules of an interactive save: errors shown, fields both changed asked.
store::SaveRules interactive_save(bool entered_as_new);

}  // namespace master
