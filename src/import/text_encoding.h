#pragma once
// The code pages supplier files come in, and their conversion to the
// program's code page 437.
#include <string>
#include <string_view>

#include "import/import_records.h"

namespace importer {

// The code page of a sample of a file: a UTF-8 byte-order mark or valid
// multi-byte UTF-8 means UTF-8; otherwise the German letters decide
// between code page 850 and ISO-8859-1, a tie meaning 850. Auto: the
// sample has no byte above 127, so nothing can be told yet. cut: the
// sample ends inside the file, so a UTF-8 character cut off at its end
// still counts as UTF-8.
Encoding detect_encoding(std::string_view sample, bool cut = false);

// Appends `text` in code page 437 to `out`. Characters without a code
// become '?'; bytes below 128 are kept. Auto and Cp437 copy unchanged.
void append_as_cp437(Encoding from, std::string_view text, std::string& out);

}  // namespace importer
