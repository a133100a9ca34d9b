#pragma once
// Collecting the lines of one text from several records: any number of
// lines, kept in line-number order; a later line with the same number
// replaces the earlier one, lines without a number keep file order after
// the numbered ones before them.
#include <vector>

#include "import/import_records.h"

namespace importer {

void add_text_lines(std::vector<TextLine>& collected, const std::vector<TextLine>& lines);
// The same taking the lines over (each moved out, the vector left to the
// caller with its room).
void add_text_lines(std::vector<TextLine>& collected, std::vector<TextLine>&& lines);

}  // namespace importer
