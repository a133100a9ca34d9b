/*
 * Reads a file or a block of bytes line by line through one buffer, in which pos marks the first
 * unread byte. next takes bytes from there and calls fill when no line end is in sight; fill drops
 * what was read and appends a chunk. peek looks ahead without consuming, so the start can be
 * examined, and skip_bom has to come before the first next.
 */
#include "import/line_source.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace importer {

LineSource::~LineSource() { close(); }

int LineSource::open(const std::string& path) {
  close();
  file = std::fopen(path.c_str(), "rb");
  if (!file) return errno ? errno : ENOENT;
  struct stat st {};
  if (fstat(fileno(file), &st) == 0 && st.st_size > 0) size = uint64_t(st.st_size);
  return 0;
}

void LineSource::open_bytes(std::string_view bytes) {
  close();
  buffer.assign(bytes);
  size = bytes.size();
  eof = true;
}

void LineSource::close() {
  if (file) std::fclose(file);
  file = nullptr;
  buffer.clear();
  pos = 0;
  eof = stopped = read_error = false;
  consumed = size = 0;
}

bool LineSource::fill() {
  if (eof || !file) return false;
  // Moving the unread bytes to the front makes earlier views from peek invalid.
  if (pos > 0) {
    buffer.erase(0, pos);
    pos = 0;
  }
  size_t old = buffer.size();
  buffer.resize(old + CHUNK);
  size_t got = std::fread(buffer.data() + old, 1, CHUNK, file);
  buffer.resize(old + got);
  if (got < CHUNK) {
    eof = true;
    if (std::ferror(file)) read_error = true;
  }
  return got > 0;
}

std::string_view LineSource::peek() {
  while (buffer.size() - pos < CHUNK && fill()) {}
  return std::string_view(buffer).substr(pos, CHUNK);
}

void LineSource::skip_bom() {
  std::string_view head = peek();
  if (head.substr(0, 3) == "\xEF\xBB\xBF") {
    pos += 3;
    consumed += 3;
  }
}

bool LineSource::next(std::string& line, bool& cut) {
  line.clear();
  cut = false;
  if (stopped) return false;
  for (;;) {
    const char* begin = buffer.data() + pos;
    size_t avail = buffer.size() - pos;
    const void* nl = std::memchr(begin, '\n', avail);
    size_t take = nl ? size_t(static_cast<const char*>(nl) - begin) : avail;
    // Ctrl-Z marks the end of a DOS text file; what follows is not data.
    const void* eot = std::memchr(begin, 0x1A, take);
    if (eot) {
      take = size_t(static_cast<const char*>(eot) - begin);
      stopped = true;
    }
    size_t room = MAX_LINE - line.size();
    // The excess is dropped but still consumed, so the next call starts at the next line.
    if (take > room) cut = true;
    line.append(begin, take < room ? take : room);
    if (stopped) {
      pos += take;
      // Jumps to the full size, as nothing after the mark will be read.
      consumed = size ? size : consumed + take;
      break;
    }
    if (nl) {
      pos += take + 1;
      consumed += take + 1;
      break;
    }
    pos += take;
    consumed += take;
    if (!fill()) {
      if (read_error) stopped = true;
      // A last line without a line end is still returned; the call after it gives false.
      if (line.empty() && !cut) return false;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace importer
