/*
 * Reads a price file line by line into one record per call. start() peeks at the beginning of the
 * source to settle code page and layout; next() then fetches a line, passes over blank ones,
 * converts to CP437 where needed, cuts the line to its limit and hands it to the matching parser.
 * State carries the semicolon version, the code page and the last ZVEH article from line to line,
 * so the result for a line can depend on those before it. A bad line ends only its own call; the
 * next call goes on after it.
 */
#include "import/record_reader.h"

#include <cerrno>

#include "import/line_source.h"
#include "import/record_fields.h"
#include "import/record_parsers.h"
#include "import/text_encoding.h"

namespace importer {

struct RecordReader::State {
  LineSource source;
  ReaderOptions options;
  Layout layout = Layout::Unknown;
  // The layout of the semicolon records: from the header, else from the
  // first article record.
  Layout field_version = Layout::Unknown;
  Encoding encoding = Encoding::Auto;
  bool has_header = false;
  HeaderRecord header;
  RecordError error;
  uint64_t line = 0;
  uint64_t cut = 0;
  bool read_error_told = false;
  std::string raw, text;
  std::string zveh_article;
  std::vector<std::string_view> fields;
};

namespace {

// A line that passes this test has at least one character, so next() may look at line[0].
bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

bool field_line(std::string_view line) { return line.size() > 1 && line[1] == ';'; }

// The version a header states: "050" in field 1 of a semicolon header,
// "04" in columns 124-125 of a fixed one.
Layout header_version(std::string_view line, std::vector<std::string_view>& fields) {
  // A semicolon header never gives Unknown: anything but "05" at the start of field 1, even a
  // missing field, means V4.
  if (field_line(line)) {
    split_fields(line, fields);
    return trim(fields.size() > 1 ? fields[1] : std::string_view()).starts_with("05") ? Layout::V5 : Layout::V4;
  }
  std::string_view version = column(line, 123, 2);
  return version == "04" ? Layout::V4 : Layout::Unknown;
}

// Without a header: DATANORM 4 articles carry a two-digit text flag in
// field 3 and a price-unit code 0-3 in field 7; DATANORM 5 has free text
// in field 3.
Layout guess_version(std::string_view line, std::vector<std::string_view>& fields) {
  // Missing or blank fields fit DATANORM 4, so doubt ends in V4. Example: A;N;4711;Kabel has
  // "Kabel" in field 3, which is no two-digit flag, and gives V5.
  split_fields(line, fields);
  auto at = [&](size_t i) { return i < fields.size() ? trim(fields[i]) : std::string_view(); };
  std::string_view flag = at(3), unit = at(7);
  bool flag_ok = flag.empty() || (flag.size() <= 2 && flag.find_first_not_of("0123456789") == std::string_view::npos);
  bool unit_ok = unit.empty() || (unit.size() == 1 && unit[0] >= '0' && unit[0] <= '3');
  return flag_ok && unit_ok ? Layout::V4 : Layout::V5;
}

}  // namespace

RecordReader::RecordReader() : state_(std::make_unique<State>()) {}
RecordReader::~RecordReader() = default;

int RecordReader::open(const std::string& path, const ReaderOptions& options) {
  close();
  if (int rc = state_->source.open(path); rc != 0) return rc;
  start(options);
  return 0;
}

void RecordReader::open_bytes(std::string_view bytes, const ReaderOptions& options) {
  close();
  state_->source.open_bytes(bytes);
  start(options);
}

void RecordReader::start(const ReaderOptions& options) {
  State& s = *state_;
  s.options = options;
  // The code page is judged while the byte-order mark is still there; the sample is taken again
  // afterwards so that the first line starts with its letter.
  std::string_view sample = s.source.peek();
  const bool sample_cut = sample.size() < s.source.size;
  s.encoding = options.encoding != Encoding::Auto ? options.encoding : detect_encoding(sample, sample_cut);
  s.source.skip_bom();
  sample = s.source.peek();

  switch (options.kind) {
    case FileKind::Zveh: s.layout = Layout::Zveh; break;
    case FileKind::Minutes: s.layout = Layout::Minutes; break;
    case FileKind::Datanorm: {
      // The first two lines with content tell the layout.
      std::string_view first, second;
      size_t pos = 0;
      while (pos < sample.size() && second.empty()) {
        size_t nl = sample.find('\n', pos);
        std::string_view l = sample.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? sample.size() : nl + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        if (blank(l)) continue;
        (first.empty() ? first : second) = l;
      }
      if (!first.empty() && first[0] == 'V') s.field_version = header_version(first, s.fields);
      if (field_line(first) || field_line(second)) {
        // A header's version wins. Without one the second line is asked before the first. If
        // neither is an article, the layout becomes V4 but field_version stays Unknown, so next()
        // can still guess from the first article.
        if (s.field_version == Layout::Unknown && field_line(second) && second[0] == 'A')
          s.field_version = guess_version(second, s.fields);
        if (s.field_version == Layout::Unknown && field_line(first) && first[0] == 'A')
          s.field_version = guess_version(first, s.fields);
        s.layout = s.field_version == Layout::Unknown ? Layout::V4 : s.field_version;
      } else {
        // Fixed lines under a "04" header count as V4 here; next() still sends them to the fixed
        // parser, because it makes that choice line by line.
        s.layout = s.field_version == Layout::V4 ? Layout::V4 : Layout::Fixed;
      }
      break;
    }
  }
  if (options.layout != Layout::Unknown) {
    s.layout = options.layout;
    // A forced version is only the starting one for semicolon records: a later header line
    // replaces it.
    if (s.layout == Layout::V4 || s.layout == Layout::V5) s.field_version = s.layout;
  }
}

void RecordReader::close() {
  State& s = *state_;
  s.source.close();
  s.layout = s.field_version = Layout::Unknown;
  s.encoding = Encoding::Auto;
  s.has_header = false;
  s.header = {};
  s.error = {};
  s.line = s.cut = 0;
  s.read_error_told = false;
  s.zveh_article.clear();
}

ReadStatus RecordReader::next(Record& record) {
  State& s = *state_;
  for (;;) {
    bool cut = false;
    if (!s.source.next(s.raw, cut)) {
      // A read error is told once, for the line after the last one read. The call after that gives
      // End, so a loop over next() finishes.
      if (s.source.read_error && !s.read_error_told) {
        s.read_error_told = true;
        clear_record(record);
        s.error = {ErrorCode::ReadFailed, s.line + 1, ' ', {}};
        return ReadStatus::Error;
      }
      return ReadStatus::End;
    }
    ++s.line;
    if (blank(s.raw)) continue;

    // The first line with a byte above 127 settles the code page for the rest of the file.
    if (s.encoding == Encoding::Auto) s.encoding = detect_encoding(s.raw);
    // Lines in code page 437 already (or plain ASCII so far) are read as
    // they are; only the others are converted.
    std::string_view line = s.raw;
    if (s.encoding != Encoding::Auto && s.encoding != Encoding::Cp437) {
      s.text.clear();
      append_as_cp437(s.encoding, s.raw, s.text);
      // Conversion can leave nothing but blanks, for example from a line of no-break spaces.
      if (blank(s.text)) continue;
      line = s.text;
    }
    bool fields = s.layout != Layout::Zveh && s.layout != Layout::Minutes && field_line(line);
    size_t limit = s.layout == Layout::Zveh ? ZVEH_LINE : fields ? LineSource::MAX_LINE : FIXED_LINE;
    // Measured after conversion, so that limits and columns count characters: a UTF-8 ü takes two
    // bytes in the file but one here.
    if (line.size() > limit) {
      line = line.substr(0, limit);
      cut = true;
    }
    if (cut) ++s.cut;

    s.error = {};
    bool ok;
    if (s.layout == Layout::Zveh) {
      ok = parse_zveh_record(line, s.zveh_article, record, s.error);
    } else if (s.layout == Layout::Minutes) {
      ok = parse_minutes_record(line, record, s.error);
    } else if (fields) {
      if (s.field_version == Layout::Unknown && line[0] == 'A') s.field_version = guess_version(line, s.fields);
      if (line[0] == 'V') s.field_version = header_version(line, s.fields);
      // The fallback to V4 is not stored, so records ahead of the first article do not prevent the
      // guess from it.
      Layout version = s.field_version == Layout::Unknown ? Layout::V4 : s.field_version;
      // The reported layout follows a change of version, but a Fixed one stays Fixed.
      if (s.layout == Layout::V4 || s.layout == Layout::V5) s.layout = version;
      ok = parse_field_record(line, version, record, s.error);
    } else {
      // A fixed header may start a DATANORM 4 section of semicolon records.
      if (line[0] == 'V' && header_version(line, s.fields) == Layout::V4) s.field_version = Layout::V4;
      ok = parse_fixed_record(line, record, s.error);
    }
    // Set after parsing, because clearing the record resets both.
    record.line = s.line;
    record.cut = cut;
    if (!ok) {
      s.error.line = s.line;
      s.error.letter = record.letter;
      return ReadStatus::Error;
    }
    // Later headers are still handed out as records and can change the version, but header() keeps
    // the first.
    if (record.kind == RecordKind::Header && !s.has_header) {
      s.has_header = true;
      s.header = record.header;
    }
    return ReadStatus::Record;
  }
}

const RecordError& RecordReader::error() const { return state_->error; }
Layout RecordReader::layout() const { return state_->layout; }
Encoding RecordReader::encoding() const { return state_->encoding; }
const HeaderRecord* RecordReader::header() const { return state_->has_header ? &state_->header : nullptr; }
uint64_t RecordReader::bytes_read() const { return state_->source.consumed; }
uint64_t RecordReader::file_size() const { return state_->source.size; }
uint64_t RecordReader::lines_cut() const { return state_->cut; }

}  // namespace importer
