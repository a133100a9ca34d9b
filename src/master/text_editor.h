#pragma once
// The full-screen line editor for every text file (head and foot texts,
// article long texts, additional texts, maintenance texts and customer
// notes, order texts, help texts). A text record is its key followed by
// lines of the width of the file's descriptor 1.
#include <cstdint>

namespace master {

constexpr int TEXT_ROWS = 14;         // lines the editor window shows
constexpr int FIRST_TEXT_ROW = 2;     // window row of the first shown line
constexpr int MAX_TEXT_LINES = 200;   // Enter on the last line appends up to here
constexpr int MAX_INSERT_LINES = 100; // F4 inserts only below this count
constexpr int HEAD_FOOT_WINDOW = 20;  // head and foot texts (langtext)
constexpr int HELP_EDIT_WINDOW = 149;
constexpr uint16_t HELP_ON_EDITOR = 49999;

// Edits the text `key` (key_length bytes) of `file` in window image
// `window`. 0, also when the text is locked by another instance (the
// notice was shown) or could not be read (the file error was shown); -1
// when no memory for the record could be had.
int edit_text(int file, const void* key, int key_length, int window);

// The help text `help_no` in the help window, editable in place. Called
// through ui::show_help once install_text_editors has run.
int edit_help_text(uint16_t help_no);

// Shows the text and deletes it after " Wirklich löschen  (J/N) : ".
// 0, or -1 when no memory for the record could be had.
int delete_text(int file, const void* key, int key_length, int window);

// Registers the help editor with the toolkit, so that F10 anywhere opens
// an editable help window.
void install_text_editors();

}  // namespace master
