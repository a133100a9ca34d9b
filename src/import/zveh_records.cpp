// The ZVEH chapter records (lines of up to 49 characters) and the entries
// of the labour-time file.
#include "import/record_fields.h"
#include "import/record_parsers.h"

namespace importer {

bool parse_zveh_record(std::string_view line, std::string& last_article, Record& r, RecordError& error) {
  clear_record(r);
  r.letter = line.empty() ? ' ' : line[0];
  FieldCheck check{&error};
  switch (r.letter) {
    case 'V':
      r.kind = RecordKind::Header;
      r.header.texts.emplace_back(trim_right(column(line, 1, 43)));
      return true;
    case 'P': {
      r.kind = RecordKind::ZvehArticle;
      ZvehArticleRecord& a = r.zveh_article;
      // The number's column 1,8 would end inside the working time at 8,6;
      // its eighth character is the time's first digit, so the number is
      // the seven characters before it.
      a.number = folded_key(column(line, 1, 7));
      if (a.number.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
      a.minutes = column_number(line, 8, 6, 0, check, "Arbeitszeit");
      a.price = column_number(line, 14, 9, 2, check, "Preis");
      a.value = column_number(line, 23, 9, 2, check, "Wert");
      // Text lines after a faulty article must not land on the one before.
      last_article = check.failed ? std::string() : a.number;
      return !check.failed;
    }
    case 'T':
      r.kind = RecordKind::ZvehText;
      r.text.key = last_article;
      if (last_article.empty()) check.fail(ErrorCode::MissingKey, "Artikelnummer");
      r.text.lines.push_back({0, std::string(trim_right(column(line, 1, 43))), {}});
      return !check.failed;
    default:
      r.kind = RecordKind::Skipped;
      return true;
  }
}

bool parse_minutes_record(std::string_view line, Record& r, RecordError& error) {
  clear_record(r);
  r.kind = RecordKind::LabourTimes;
  r.letter = ' ';
  FieldCheck check{&error};
  for (size_t at = 0; at < 120 && at < line.size(); at += 20) {
    std::string number = folded_key(column(line, at, 15));
    if (number.empty()) continue;
    // Tenths of a minute.
    auto tenths = column_number(line, at + 15, 5, 1, check, "Arbeitszeit");
    if (tenths) r.labour_times.entries.push_back({number, *tenths});
  }
  return !check.failed;
}

}  // namespace importer
