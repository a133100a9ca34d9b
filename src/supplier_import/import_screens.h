#pragma once
// The two import modules of the menu: the supplier chosen first, then the
// folder and options, the run with its counters, and the end report.
#include <string>

namespace supplier_import {

void import_datanorm();
void import_zveh();

// The folder the import offers first: the one used last in this company
// (kept with its data), else the working directory.
std::string remembered_folder(const char* note);

}  // namespace supplier_import
