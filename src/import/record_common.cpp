/*
 * Small helpers around a record: emptying it for reuse, turning action letters into actions,
 * joining a header date and wording an error for the user. The error texts are CP437 bytes, so ü
 * and ß are written as the escapes \x81 and \xE1, whatever the encoding of the source.
 */
#include <cstdio>

#include "import/record_fields.h"
#include "import/record_parsers.h"
#include "platform/cp437.h"

namespace importer {

void clear_record(Record& r) {
  // Only the member of the kind read last can hold anything (a parser
  // fills no other), so only that one is emptied. The members keep their
  // capacity where they can: the reader reuses one record per file.
  switch (r.kind) {
    case RecordKind::Header: r.header = {}; break;
    case RecordKind::Article: r.article = {}; break;
    case RecordKind::Supplement: r.supplement = {}; break;
    case RecordKind::Withdrawal: r.withdrawal = {}; break;
    case RecordKind::TextModule:
    case RecordKind::ArticleText:
    case RecordKind::ZvehText:
      r.text.action = Action::None;
      r.text.key.clear();
      r.text.lines.clear();
      break;
    case RecordKind::PriceChange:
      r.price_change.action = Action::None;
      r.price_change.blocks.clear();
      break;
    case RecordKind::ProductGroup: r.product_group = {}; break;
    case RecordKind::DiscountGroup: r.discount_group = {}; break;
    case RecordKind::LabourTimes: r.labour_times.entries.clear(); break;
    case RecordKind::ZvehArticle: r.zveh_article = {}; break;
    case RecordKind::Skipped: break;
  }
  // Reset only after the switch, which needs the old kind to find the member to empty.
  r.kind = RecordKind::Skipped;
  r.line = 0;
  r.letter = ' ';
  r.cut = false;
}

// An unknown letter sets None and gives false, so a caller can tell it apart; text_action has no
// such signal and takes 'X' as None too.
bool article_action(char c, Action& action) {
  switch (c) {
    case 'N': action = Action::New; return true;
    case 'A': action = Action::Change; return true;
    case 'L': action = Action::Delete; return true;
    case 'X': action = Action::Renumber; return true;
    default: action = Action::None; return false;
  }
}

Action text_action(char c) {
  switch (c) {
    case 'N': return Action::New;
    case 'A': return Action::Change;
    case 'L': return Action::Delete;
    default: return Action::None;
  }
}

std::string header_date(std::string_view dd, std::string_view mm, std::string_view yy) {
  std::string out;
  out.append(dd).append(".").append(mm).append(".").append(yy);
  return out;
}

std::string describe(const RecordError& e) {
  const char* what = "";
  switch (e.code) {
    case ErrorCode::None: what = "in Ordnung"; break;
    case ErrorCode::NotNumeric: what = "ist keine Zahl"; break;
    case ErrorCode::BadPriceUnit: what = "nicht 0 bis 3"; break;
    case ErrorCode::BadCode: what = "ung\x81ltig"; break;
    case ErrorCode::MissingKey: what = "fehlt"; break;
    case ErrorCode::TooManyFields: what = "zu gro\xE1 (Semikolon im Text?)"; break;
    case ErrorCode::ReadFailed: what = "Datei nicht lesbar"; break;
    case ErrorCode::OutOfRange: what = "zu gro\xE1"; break;
  }
  // At most 32 characters: 11 fixed ones, 20 digits of a 64-bit number and the letter. The cast
  // keeps letters above 127 from counting as negative; control characters show as '?'.
  char head[64];
  std::snprintf(head, sizeof head, "Zeile %llu (%c): ", static_cast<unsigned long long>(e.line),
                uint8_t(e.letter) > 31 ? e.letter : '?');
  std::string out = head;
  // An error without a field, such as a failed read, goes straight from the head to its text.
  if (!e.field.empty()) out += e.field + " ";
  out += what;
  return out;
}

}  // namespace importer
