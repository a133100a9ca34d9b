#pragma once
// A text record in memory and its way to and from the keyed store: the key
// (the file's key length) followed by n lines of w characters, blank
// padded. A text with no lines is never stored.
#include <cstdint>
#include <vector>

namespace master {

struct TextRecord {
  int file = 0;
  int key_length = 0;
  int width = 0;                // w: length of the file's descriptor 1
  std::vector<uint8_t> bytes;   // key, then the lines
  int length_as_read = 0;       // 0 for a text that did not exist

  int lines() const { return width > 0 ? (int(bytes.size()) - key_length) / width : 0; }
  int length() const { return int(bytes.size()); }
  uint8_t* line(int n) { return bytes.data() + key_length + (n - 1) * width; }  // 1-based
  const uint8_t* line(int n) const { return bytes.data() + key_length + (n - 1) * width; }
};

// Line width of a text file: the length of its descriptor 1 (0 when the
// dictionary is not loaded).
int text_line_width(int file);

// Key plus one blank line. False when no memory could be had.
bool init_text(TextRecord& t, int file, const void* key, int key_length);

// Resizing keeps the text as it was when memory runs out (false).
bool append_line(TextRecord& t);
bool insert_line(TextRecord& t, int before);  // blank line before line `before`
void remove_line(TextRecord& t, int n);       // lines below move up
bool set_line_count(TextRecord& t, int n);

// Reads the text without locking. 0, 101 when there is none, else the
// store's error. Sets length_as_read.
[[nodiscard]] int read_text(TextRecord& t);

// Opens the text for editing: lock mode 2 and a keyed read. A missing text
// is added at once as the one-line blank text (so that another instance
// sees it as being edited); length_as_read then stays 0. 0, 42 when another
// instance holds it, 101 when it could not be added, else the store's
// error. The lock belongs to the caller's lock scope (lock mode 2 there),
// which ends it; on every failure that scope is back at lock mode 0.
[[nodiscard]] int open_text(TextRecord& t);

// Stores as the editor leaves: a blank last line of a text whose length
// changed is dropped; the text is rewritten with its length, or deleted
// when no line is left, in a lock scope of its own; a commit follows. The
// lock open_text took stays with its scope. 0 or the store's error; on an
// error the stored text is as it was.
[[nodiscard]] int store_text(TextRecord& t);

// Lock mode 2 in the caller's lock scope and the text made current (and
// locked) again.
[[nodiscard]] int lock_text(const TextRecord& t);

// Deletes the text (positioned by its key) in a lock scope of its own; a
// lock an outer scope holds on it ends with that scope.
[[nodiscard]] int delete_stored_text(const TextRecord& t);

// Adds the text under its key, replacing one that is there (help texts
// copied to another number). 0 or the store's error.
[[nodiscard]] int replace_stored_text(TextRecord& t);

}  // namespace master
