// Typed access to the field slots of the working records. Numbers are
// stored little-endian whatever the machine; bytes are copied, so fields
// need no alignment.
#include <algorithm>
#include <cstring>

#include "store/dictionary.h"
#include "store/file_table.h"

namespace store {

namespace {

// The field's bytes and how many there are; nullptr when undefined.
uint8_t* storage(int file, int slot, int& size) {
  // Set before any check, so a caller that gets nullptr also gets size 0.
  size = 0;
  if (file < 0 || file >= FILE_TABLE_SIZE) return nullptr;
  FileDictionary& d = working_records().dict[file];
  if (!d.loaded || slot < 0 || size_t(slot) >= d.slot_descriptor.size()) return nullptr;
  // Slot numbers may have gaps; the tables run up to the highest slot, and -1 marks those without
  // a field.
  if (d.slot_descriptor[size_t(slot)] < 0) return nullptr;
  size = d.slot_size[size_t(slot)];
  return d.slot_ptr[size_t(slot)];
}

// Only the width is checked, not the type: a field narrower than `bytes` reads as 0, and a wider
// one gives the value of its first bytes.
uint64_t get_le(int file, int slot, int bytes) {
  int size;
  const uint8_t* p = storage(file, slot, size);
  if (!p || size < bytes) return 0;
  uint64_t v = 0;
  // Starts at the highest byte: 34 12 gives 0x12 first, then 0x1234.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Nothing is written when the slot is undefined or its field is too narrow, and the caller is not
// told.
void set_le(int file, int slot, int bytes, uint64_t v) {
  int size;
  uint8_t* p = storage(file, slot, size);
  if (!p || size < bytes) return;
  for (int i = 0; i < bytes; ++i, v >>= 8) p[i] = uint8_t(v & 0xFF);
}

}  // namespace

// The pointer leads into the dictionary's own vector, so it must not be kept across a new binding
// or a release.
const FieldDescriptor* field_descriptor(int file, int slot) {
  if (file < 0 || file >= FILE_TABLE_SIZE) return nullptr;
  const FileDictionary& d = working_records().dict[file];
  if (!d.loaded || slot < 0 || size_t(slot) >= d.slot_descriptor.size()) return nullptr;
  int i = d.slot_descriptor[size_t(slot)];
  return i < 0 ? nullptr : &d.fields[size_t(i)];
}

// The descriptor lookup does all range checks; slot_ptr has the same size as slot_descriptor, so
// the slot is then a valid index here too.
uint8_t* field_ptr(int file, int slot) {
  if (!field_descriptor(file, slot)) return nullptr;
  return working_records().dict[file].slot_ptr[size_t(slot)];
}

// This is the declared length, which can differ from the bytes stored: a 16-bit number declared
// with length 6 gives 6, while get_text returns 2 bytes.
int field_length(int file, int slot) {
  const FieldDescriptor* f = field_descriptor(file, slot);
  return f ? f->length : 0;
}

std::string get_text(int file, int slot) {
  int size;
  const uint8_t* p = storage(file, slot, size);
  return p ? std::string(reinterpret_cast<const char*>(p), size_t(size)) : std::string();
}

std::string get_trimmed(int file, int slot) {
  // Zero bytes are removed like blanks, so a text field in a freshly zeroed record reads as empty.
  std::string s = get_text(file, slot);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

void set_text(int file, int slot, std::string_view text) {
  int size;
  uint8_t* p = storage(file, slot, size);
  if (!p) return;
  // "AB" in a field of five becomes "AB" and three blanks; a longer text is cut, and no
  // terminating zero is stored.
  size_t n = std::min(text.size(), size_t(size));
  std::memcpy(p, text.data(), n);
  std::memset(p + n, ' ', size_t(size) - n);
}

bool text_empty(int file, int slot) {
  int size;
  const uint8_t* p = storage(file, slot, size);
  // The bytes are unsigned, so characters from 0x80 up count as filled. Only the first one is
  // looked at: " X" is empty.
  return !p || size < 1 || p[0] < '!';
}

int16_t get_int16(int file, int slot) { return int16_t(uint16_t(get_le(file, slot, 2))); }
void set_int16(int file, int slot, int16_t v) { set_le(file, slot, 2, uint16_t(v)); }
int32_t get_int32(int file, int slot) { return int32_t(uint32_t(get_le(file, slot, 4))); }
void set_int32(int file, int slot, int32_t v) { set_le(file, slot, 4, uint32_t(v)); }

float get_float(int file, int slot) {
  // The bits go through an integer so that get_le settles the byte order; an undefined slot gives
  // 0.0.
  uint32_t bits = uint32_t(get_le(file, slot, 4));
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

void set_float(int file, int slot, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  set_le(file, slot, 4, bits);
}

double get_double(int file, int slot) {
  uint64_t bits = get_le(file, slot, 8);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void set_double(int file, int slot, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  set_le(file, slot, 8, bits);
}

// Needs no dictionary, unlike field_ptr: the record exists for each valid file number.
uint8_t* record_of(int file) {
  if (file < 0 || file >= FILE_TABLE_SIZE) return nullptr;
  return working_records().record[file];
}

}  // namespace store
