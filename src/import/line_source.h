#pragma once
// Lines of a text file, read through a fixed buffer: CR LF and LF both end
// a line, a Ctrl-Z ends the file, a line longer than the limit is cut and
// the rest of it passed over.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace importer {

struct LineSource {
  static constexpr size_t CHUNK = 1 << 16;
  static constexpr size_t MAX_LINE = 1 << 16;

  std::FILE* file = nullptr;
  std::string buffer;
  size_t pos = 0;
  bool eof = false;       // no more bytes from the file
  bool stopped = false;   // Ctrl-Z seen or read error
  bool read_error = false;
  uint64_t consumed = 0;  // bytes of the lines handed out
  uint64_t size = 0;

  LineSource() = default;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  ~LineSource();

  // 0 or errno.
  [[nodiscard]] int open(const std::string& path);
  void open_bytes(std::string_view bytes);
  void close();
  // The first bytes of the file without consuming them (up to CHUNK).
  [[nodiscard]] std::string_view peek();
  // Consumes a UTF-8 byte-order mark at the start.
  void skip_bom();
  // The next line without its line end; false at the end. cut: the line
  // was longer than MAX_LINE.
  [[nodiscard]] bool next(std::string& line, bool& cut);

 private:
  bool fill();
};

}  // namespace importer
