#pragma once
// The parsers of one line per layout. Each fills `record` (cleared first)
// and returns true, or fills `error` and returns false.
#include <string>
#include <string_view>

#include "import/import_records.h"
#include "import/record_reader.h"

namespace importer {

void clear_record(Record& record);

// Longest line of each fixed layout; the rest of a longer line is cut.
constexpr size_t FIXED_LINE = 130;
constexpr size_t ZVEH_LINE = 49;

bool parse_fixed_record(std::string_view line, Record& record, RecordError& error);
// version: V4 or V5.
bool parse_field_record(std::string_view line, Layout version, Record& record, RecordError& error);
// last_article: the number of the last ZVEH article, for its text lines.
bool parse_zveh_record(std::string_view line, std::string& last_article, Record& record, RecordError& error);
bool parse_minutes_record(std::string_view line, Record& record, RecordError& error);

// Shared by the layouts.
bool article_action(char c, Action& action);  // N A L X
Action text_action(char c);                   // N A L, otherwise none
// A header date from day, month and two-digit year as "tt.mm.jj".
std::string header_date(std::string_view dd, std::string_view mm, std::string_view yy);

}  // namespace importer
