#pragma once
// Record layouts of the data files (forms/files/NN-name.lay), the source of
// AUFTRAG.CTP and the record dictionaries. The format is described in
// forms/files/README.md.
#include <string>
#include <string_view>
#include <vector>

#include "formc.h"

namespace formc {

constexpr int LAYOUT_WORK_RECORD = 1024;  // every record fits the working record
constexpr int LAYOUT_MAX_DESCRIPTORS = 300;
constexpr int LAYOUT_MAX_KEYS = 5;
constexpr int LAYOUT_MAX_SEGMENTS = 5;
constexpr int LAYOUT_MAX_KEY_LENGTH = 64;
constexpr int LAYOUT_MAX_SLOT = 1023;
constexpr int LAYOUT_MAX_FILES = 80;  // data files plus key numbers

// Field types as the dictionary stores them.
enum LayoutType { LT_TEXT = 0, LT_UPPER, LT_DATE, LT_INT16, LT_FLOAT, LT_DOUBLE, LT_TIME, LT_INT32 };
const char* type_word(int type);
int type_storage(int type, int width);  // bytes in the record

struct LayoutField {
  int slot = 0;
  std::string name;
  int type = LT_TEXT;
  int width = 0, decimals = 0;
  int offset = -1;  // -1 until placed
  bool fixed_offset = false;
  int mode = 0, role = 0, lookup = 0, key_slot = 0;
  int row = 0, col = 0, page = 0;  // from the form's screen
  std::string meaning;
  int line = 0;
  int storage() const { return type_storage(type, width); }
};

struct LayoutSegment {
  std::string field;
  int from = 0, length = -1;  // part of the field; -1: to its end
  int mode = 0;               // store segment mode, +16 descending
  int position = 0;           // byte position in the record, once resolved
  int line = 0;
};

struct LayoutKey {
  int key_slot = 0, number = 0;
  bool duplicates = false, null_key = false;
  int empty_char = ' ';
  std::vector<LayoutSegment> segments;
  int line = 0;
  int length() const;  // segments plus the appended record position
};

enum class FileKind { FIXED, TEXT, VARIABLE, SINGLE };

struct FileLayout {
  fs::path source;
  int file_number = -1;
  std::string name, title;
  int record_length = 0;
  int extension = 4096;
  FileKind kind = FileKind::FIXED;
  int form = 0, pages = 0;  // screen of the form and its page count
  int start_slot = -1;
  std::vector<LayoutField> fields;  // descriptor order
  std::vector<LayoutKey> keys;      // by key slot
  int file_mode() const { return kind == FileKind::TEXT || kind == FileKind::VARIABLE ? 4 : 0; }
  const LayoutField* field(std::string_view field_name) const;
  LayoutField* field(std::string_view field_name);
};

// Parses and checks one layout; every problem goes to `diag` with its line.
bool parse_layout(std::string_view text, const fs::path& file, FileLayout& out, Diagnostics& diag);
// Every forms/files/*.lay in file-number order, each checked on its own and
// against the others (file numbers, key numbers). Only good layouts return.
std::vector<FileLayout> parse_layouts(const fs::path& forms, Diagnostics& diag);

// Screen positions: every field marker of the screens in forms/screens must
// name a field of a layout with its width; the markers on a layout's own
// form screen give its fields' row, column and page.
void link_screen_fields(std::vector<FileLayout>& layouts, const fs::path& forms, Diagnostics& diag);

// The compiled forms.
std::string file_set_text(const std::vector<FileLayout>& layouts);  // AUFTRAG.CTP
std::string dictionary_image(const FileLayout& layout);              // <name>.par
std::string layouts_markdown(const std::vector<FileLayout>& layouts);  // LAYOUTS.md

// Slot names for the program (see forms/files/README.md): slots/<name>.h
// and slots/files.h.
std::string file_constant(const FileLayout& layout);  // F_AKUNDEN
std::string slot_constant(const LayoutField& field);  // NUMMER
std::string slot_header(const FileLayout& layout);
std::string files_header(const std::vector<FileLayout>& layouts);

}  // namespace formc
