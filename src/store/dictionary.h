#pragma once
// Record dictionaries (<file>.par): where each field of a file's record
// lies, its type and width, and where it stands on the file's form. Field
// slots are bound into the file's 1024-byte working record.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

constexpr int WORK_RECORD_SIZE = 1024;
constexpr int MAX_DESCRIPTORS = 300;

enum FieldType : int16_t {
  FT_TEXT = 0, FT_UPPER = 1, FT_DATE = 2, FT_INT16 = 3, FT_FLOAT = 4, FT_DOUBLE = 5, FT_TIME = 6, FT_INT32 = 7,
};

struct DictionaryHeader {  // 13 little-endian words
  int16_t pages = 0;
  int16_t first_screen = 0;
  int16_t descriptor_count = 0;
  int16_t start_slot = 0;
  int16_t reserved4 = 0;
  int16_t key_field_count = 0;
  int16_t reserved[7] = {};
};

struct FieldDescriptor {  // 13 little-endian words
  int16_t row = 0, col = 0, type = 0, mode = 0, length = 0, decimals = 0, page = 0;
  int16_t role = 0, lookup = 0, key_slot = 0, reserved = 0, offset = 0, slot = 0;
};

struct KeyField {  // a field that carries (part of) a key slot
  uint8_t* data = nullptr;
  int length = 0;
  int type = 0;
};

struct FileDictionary {
  bool loaded = false;
  DictionaryHeader header;
  std::vector<FieldDescriptor> fields;  // in file order
  std::vector<uint8_t*> slot_ptr;       // by field slot; nullptr when undefined
  std::vector<int> slot_descriptor;     // by field slot: index into fields, -1
  std::vector<int> slot_size;           // by field slot: bytes of its field, 0
  std::vector<KeyField> key_fields[6];  // by key slot 1..5
  // What clearing a record writes, worked out at binding: every field's
  // bytes (blanks, zeros for numbers; a later field over an earlier one)
  // in `clear_image`, at the record spans in `clear_spans`.
  std::vector<uint8_t> clear_image;
  std::vector<std::pair<int, int>> clear_spans;  // offset, length
};

struct WorkingRecords {
  uint8_t record[30][WORK_RECORD_SIZE];
  FileDictionary dict[30];
};
WorkingRecords& working_records();
void reset_working_records();

constexpr int DICTIONARY_HEADER_SIZE = 26;
constexpr int DESCRIPTOR_SIZE = 26;
constexpr int MAX_FIELD_SLOT = 1023;

// Bytes a field of this type occupies in the record: the length for text,
// 8 for dates, 5 for times, else the size of the number.
[[nodiscard]] int field_storage_size(int type, int length);

// Parses a dictionary image; 0 or -1 (short, absurd counts, offsets past
// the working record). At most MAX_DESCRIPTORS descriptors are taken.
// Absurd means: a negative count, an unknown field type, a negative length
// or offset, a field slot beyond MAX_FIELD_SLOT, a key slot beyond 5.
// `header.descriptor_count` is set to the number of descriptors taken.
[[nodiscard]] int parse_dictionary(std::string_view bytes, DictionaryHeader& header,
                                   std::vector<FieldDescriptor>& fields);
// Parses a dictionary image and binds it to a file slot (0 or -1; on -1
// the slot has no dictionary).
[[nodiscard]] int bind_dictionary(int file_slot, std::string_view bytes);
// Loads "<file name>.par" from the working directory and binds it.
[[nodiscard]] int load_dictionary(int file_slot);
void release_dictionaries();

// Typed access to field slots of a file's working record.
[[nodiscard]] uint8_t* field_ptr(int file, int slot);  // nullptr when the slot is undefined
[[nodiscard]] const FieldDescriptor* field_descriptor(int file, int slot);
[[nodiscard]] int field_length(int file, int slot);
[[nodiscard]] std::string get_text(int file, int slot);            // the full width, padding kept
[[nodiscard]] std::string get_trimmed(int file, int slot);         // trailing blanks removed
void set_text(int file, int slot, std::string_view text);  // blank padded / cut
[[nodiscard]] bool text_empty(int file, int slot);                 // first character below '!'
[[nodiscard]] int16_t get_int16(int file, int slot);
void set_int16(int file, int slot, int16_t v);
[[nodiscard]] int32_t get_int32(int file, int slot);
void set_int32(int file, int slot, int32_t v);
[[nodiscard]] float get_float(int file, int slot);
void set_float(int file, int slot, float v);
[[nodiscard]] double get_double(int file, int slot);
void set_double(int file, int slot, double v);
[[nodiscard]] uint8_t* record_of(int file);  // the file's working record

}  // namespace store
