/*
 * Turns the bytes of a .par dictionary into tables that lead from a field slot to its place in the
 * file's working record. load_dictionary reads the bytes and bind_dictionary has them parsed and
 * checked, then builds the slot tables, the key fields and the clearing plan, and sets `loaded`
 * last. The slot pointers lead into the static record array, so the record bytes never move; a new
 * binding or a release replaces only the tables.
 */
#include "store/dictionary.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "store/file_table.h"

namespace store {

namespace {

// Put together byte by byte, so the result does not depend on the machine's byte order; FF FF
// gives -1. The caller must have checked that offset + 1 lies inside the bytes.
int16_t word_at(std::string_view bytes, size_t offset) {
  auto lo = uint8_t(bytes[offset]), hi = uint8_t(bytes[offset + 1]);
  return int16_t(uint16_t(lo | (hi << 8)));
}

void read_header(std::string_view b, DictionaryHeader& h) {
  h.pages = word_at(b, 0);
  h.first_screen = word_at(b, 2);
  h.descriptor_count = word_at(b, 4);
  h.start_slot = word_at(b, 6);
  h.reserved4 = word_at(b, 8);
  h.key_field_count = word_at(b, 10);
  for (int i = 0; i < 7; ++i) h.reserved[i] = word_at(b, size_t(12 + 2 * i));
}

void read_descriptor(std::string_view b, size_t at, FieldDescriptor& f) {
  // The order here is the word order in the file, not that of the struct's declaration alone: word
  // 0 is the row, word 11 the offset, word 12 the slot. Changing it misreads every dictionary.
  int16_t* words[13] = {&f.row,  &f.col,    &f.type,    &f.mode,     &f.length, &f.decimals, &f.page,
                        &f.role, &f.lookup, &f.key_slot, &f.reserved, &f.offset, &f.slot};
  for (size_t i = 0; i < 13; ++i) *words[i] = word_at(b, at + 2 * i);
}

bool descriptor_valid(const FieldDescriptor& f) {
  if (f.type < FT_TEXT || f.type > FT_INT32 || f.length < 0 || f.offset < 0 || f.offset >= WORK_RECORD_SIZE)
    return false;
  // The key slot indexes key_fields[6] at binding, and the highest field slot sets the size of the
  // slot tables, so both limits must hold before bind_dictionary uses them.
  if (f.slot < 0 || f.slot > MAX_FIELD_SLOT || f.key_slot < 0 || f.key_slot > 5) return false;
  // Both the stored size and the length must stay inside the working record:
  // clearing a record blanks `length` characters of date and time fields.
  int span = std::max(field_storage_size(f.type, f.length), int(f.length));
  // A date declared with length 10 counts as 10 bytes, not 8: offset 1014 is accepted, 1015 is
  // not.
  return f.offset + span <= WORK_RECORD_SIZE;
}

}  // namespace

WorkingRecords& working_records() {
  static WorkingRecords s;
  return s;
}

void reset_working_records() {
  WorkingRecords& w = working_records();
  std::memset(w.record, 0, sizeof w.record);
  release_dictionaries();
}

int field_storage_size(int type, int length) {
  switch (type) {
    case FT_DATE: return 8;
    case FT_TIME: return 5;
    case FT_INT16: return 2;
    case FT_FLOAT: case FT_INT32: return 4;
    case FT_DOUBLE: return 8;
    default: return length > 0 ? length : 0;
  }
}

int parse_dictionary(std::string_view bytes, DictionaryHeader& header, std::vector<FieldDescriptor>& fields) {
  header = DictionaryHeader{};
  fields.clear();
  if (bytes.size() < size_t(DICTIONARY_HEADER_SIZE)) return -1;
  read_header(bytes, header);
  if (header.descriptor_count < 0 || header.pages < 0 || header.key_field_count < 0) return -1;
  // The count is cut before the size check, so a file that declares 400 descriptors needs only the
  // bytes of the first 300.
  size_t n = size_t(std::min<int>(header.descriptor_count, MAX_DESCRIPTORS));
  if (bytes.size() < DICTIONARY_HEADER_SIZE + n * DESCRIPTOR_SIZE) return -1;
  fields.resize(n);
  for (size_t i = 0; i < n; ++i) {
    read_descriptor(bytes, DICTIONARY_HEADER_SIZE + i * DESCRIPTOR_SIZE, fields[i]);
    if (!descriptor_valid(fields[i])) {
      // One bad descriptor rejects the whole dictionary. The header keeps what was read, so
      // callers must go by the return value.
      fields.clear();
      return -1;
    }
  }
  header.descriptor_count = int16_t(n);
  return 0;
}

namespace {

void plan_clearing(FileDictionary& d) {
  d.clear_image.assign(WORK_RECORD_SIZE, 0);
  // Needed besides the image, where a zero byte may be a number's or belong to no field at all.
  std::vector<bool> covered(WORK_RECORD_SIZE, false);
  for (const FieldDescriptor& f : d.fields) {
    if (f.offset < 0 || f.length <= 0) continue;
    int n = field_storage_size(f.type, f.length);
    if (f.offset + n > WORK_RECORD_SIZE) continue;
    bool numeric = f.type == FT_INT16 || f.type == FT_FLOAT || f.type == FT_DOUBLE || f.type == FT_INT32;
    std::fill_n(d.clear_image.begin() + f.offset, n, numeric ? 0 : ' ');
    std::fill_n(covered.begin() + f.offset, n, true);
  }
  // Adjoining fields merge into one span: fields at 0..9 and 10..17 give (0, 18). Bytes that no
  // field covers end a span and are not part of the plan.
  for (int i = 0; i < WORK_RECORD_SIZE;) {
    if (!covered[size_t(i)]) {
      ++i;
      continue;
    }
    int from = i;
    while (i < WORK_RECORD_SIZE && covered[size_t(i)]) ++i;
    d.clear_spans.emplace_back(from, i - from);
  }
}

}  // namespace

int bind_dictionary(int file_slot, std::string_view bytes) {
  if (file_slot < 0 || file_slot >= FILE_TABLE_SIZE) return -1;
  WorkingRecords& w = working_records();
  FileDictionary& d = w.dict[file_slot];
  // The old binding goes first; otherwise key_fields, which is only appended to, would keep
  // entries of the previous dictionary.
  d = FileDictionary{};
  if (parse_dictionary(bytes, d.header, d.fields) != 0) {
    d = FileDictionary{};
    return -1;
  }
  // Without descriptors top stays -1 and the tables are empty, so each slot counts as undefined.
  int top = -1;
  for (const FieldDescriptor& f : d.fields) top = std::max(top, int(f.slot));
  d.slot_ptr.assign(size_t(top + 1), nullptr);
  d.slot_descriptor.assign(size_t(top + 1), -1);
  d.slot_size.assign(size_t(top + 1), 0);
  uint8_t* base = w.record[file_slot];
  for (size_t i = 0; i < d.fields.size(); ++i) {
    const FieldDescriptor& f = d.fields[i];
    // A slot given twice is bound to its last descriptor.
    d.slot_ptr[size_t(f.slot)] = base + f.offset;
    d.slot_descriptor[size_t(f.slot)] = int(i);
    d.slot_size[size_t(f.slot)] = field_storage_size(f.type, f.length);
    // Key fields are collected per descriptor, so a slot given twice can appear here twice. They
    // carry the declared length, not the storage size.
    if (f.key_slot > 0) d.key_fields[f.key_slot].push_back(KeyField{base + f.offset, f.length, f.type});
  }
  plan_clearing(d);
  d.loaded = true;
  return 0;
}

int load_dictionary(int file_slot) {
  const char* name = file_name(file_slot);
  if (!name[0]) return -1;
  std::ifstream f(std::string(name) + ".par", std::ios::binary);
  if (!f) {
    working_records().dict[file_slot] = FileDictionary{};
    return -1;
  }
  // Nothing beyond the descriptors that are taken is read.
  std::string bytes(size_t(DICTIONARY_HEADER_SIZE + MAX_DESCRIPTORS * DESCRIPTOR_SIZE), '\0');
  f.read(bytes.data(), std::streamsize(bytes.size()));
  // Cutting to the bytes really read lets the parser recognise a short file; the zero filling
  // would otherwise pass for descriptors.
  bytes.resize(size_t(f.gcount()));
  return bind_dictionary(file_slot, bytes);
}

void release_dictionaries() {
  // Only the tables go; the bytes of the working records stay as they are.
  for (FileDictionary& d : working_records().dict) d = FileDictionary{};
}

}  // namespace store
