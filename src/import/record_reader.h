#pragma once
// Streaming reader of one supplier price file: opens it, recognises its
// layout and code page from its first bytes, and hands out one record per
// call. Only a small buffer is held, whatever the file's size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "import/import_records.h"

namespace importer {

// What kind of file a reader reads: a DATANORM file (article, price,
// group and text files alike; the layout is found from the file), the
// labour-time file, or a ZVEH chapter file.
enum class FileKind : uint8_t { Datanorm, Minutes, Zveh };

struct ReaderOptions {
  FileKind kind = FileKind::Datanorm;
  Encoding encoding = Encoding::Auto;  // anything else overrides detection
  // Unknown: recognised from the file. Whatever it says, a DATANORM line
  // with ';' after its letter is read as a semicolon record (the version
  // from the last header), any other as a fixed-column one.
  Layout layout = Layout::Unknown;
};

enum class ReadStatus : uint8_t {
  Record,  // record filled
  Error,   // this line is bad (error() says why); the next call goes on
  End,     // no more lines
};

enum class ErrorCode : uint8_t {
  None,
  NotNumeric,       // a numeric field holds other characters than digits
  BadPriceUnit,     // a price-unit code outside its table
  BadCode,          // a one-letter code outside its table (price kind, discount kind)
  MissingKey,       // the article, text or group number is empty
  TooManyFields,    // more fields than the record kind has (a stray ';')
  ReadFailed,       // the file could not be read on
  OutOfRange,       // a number too large for its field
};

struct RecordError {
  ErrorCode code = ErrorCode::None;
  uint64_t line = 0;
  char letter = ' ';
  std::string field;  // which field, in the program's words (CP437)
};

// The error as one line for the user (CP437), e.g.
// "Zeile 17 (A): Preis ist keine Zahl".
std::string describe(const RecordError& error);

class RecordReader {
 public:
  RecordReader();
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // 0 or the errno of the failed open.
  [[nodiscard]] int open(const std::string& path, const ReaderOptions& options = {});
  // The same over bytes in memory (copied), for checks and tests.
  void open_bytes(std::string_view bytes, const ReaderOptions& options = {});
  void close();

  // Record: `record` holds the next record. Error: the line could not be
  // read as its kind; error() tells why, `record` holds its line and
  // letter. End: the file is through.
  [[nodiscard]] ReadStatus next(Record& record);
  [[nodiscard]] const RecordError& error() const;

  // Known once the first line has been read (open reads ahead).
  [[nodiscard]] Layout layout() const;
  [[nodiscard]] Encoding encoding() const;
  // The file's first header record, if it has one.
  [[nodiscard]] const HeaderRecord* header() const;

  [[nodiscard]] uint64_t bytes_read() const;
  [[nodiscard]] uint64_t file_size() const;
  [[nodiscard]] uint64_t lines_cut() const;  // overlong lines cut so far

 private:
  void start(const ReaderOptions& options);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace importer
