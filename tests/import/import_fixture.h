#pragma once
// Helpers of the reader tests: fixed-column lines built from (offset,
// text) pieces, and all records of a file at once.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/record_reader.h"

namespace importtest {

// A line of `length` blanks (at least as long as the pieces need) with
// each text placed at its offset.
inline std::string fixed_line(std::initializer_list<std::pair<size_t, std::string_view>> pieces,
                              size_t length = 0) {
  std::string line(length, ' ');
  for (const auto& [offset, text] : pieces) {
    if (line.size() < offset + text.size()) line.resize(offset + text.size(), ' ');
    line.replace(offset, text.size(), text);
  }
  return line;
}

struct Read {
  importer::ReadStatus status;
  importer::Record record;
  importer::RecordError error;
};

inline std::vector<Read> read_all(importer::RecordReader& reader) {
  std::vector<Read> out;
  for (;;) {
    Read r;
    r.status = reader.next(r.record);
    if (r.status == importer::ReadStatus::End) return out;
    if (r.status == importer::ReadStatus::Error) r.error = reader.error();
    out.push_back(std::move(r));
  }
}

inline std::vector<Read> read_bytes(std::string_view bytes, const importer::ReaderOptions& options = {}) {
  importer::RecordReader reader;
  reader.open_bytes(bytes, options);
  return read_all(reader);
}

}  // namespace importtest
