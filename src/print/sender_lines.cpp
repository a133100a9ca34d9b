/*
 * Fills the engine's return-address lines, from a file's text where it can be read and otherwise
 * from the company parameters. Both sources start from an array of empty strings, so places
 * without text stay empty. A file that reads as empty still counts as read and leaves all of them
 * empty.
 */
#include "print/sender_lines.h"


#include "print/form_files.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace print {

SenderLines parse_sender_lines(std::string_view bytes) {
  SenderLines lines{};
  size_t n = 0, pos = 0;
  while (n < lines.size() && pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // An empty line still takes one of the places, unlike a blank parameter, which is passed over.
    lines[n++] = std::string(line.substr(0, SENDER_LINE_WIDTH));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return lines;
}

SenderLines sender_lines_from_parameters() {
  SenderLines lines{};
  size_t n = 0;
  for (int slot : {slots::aparams::FIRMA1, slots::aparams::FIRMA2, slots::aparams::FIRMENTEXT, slots::aparams::ORT}) {
    if (store::text_empty(store::F_APARAMS, slot)) continue;
    lines[n++] = store::get_trimmed(store::F_APARAMS, slot).substr(0, SENDER_LINE_WIDTH);
  }
  return lines;
}

int load_sender_lines(const char* path) {
  std::string bytes;
  if (!read_whole_file(path, bytes)) {
    print_engine().sender_lines = sender_lines_from_parameters();
    return -1;
  }
  print_engine().sender_lines = parse_sender_lines(bytes);
  return 0;
}

}  // namespace print
