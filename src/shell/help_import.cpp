// Delivered help texts into hilftext. HILFE.IMP remembers, per number, the
// checksum of the text as it was delivered when it was imported: a stored
// text with that checksum is untouched by the user and may be replaced by a
// newer delivered version; any other stored text is the user's.
#include "shell/help_import.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "store/keyed_store.h"
#include "ui/help_text.h"

namespace shell {

namespace {

struct DeliveredText {
  uint16_t number = 0;
  std::vector<std::string> lines;
};

bool read_delivered(const char* path, std::vector<DeliveredText>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line) || line.rfind("AUFTRAG-HILFE ", 0) != 0) return false;
  while (std::getline(in, line)) {
    unsigned number = 0, count = 0;
    if (line.empty() || line[0] != '@' || std::sscanf(line.c_str() + 1, "%u %u", &number, &count) != 2 ||
        number == 0 || number > 65535)
      return false;
    DeliveredText t;
    t.number = uint16_t(number);
    for (unsigned i = 0; i < count; ++i) {
      if (!std::getline(in, line)) return false;
      t.lines.push_back(line);
    }
    out.push_back(std::move(t));
  }
  return true;
}

// Over the text as the file holds it: lines cut to the line width,
// trailing blanks and trailing empty lines not counted.
uint32_t checksum(const std::vector<std::string>& lines, int width) {
  std::vector<std::string> norm;
  for (const auto& l : lines) {
    std::string s = l.substr(0, size_t(width));
    while (!s.empty() && uint8_t(s.back()) <= ' ') s.pop_back();
    norm.push_back(s);
  }
  while (!norm.empty() && norm.back().empty()) norm.pop_back();
  uint32_t h = 2166136261u;
  for (const auto& s : norm) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    h = (h ^ '\n') * 16777619u;
  }
  return h;
}

std::map<unsigned, uint32_t> read_record(const char* path) {
  std::map<unsigned, uint32_t> record;
  std::ifstream in(path);
  unsigned number = 0;
  uint32_t sum = 0;
  while (in >> number >> sum) record[number] = sum;
  return record;
}

// Written beside and renamed over, so a crash never leaves half a record.
bool write_record(const char* path, const std::map<unsigned, uint32_t>& record) {
  std::string tmp = std::string(path) + ".neu";
  {
    std::ofstream out(tmp, std::ios::trunc);
    for (const auto& [number, sum] : record) out << number << ' ' << sum << '\n';
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path) == 0;
}

}  // namespace

int import_help_texts(const char* delivered, const char* record_path) {
  std::vector<DeliveredText> texts;
  if (!read_delivered(delivered, texts)) return 0;  // nothing delivered: nothing to do
  const std::map<unsigned, uint32_t> as_read = read_record(record_path);
  std::map<unsigned, uint32_t> record = as_read;
  int width = ui::help_line_width();
  int changed = 0, failed = 0;
  if (store::begin_batch() != 0) return -1;
  for (const auto& t : texts) {
    uint32_t sum = checksum(t.lines, width);
    std::vector<std::string> stored;
    int rc = ui::read_help_text(t.number, stored);
    bool write = false;
    if (rc == store::ERR_NOT_FOUND) {
      write = record.count(t.number) == 0;  // imported before and gone: the user deleted it
    } else if (rc == 0) {
      uint32_t now = checksum(stored, width);
      auto it = record.find(t.number);
      if (now == sum) record[t.number] = sum;
      else write = it != record.end() && it->second == now;  // still as delivered then
    } else {
      failed = rc;
      break;
    }
    if (!write) continue;
    if (ui::write_help_text(t.number, t.lines) != 0) {
      failed = store::last_error() ? store::last_error() : -1;
      break;
    }
    record[t.number] = sum;
    ++changed;
  }
  // Texts whose writes were not committed are not there: nothing is
  // recorded as imported then.
  if (store::end_batch() != 0) return -1;
  if (record != as_read) write_record(record_path, record);  // most starts change nothing
  return failed ? -1 : changed;
}

}  // namespace shell
