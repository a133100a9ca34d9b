/*
 * Turns the layout texts in forms/files into record layouts whose offsets and key positions are
 * worked out and checked. parse_layouts reads the .lay files in path order and hands each to
 * parse_layout, where Parser handles the syntax and Checker then places the fields, resolves the
 * key segments and tests the limits. What passes is compared across files for clashing or missing
 * numbers. Faults are gathered in the Diagnostics while the work goes on, so a caller has to
 * compare its error count before using the result.
 */
#include "fileset_layout.h"
#include "source_text.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace formc {

namespace {

// The position of a word is the type's LT_ value: field_line stores the index and type_word reads
// it back. Reordering the words would change the type of existing fields.
const char* const TYPE_WORDS[] = {"text", "upper", "date", "int16", "float", "double", "time", "int32"};


// ASCII lower case, digits and '_', starting with a letter, at most 40 characters. File names are
// held to the same rule as field names because build_file_set makes "<name>.par" from them.
bool valid_name(const std::string& n) {
  if (n.empty() || n.size() > 40 || !(n[0] >= 'a' && n[0] <= 'z')) return false;
  for (char c : n)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Has to list the same words as the branches of directive(). run() asks this before it considers a
// segment line, so a field that bears one of these names cannot start a key segment.
bool is_directive(const std::string& w) {
  for (const char* d : {"file", "record", "kind", "extension", "form", "start", "fields", "end", "key"})
    if (w == d) return true;
  return false;
}

// A line-driven state machine: TOP takes directives, FIELDS takes field lines up to 'end', KEY
// takes segment lines for the key declared last. It fills the FileLayout as it goes and leaves the
// relations between the parts to Checker.
struct Parser {
  const fs::path& file;
  FileLayout& out;
  Diagnostics& diag;
  bool ok = true;
  enum { TOP, FIELDS, KEY } state = TOP;
  bool seen_file = false, seen_record = false, seen_fields = false;

  // Clearing ok keeps parse_layout from starting Checker, while parsing itself continues with the
  // next line.
  void error(int line, const std::string& m) {
    diag.error(file, line, m);
    ok = false;
  }

  // Checks that word i exists before reading it, so callers may pass an index past the end. It
  // reports the error itself; a caller just returns.
  bool number_after(const std::vector<std::string>& w, size_t i, int line, int& v, const char* what) {
    if (i >= w.size() || !parse_decimal(w[i], v)) {
      error(line, std::string("expected ") + what);
      return false;
    }
    return true;
  }

  void directive(const std::vector<std::string>& w, int line) {
    const std::string& d = w[0];
    int v = 0;
    if (d == "file") {
      if (!number_after(w, 1, line, out.file_number, "a file number after 'file'")) return;
      if (w.size() < 3 || !valid_name(w[2])) return error(line, "expected the file's name after its number");
      out.name = w[2];
      // The words after the name are joined by one blank each, whatever spacing the source has.
      for (size_t i = 3; i < w.size(); ++i) out.title += (i > 3 ? " " : "") + w[i];
      seen_file = true;
    } else if (d == "record") {
      if (number_after(w, 1, line, out.record_length, "the record length")) seen_record = true;
    } else if (d == "kind") {
      if (w.size() != 2) return error(line, "expected fixed, text, variable or single after 'kind'");
      if (w[1] == "fixed") out.kind = FileKind::FIXED;
      else if (w[1] == "text") out.kind = FileKind::TEXT;
      else if (w[1] == "variable") out.kind = FileKind::VARIABLE;
      else if (w[1] == "single") out.kind = FileKind::SINGLE;
      else error(line, "unknown kind '" + w[1] + "'");
    } else if (d == "extension") {
      number_after(w, 1, line, out.extension, "the extension step");
    } else if (d == "form") {
      if (!number_after(w, 1, line, out.form, "a screen number after 'form'")) return;
      // Either "form 12" or "form 12 pages 2": two or four words, anything else is an error.
      if (w.size() == 4 && w[2] == "pages") {
        if (number_after(w, 3, line, v, "a page count") && (v < 1 || v > 4))
          return error(line, "a form has 1 to 4 pages");
        out.pages = v;
      } else if (w.size() != 2) {
        error(line, "expected 'form <screen> [pages <n>]'");
      }
    } else if (d == "start") {
      number_after(w, 1, line, out.start_slot, "the field slot where editing starts");
    } else if (d == "fields") {
      // A second block is refused before the state changes, so its lines are then read as
      // top-level lines.
      if (seen_fields) return error(line, "a second 'fields' block");
      seen_fields = true;
      state = FIELDS;
    } else if (d == "end") {
      error(line, "'end' outside a 'fields' block");
    } else if (d == "key") {
      key_line(w, line);
    }
  }

  // Reads "key 1 number 20 duplicates null 32": slot 1 within the file, key number 20 across the
  // file set, then options in any order. The segments come on the lines after it.
  void key_line(const std::vector<std::string>& w, int line) {
    LayoutKey k;
    k.line = line;
    if (!number_after(w, 1, line, k.key_slot, "a key slot after 'key'")) return;
    if (w.size() < 4 || w[2] != "number" || !parse_decimal(w[3], k.number))
      return error(line, "expected 'key <slot> number <key number>'");
    for (size_t i = 4; i < w.size(); ++i) {
      if (w[i] == "duplicates") {
        k.duplicates = true;
      } else if (w[i] == "null") {
        k.null_key = true;
        // The code after 'null' is optional. The index moves on just when a number was there;
        // otherwise the next word is read as an option of its own.
        if (i + 1 < w.size() && parse_decimal(w[i + 1], k.empty_char)) ++i;
        if (k.empty_char > 255) error(line, "the empty character is a code 0 to 255");
      } else {
        error(line, "unknown key option '" + w[i] + "'");
      }
    }
    out.keys.push_back(k);
    // From here on, lines that are not directives are segments of this key, until the next
    // directive.
    state = KEY;
  }

  // A segment line is a field name and its options. from and length stay relative to the field
  // here; Checker.segment turns them into a record position.
  void segment_line(const std::vector<std::string>& w, int line) {
    LayoutSegment s;
    s.line = line;
    s.field = w[0];
    // -1 means that no kind of value was named, which lets set_base notice a second one.
    int base = -1;
    bool desc = false, fold = false;
    auto set_base = [&](int b) {
      if (base >= 0) error(line, "a segment has one kind of value");
      base = b;
    };
    for (size_t i = 1; i < w.size(); ++i) {
      const std::string& o = w[i];
      if (o == "from" || o == "length") {
        int v;
        // The increment steps to the number itself, so the loop goes on with the word after it.
        if (!number_after(w, ++i, line, v, o == "from" ? "a position after 'from'" : "a length after 'length'"))
          return;
        (o == "from" ? s.from : s.length) = v;
      } else if (o == "fold") fold = true;
      else if (o == "desc") desc = true;
      else if (o == "reversed") set_base(1);
      else if (o == "serial") set_base(3);
      else if (o == "variable") set_base(4);
      else if (o == "century") set_base(6);
      else if (o == "int") set_base(8);
      else if (o == "float") set_base(9);
      else return error(line, "unknown segment option '" + o + "'");
    }
    // base 4 is the one named kind that may be combined with fold; it has a mode of its own for
    // that.
    if (fold && base > 0 && base != 4) error(line, "only text segments fold to capitals");
    // Plain text is 0, folded text 2, variable 4 and folded variable 5; the other kinds keep their
    // base. Descending order is added as 16, so "variable fold desc" gives 21, and 21 & 15 is 5
    // again in Checker.segment.
    s.mode = base < 0 ? (fold ? 2 : 0) : base == 4 && fold ? 5 : base;
    if (desc) s.mode += 16;
    out.keys.back().segments.push_back(s);
  }

  // Gets the line with its comment, because the text after '#' is stored as the meaning of the
  // field.
  void field_line(std::string_view raw, int line) {
    size_t hash = raw.find('#');
    std::vector<std::string> w = split_words(raw.substr(0, hash));
    if (w.empty()) return;
    // Must stand alone on the line; with more words it is read as a field line.
    if (w[0] == "end" && w.size() == 1) {
      state = TOP;
      return;
    }
    LayoutField f;
    f.line = line;
    if (hash != std::string_view::npos) f.meaning = trim(raw.substr(hash + 1));
    if (w.size() < 4) return error(line, "expected '<slot> <name> <type> <width>'");
    if (!parse_decimal(w[0], f.slot)) return error(line, "expected a field slot, found '" + w[0] + "'");
    if (!valid_name(w[1])) return error(line, "field name '" + w[1] + "' is not lower case letters, digits and '_'");
    f.name = w[1];
    auto t = std::find(std::begin(TYPE_WORDS), std::end(TYPE_WORDS), w[2]);
    if (t == std::end(TYPE_WORDS)) return error(line, "unknown field type '" + w[2] + "'");
    // The index in TYPE_WORDS is the type value itself.
    f.type = int(t - std::begin(TYPE_WORDS));
    // "10.2" gives width 10 and 2 decimals. Without a dot, substr takes the whole word as the
    // width.
    size_t dot = w[3].find('.');
    if (!parse_decimal(w[3].substr(0, dot), f.width) ||
        (dot != std::string::npos && !parse_decimal(w[3].substr(dot + 1), f.decimals)))
      return error(line, "expected the width (and decimals as width.decimals), found '" + w[3] + "'");
    // Options come in pairs of word and number, hence the step of 2.
    for (size_t i = 4; i < w.size(); i += 2) {
      int v;
      const std::string& o = w[i];
      if (o != "at" && o != "mode" && o != "role" && o != "lookup" && o != "key")
        return error(line, "unknown field option '" + o + "'");
      if (!number_after(w, i + 1, line, v, ("a number after '" + o + "'").c_str())) return;
      // The flag is needed because an explicit "at 0" could not be told from a missing offset by
      // its value.
      if (o == "at") f.offset = v, f.fixed_offset = true;
      else if (o == "mode") f.mode = v;
      else if (o == "role") f.role = v;
      else if (o == "lookup") f.lookup = v;
      else f.key_slot = v;
    }
    out.fields.push_back(f);
  }

  // Splits the text into lines and sends each to the handler for the current state. Required
  // directives are checked at the end, since they may come in any order.
  void run(std::string_view text) {
    int number = 0;
    size_t pos = 0;
    // A last line without a line end sets pos past the size and stops the loop; "<=" makes sure
    // that an empty text is still seen as one line.
    while (pos <= text.size()) {
      size_t eol = text.find('\n', pos);
      std::string_view raw = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
      pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
      ++number;
      // Has to come before the comment is cut off, as field_line needs it.
      if (state == FIELDS) {
        field_line(raw, number);
        continue;
      }
      std::vector<std::string> w = split_words(raw.substr(0, raw.find('#')));
      if (w.empty()) continue;
      if (is_directive(w[0])) {
        // Reset before the call, since directive() may itself switch to FIELDS or KEY.
        state = TOP;
        directive(w, number);
      } else if (state == KEY) {
        segment_line(w, number);
      } else {
        error(number, "unknown line '" + w[0] + "'");
      }
    }
    if (state == FIELDS) error(number, "'fields' block without 'end'");
    if (!seen_file) error(0, "no 'file' line");
    if (!seen_record) error(0, "no 'record' line");
  }
};

// Fields without an explicit offset follow each other in slot order.
void place_fields(FileLayout& l) {
  // Sorts pointers and leaves l.fields in declared order, which the default start slot and
  // text_file rely on. With storage 10 in slot 0 and an int16 in slot 1, the offsets are 0 and 10.
  // An explicit offset also moves what follows: a date at 20 puts the next field at 28.
  std::vector<LayoutField*> by_slot;
  for (auto& f : l.fields) by_slot.push_back(&f);
  std::stable_sort(by_slot.begin(), by_slot.end(), [](auto* a, auto* b) { return a->slot < b->slot; });
  int next = 0;
  for (LayoutField* f : by_slot) {
    if (!f->fixed_offset) f->offset = next;
    next = f->offset + f->storage();
  }
}

// Runs on a layout that parsed without error and also completes it: offsets, segment lengths and
// positions, and the start slot are filled in here.
struct Checker {
  FileLayout& l;
  Diagnostics& diag;
  bool ok = true;

  void error(int line, const std::string& m) {
    diag.error(l.source, line, m);
    ok = false;
  }

  void fields() {
    if (l.fields.size() > size_t(LAYOUT_MAX_DESCRIPTORS))
      error(0, std::to_string(l.fields.size()) + " fields, at most " + std::to_string(LAYOUT_MAX_DESCRIPTORS));
    std::map<int, const LayoutField*> slots;
    std::map<std::string, const LayoutField*> names;
    for (const auto& f : l.fields) {
      if (f.slot > LAYOUT_MAX_SLOT) error(f.line, "field slot above " + std::to_string(LAYOUT_MAX_SLOT));
      // emplace fails on a slot that is already taken, which reports the later of the two fields.
      if (!slots.emplace(f.slot, &f).second)
        error(f.line, "field slot " + std::to_string(f.slot) + " is given twice");
      if (!names.emplace(f.name, &f).second) error(f.line, "field name '" + f.name + "' is given twice");
      if (f.width < 1) error(f.line, "a field is at least 1 wide");
      if (f.type == LT_DATE && f.width != 8) error(f.line, "a date is 8 wide (tt.mm.jj)");
      if (f.type == LT_TIME && f.width != 5) error(f.line, "a time is 5 wide (hh:mm)");
      // Decimals are part of the width, so 10.2 is fine and 2.2 is not.
      bool real = f.type == LT_FLOAT || f.type == LT_DOUBLE;
      if (f.decimals && !real) error(f.line, "only float and double fields have decimals");
      if (real && f.decimals >= f.width) error(f.line, "the decimals must leave room in the width");
      // Offset 18 with 4 bytes of storage covers bytes 18 to 21 and does not fit a record of 20.
      if (f.offset + f.storage() > l.record_length)
        error(f.line, "field '" + f.name + "' (bytes " + std::to_string(f.offset) + " to " +
                          std::to_string(f.offset + f.storage() - 1) + ") lies beyond the record length " +
                          std::to_string(l.record_length));
      // Key slot 0 means that the field carries no key.
      if (f.key_slot && (f.key_slot > LAYOUT_MAX_KEYS || f.key_slot > int(l.keys.size())))
        error(f.line, "field '" + f.name + "' carries key slot " + std::to_string(f.key_slot) + ", which is not declared");
    }
    // Overlaps, in byte order.
    std::vector<const LayoutField*> by_offset;
    for (const auto& f : l.fields) by_offset.push_back(&f);
    std::sort(by_offset.begin(), by_offset.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
    // Comparing neighbours is enough to detect that an overlap exists: if a field reaches into a
    // later one, it also reaches into the one that starts next after it.
    for (size_t i = 1; i < by_offset.size(); ++i) {
      const LayoutField *a = by_offset[i - 1], *b = by_offset[i];
      if (a->offset + a->storage() > b->offset)
        error(b->line, "field '" + b->name + "' overlaps field '" + a->name + "'");
    }
    // A negative start slot means none was given; the first declared field then takes its place.
    if (l.start_slot < 0) l.start_slot = l.fields.empty() ? 0 : l.fields[0].slot;
    else if (!slots.count(l.start_slot)) error(0, "'start' names slot " + std::to_string(l.start_slot) + ", which has no field");
  }

  void keys() {
    if (l.keys.size() > size_t(LAYOUT_MAX_KEYS)) error(l.keys[LAYOUT_MAX_KEYS].line, "more than 5 keys");
    for (size_t i = 0; i < l.keys.size(); ++i) {
      LayoutKey& k = l.keys[i];
      // The slot is the position in the list plus 1, so the third key must be slot 3.
      if (k.key_slot != int(i) + 1) error(k.line, "key slots run 1, 2, … in order; expected " + std::to_string(i + 1));
      if (i > 0 && k.number != l.keys[i - 1].number + 1)
        error(k.line, "the keys of a file have consecutive numbers; expected " + std::to_string(l.keys[i - 1].number + 1));
      if (k.segments.empty()) error(k.line, "a key without segments");
      if (k.segments.size() > size_t(LAYOUT_MAX_SEGMENTS)) error(k.line, "more than 5 segments");
      // Before the length test, because a segment without a given length gets it here and would
      // otherwise count as 0.
      for (LayoutSegment& s : k.segments) segment(s);
      if (k.length() > LAYOUT_MAX_KEY_LENGTH)
        error(k.line, "key length " + std::to_string(k.length()) + " is above " + std::to_string(LAYOUT_MAX_KEY_LENGTH));
    }
  }

  void segment(LayoutSegment& s) {
    const LayoutField* f = l.field(s.field);
    if (!f) return error(s.line, "no field '" + s.field + "' for the key segment");
    // The default is the rest of the field: storage 30 and from 10 give 20.
    if (s.length < 0) s.length = f->storage() - s.from;
    if (s.length < 1 || s.from + s.length > f->storage())
      return error(s.line, "segment lies outside field '" + s.field + "' of " + std::to_string(f->storage()) + " bytes");
    // Position within the record, so place_fields must have run. A field at offset 40 with from 6
    // gives 46.
    s.position = f->offset + s.from;
    // Drops the 16 for descending order; the rules below depend on the kind of value alone.
    int base = s.mode & 15;
    bool text = f->type == LT_TEXT || f->type == LT_UPPER || f->type == LT_DATE || f->type == LT_TIME;
    if ((base == 2 || base == 5) && !text) error(s.line, "a number does not fold to capitals");
    if ((base == 8 || base == 9 || base == 1) && text) error(s.line, "a text field is not a number segment");
    if (base == 6 && (f->type != LT_DATE || s.length != 2))
      error(s.line, "a century segment is the two year digits of a date");
  }

  // Each kind sets its own demands on record length and keys. It needs fields and keys that
  // passed, as text_file builds on their offsets and lengths.
  void kind() {
    switch (l.kind) {
      case FileKind::FIXED:
      case FileKind::VARIABLE:
        if (l.record_length < 1 || l.record_length > LAYOUT_WORK_RECORD)
          error(0, "record length " + std::to_string(l.record_length) + " is not 1 to " + std::to_string(LAYOUT_WORK_RECORD));
        break;
      case FileKind::SINGLE:
        if (l.record_length != LAYOUT_WORK_RECORD) error(0, "a single-record file has records of 1024 bytes");
        if (!l.keys.empty()) error(l.keys[0].line, "a single-record file has no keys");
        break;
      case FileKind::TEXT: text_file(); break;
    }
  }

  // A text record is its key followed by lines as wide as descriptor 1.
  void text_file() {
    // Returns at once, because the lines below read the first two fields and the first key.
    if (l.fields.size() < 2 || l.keys.size() != 1) return error(0, "a text file has a key field, a line field and one key");
    const LayoutField &key = l.fields[0], &line = l.fields[1];
    // For a key of 6 bytes and a line of 60, the line has to start at offset 6 and the record
    // length has to be 66.
    int key_length = l.keys[0].length();
    if (key.offset != 0 || key.storage() != key_length)
      error(key.line, "descriptor 0 of a text file is its key, at offset 0 and as long as the key");
    if (line.offset != key_length || (line.type != LT_TEXT && line.type != LT_UPPER))
      error(line.line, "descriptor 1 of a text file is its first text line, right after the key");
    if (l.record_length != key_length + line.storage())
      error(0, "the record of a text file is its key and one line: " + std::to_string(key_length + line.storage()));
  }

  // The order matters: fields() tests the offsets that place_fields sets, and keys() derives
  // positions from them.
  bool run() {
    if (l.file_number < 0 || l.file_number >= LAYOUT_MAX_FILES) error(0, "file number 0 to 79");
    place_fields(l);
    fields();
    keys();
    if (ok) kind();
    return ok;
  }
};

}  // namespace

// A value outside the table gives "?" instead of reading past its end.
const char* type_word(int type) { return type >= 0 && type <= LT_INT32 ? TYPE_WORDS[type] : "?"; }

// Bytes a field takes in the record. For numbers the width plays no part: an int16 of width 6
// takes 2 bytes. Text and capitals take their width.
int type_storage(int type, int width) {
  switch (type) {
    case LT_DATE: return 8;
    case LT_TIME: return 5;
    case LT_INT16: return 2;
    case LT_FLOAT: case LT_INT32: return 4;
    case LT_DOUBLE: return 8;
    default: return width;
  }
}

// Duplicates add 4 bytes to the key, so segments of 10 and 8 give 22. A length that is still unset
// is negative and counts as 0.
int LayoutKey::length() const {
  int n = duplicates ? 4 : 0;
  for (const auto& s : segments) n += s.length > 0 ? s.length : 0;
  return n;
}

// Searches in declared order and gives null when there is no such name. The pointer leads into
// fields and is lost when that vector grows.
const LayoutField* FileLayout::field(std::string_view field_name) const {
  for (const auto& f : fields)
    if (f.name == field_name) return &f;
  return nullptr;
}

LayoutField* FileLayout::field(std::string_view field_name) {
  // Reuses the const search; removing const is allowed because this object is not const here.
  return const_cast<LayoutField*>(static_cast<const FileLayout*>(this)->field(field_name));
}

// Discards what out held before. Checker is skipped after a syntax error, since a half-read layout
// would produce further errors that merely follow from the first.
bool parse_layout(std::string_view text, const fs::path& file, FileLayout& out, Diagnostics& diag) {
  out = FileLayout{};
  out.source = file;
  Parser p{file, out, diag};
  p.run(text);
  if (!p.ok) return false;
  return Checker{out, diag}.run();
}

// A missing folder gives an empty list without an error; build_file_set reports that case itself.
std::vector<FileLayout> parse_layouts(const fs::path& forms, Diagnostics& diag) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::path dir = forms / "files";
  if (fs::is_directory(dir, ec))
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().extension() == ".lay") files.push_back(e.path());
  // Path order decides which of two clashing files is reported and keeps the messages the same
  // from run to run.
  std::sort(files.begin(), files.end());

  std::vector<FileLayout> good;
  std::map<int, fs::path> numbers, key_numbers;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    FileLayout l;
    if (!in || !parse_layout(ss.str(), file, l, diag)) {
      if (!in) diag.error(file, 0, "cannot be read");
      continue;
    }
    bool clash = false;
    // The file that used the number first keeps it, and the message names it.
    if (!numbers.emplace(l.file_number, file).second) {
      diag.error(file, 0, "file number " + std::to_string(l.file_number) + " is already used by " +
                              numbers[l.file_number].filename().string());
      clash = true;
    }
    for (const auto& k : l.keys)
      if (!key_numbers.emplace(k.number, file).second) {
        diag.error(file, k.line, "key number " + std::to_string(k.number) + " is already used by " +
                                     key_numbers[k.number].filename().string());
        clash = true;
      }
    // A file with a clash is left out, but the numbers it registered stay taken for the files
    // after it.
    if (!clash) good.push_back(std::move(l));
  }
  // The gap test compares each number with its index, which needs this order.
  std::sort(good.begin(), good.end(), [](const auto& a, const auto& b) { return a.file_number < b.file_number; });

  // File numbers run 0, 1, …; key numbers follow them without gaps.
  for (size_t i = 0; i < good.size(); ++i)
    if (good[i].file_number != int(i))
      diag.error(good[i].source, 0, "file numbers run without gaps; expected " + std::to_string(i));
  if (!key_numbers.empty()) {
    int expect = key_numbers.begin()->first;
    // Files and keys share one range of numbers: with files 0 to 9 the first key number is 10 or
    // higher.
    if (expect < int(good.size()))
      diag.error(key_numbers.begin()->second, 0, "key numbers start above the data file numbers");
    for (const auto& [n, file] : key_numbers)
      if (n != expect++) {
        // expect has already been raised by the comparison, hence the minus 1: for 10, 11, 13 the
        // message asks for 12. The loop stops there, as later numbers would be off for the same
        // reason.
        diag.error(file, 0, "key numbers run without gaps; expected " + std::to_string(expect - 1));
        break;
      }
    if (key_numbers.rbegin()->first >= LAYOUT_MAX_FILES)
      diag.error(key_numbers.rbegin()->second, 0, "key numbers stay below 80");
  }
  // Returned even when numbering errors were reported, so a result with layouts in it is no sign
  // of success.
  return good;
}

}  // namespace formc
