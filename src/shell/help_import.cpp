// Delivered help texts into hilftext. The record of imported texts
// remembers, per number, the checksum of the text as it was delivered when
// it was imported: a stored text with that checksum is untouched by the user
// and may be replaced by a newer delivered version; any other stored text is
// the user's. The record lives in the database it describes (a note of the
// store), so a new database never inherits the record of another; it is
// written in the same transaction as the texts.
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

using ImportRecord = std::map<unsigned, uint32_t>;

constexpr const char* RECORD_NOTE = "help-import";

ImportRecord parse_record(const std::string& text) {
  ImportRecord record;
  std::istringstream in(text);
  unsigned number = 0;
  uint32_t sum = 0;
  while (in >> number >> sum) record[number] = sum;
  return record;
}

std::string record_text(const ImportRecord& record) {
  std::ostringstream out;
  for (const auto& [number, sum] : record) out << number << ' ' << sum << '\n';
  return out.str();
}

// The record file earlier versions kept beside the database describes this
// database when a text it names is stored exactly as it recorded it; beside
// a new database it describes another one and is passed over.
bool describes_store(const ImportRecord& record, int width) {
  for (const auto& [number, sum] : record) {
    std::vector<std::string> stored;
    if (ui::read_help_text(uint16_t(number), stored) == 0 && checksum(stored, width) == sum) return true;
  }
  return false;
}

// The record of this database: its note, or once the file of an earlier
// version. false on a store error.
bool read_record(const char* legacy_path, int width, ImportRecord& record, bool& from_file) {
  from_file = false;
  std::string note;
  int rc = store::read_store_note(RECORD_NOTE, note);
  if (rc == 0) {
    record = parse_record(note);
    return true;
  }
  if (rc != store::ERR_NOT_FOUND) return false;
  std::ifstream in(legacy_path);
  if (!in) return true;
  std::stringstream text;
  text << in.rdbuf();
  from_file = true;
  ImportRecord old = parse_record(text.str());
  if (describes_store(old, width)) record = std::move(old);
  return true;
}

}  // namespace

int import_help_texts(const char* delivered, const char* legacy_record_path) {
  std::vector<DeliveredText> texts;
  if (!read_delivered(delivered, texts)) return 0;  // nothing delivered: nothing to do
  int width = ui::help_line_width();
  ImportRecord record;
  bool from_file = false;
  if (!read_record(legacy_record_path, width, record, from_file)) return -1;
  const ImportRecord as_read = record;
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
  // Most starts change nothing and write nothing.
  if (!failed && (record != as_read || from_file) && store::write_store_note(RECORD_NOTE, record_text(record)) != 0)
    failed = store::last_error();
  if (store::end_batch() != 0) failed = store::last_error() ? store::last_error() : -1;
  if (failed) return -1;
  // Taken over into the database: the file is not read again.
  if (from_file) std::remove(legacy_record_path);
  return changed;
}

}  // namespace shell
