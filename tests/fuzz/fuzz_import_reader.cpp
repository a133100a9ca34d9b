// Fuzz target: one reader of the supplier price files (chosen by
// IMPORT_READER when built: fixed, datanorm4, datanorm5, zveh, minutes).
// Whatever the bytes, every call ends, each record stays within what its
// layout can hold, every fault names its line, and the progress ends at
// the file's size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "import/record_reader.h"

namespace {

using namespace importer;

// The target runs one supplier-file reader over arbitrary bytes and traps as soon as a record, an
// error or the progress breaks a rule. The reader is fixed when the target is built, so each build
// covers one; a name not listed here leaves the default options. The entry point calls next until
// it reports the end and passes each good record to check, which applies the limits for its kind.
ReaderOptions options() {
  ReaderOptions o;
  const std::string_view which = IMPORT_READER;
  if (which == "fixed") o.layout = Layout::Fixed;
  else if (which == "datanorm4") o.layout = Layout::V4;
  else if (which == "datanorm5") o.layout = Layout::V5;
  else if (which == "zveh") o.kind = FileKind::Zveh;
  else if (which == "minutes") o.kind = FileKind::Minutes;
  return o;
}

// A missing amount is fine; a present one must be finite and not negative.
void check_amount(const std::optional<double>& v) {
  if (v && (!std::isfinite(*v) || *v < 0)) __builtin_trap();
}

// An empty key passes here, so callers that need one test for it themselves. A blank at the end
// means that padding of the file was left in the key.
void check_key(const std::string& key, size_t longest) {
  if (key.size() > longest || (!key.empty() && key.back() == ' ')) __builtin_trap();
}

void check(const Record& r) {
  switch (r.kind) {
    case RecordKind::Article: {
      const ArticleRecord& a = r.article;
      if (a.number.empty()) __builtin_trap();
      check_key(a.number, 1 << 16);
      check_amount(a.price);
      if (a.price_kind < 0 || a.price_kind > 3) __builtin_trap();
      // Codes outside the table fail the record; a DATANORM 5 quantity is
      // at least 1.
      if (a.price_unit && *a.price_unit < 1) __builtin_trap();
      break;
    }
    case RecordKind::PriceChange:
      if (r.price_change.blocks.empty() || r.price_change.blocks.size() > 3) __builtin_trap();
      for (const PriceBlock& b : r.price_change.blocks) {
        if (b.number.empty() || b.discounts.size() > 3) __builtin_trap();
        check_amount(b.price);
        // A discount of kind Group is useless without its group, so an empty group traps even if
        // the value is fine.
        for (const Discount& d : b.discounts)
          if (!std::isfinite(d.value) || d.value < 0 || (d.kind == DiscountKind::Group && d.group.empty()))
            __builtin_trap();
      }
      break;
    case RecordKind::TextModule:
    case RecordKind::ArticleText:
    case RecordKind::ZvehText:
      if (r.text.key.empty() || r.text.lines.size() > 2) __builtin_trap();
      for (const TextLine& l : r.text.lines)
        if (l.text.size() > 1 << 16 || l.number < 0) __builtin_trap();
      break;
    case RecordKind::ZvehArticle:
      if (r.zveh_article.number.empty()) __builtin_trap();
      check_key(r.zveh_article.number, 7);
      check_amount(r.zveh_article.minutes);
      check_amount(r.zveh_article.price);
      check_amount(r.zveh_article.value);
      break;
    case RecordKind::LabourTimes:
      if (r.labour_times.entries.size() > 6) __builtin_trap();
      for (const LabourTime& t : r.labour_times.entries) check_key(t.number, 15);
      break;
    case RecordKind::DiscountGroup:
      if (r.discount_group.code.empty()) __builtin_trap();
      check_amount(r.discount_group.percent);
      check_amount(r.discount_group.multiplier);
      break;
    // Kinds without a case of their own have no limits to check.
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RecordReader reader;
  reader.open_bytes(bytes, options());
  // This is one more than the line feeds, as the last line may lack one: two lines with a single
  // line feed between them count as 2.
  size_t lines = 1;
  for (char c : bytes) lines += c == '\n';
  Record record;
  size_t calls = 0;
  for (;;) {
    // Beyond the lines only the call that reports the end is allowed, so two lines permit three
    // calls; a reader that stops advancing traps here instead of looping for ever.
    if (++calls > lines + 1) __builtin_trap();  // every call consumes a line
    ReadStatus status = reader.next(record);
    if (reader.bytes_read() > reader.file_size()) __builtin_trap();
    if (status == ReadStatus::End) break;
    if (status == ReadStatus::Error) {
      const RecordError& e = reader.error();
      // The record carries its line number even when it is refused, and it must match the one in
      // the error.
      if (e.code == ErrorCode::None || e.line != record.line || e.line == 0) __builtin_trap();
      if (describe(e).empty()) __builtin_trap();
      // A faulty line does not end the file; reading goes on with the next one.
      continue;
    }
    if (record.line == 0 || record.line > lines) __builtin_trap();
    check(record);
  }
  if (reader.bytes_read() != reader.file_size()) __builtin_trap();
  return 0;
}
