// The editor's form: its screen pages from the dictionary, the mode on the
// title row, the keys of the state on row 23, and the fields of the
// working record at their places.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "master/master_internal.h"
#include "master/record_form.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "store/file_table.h"
#include "ui/screen.h"

namespace master {

namespace {

// Draws a file's form on up to four screen pages and puts the working record's values on it.
// show_form loads the page images, then adds the mode word and the key legend; it shows no values,
// so show_form_record has to follow it. While the user moves between fields, show_page_of changes
// the visible page and keeps Editor::shown_page in step. Helpers that write to several pages
// switch the output page and put it back when they are done.
constexpr int MODE_ROW = 0, MODE_COL = 40, MODE_WIDTH = 18;
constexpr int CLOCK_DATE_COL = 61;  // the status line's date on the title row
constexpr int LEGEND_ROW = 23;

const char* mode_word(int mode) {
  switch (mode) {
    case 0: return "neu erfassen"_cp;
    case 1: return "suchen / ändern"_cp;
    case 2: return "löschen"_cp;
    default: return "bearbeiten";
  }
}

// The Jumbo test comes before the text-file test because F4 and F3 insert and delete lines there
// instead of opening texts.
const char* legend(const Editor& e) {
  if (!e.editing) {
    if (e.mode == 0)
      return e.file <= store::F_AJUMBO ? " Nummer eingeben und Return    F6 Suchen   F7 Liste   F10 Hilfe   ESC Ende"_cp
                                       : " Nummer eingeben und Return    F7 Liste   F10 Hilfe   ESC Ende"_cp;
    return " Suchbegriff und Return   F7 Liste   F8 Stichwort   ↑↓ Suchfeld   ESC Ende"_cp;
  }
  if (e.file == store::F_AJUMBO)
    return " F1 Speichern  F4 Zeile einfügen  F3 Zeile löschen  F7 Artikel  ESC Ende"_cp;
  if (e.long_text_file || e.text_file)
    return " F1 Speichern  F5 Langtext  F4 Zusatztext  F7 Auswahl  F9 Funktionen  ESC Ende"_cp;
  return " F1 Speichern     F7 Auswahl     F9 Funktionen     F10 Hilfe     ESC Abbruch"_cp;
}

// Limits the dictionary's page count to 1 to 4: 0 gives 1, 6 gives 4.
int form_pages(int file) {
  int pages = store::working_records().dict[file].header.pages;
  return pages < 1 ? 1 : pages > 4 ? 4 : pages;
}

// Row text on every page of the form, in the colours given.
void write_on_pages(int file, int row, int col, int width, const char* text, int fg, int bg) {
  // A long title can leave the mode word no room: at column 60 the width worked out in show_form
  // is 0.
  if (width <= 0) return;
  int keep = ui::output_page();
  for (int p = 0; p < form_pages(file); ++p) {
    ui::select_output_page(p);
    ui::set_colours(fg, bg);
    ui::set_cursor(row, col);
    ui::repeat_char(' ', width);
    ui::write_text_n(text, width);
  }
  ui::select_output_page(keep);
  field_colours();
}

// Where the mode word goes: at its column unless a page's title reaches
// it, then two blanks after the longest title, so that no title is cut.
int mode_column(int file) {
  int col = MODE_COL;
  for (int p = 0; p < form_pages(file); ++p) {
    const uint8_t* title = ui::page_memory(p);
    if (!title) continue;
    int end = 0;
    // Each screen cell takes two bytes, the character first. A title whose last character stands
    // in column 44 gives end 45, so the mode word starts at column 47; one ending in column 37
    // leaves it at 40.
    for (int c = 0; c < CLOCK_DATE_COL; ++c)
      if (title[c * 2] > ' ') end = c + 1;
    if (end + 2 > col) col = end + 2;
  }
  return col;
}

}  // namespace

// A descriptor at row 0, column 0 counts as having no place, even if on_form accepts it.
bool placed(const store::FieldDescriptor& d) { return on_form(d) && (d.row != 0 || d.col != 0); }

// A slot without a field in the record counts as blank.
bool field_blank(int file, int slot) {
  const uint8_t* p = store::field_ptr(file, slot);
  int n = store::field_length(file, slot);
  for (int i = 0; p && i < n; ++i)
    if (p[i] > ' ') return false;
  return true;
}

// `k` counts the fields on the form, not the dictionary's descriptors; `order` translates between
// the two. It must lie between 0 and last(), as nothing is checked here.
const store::FieldDescriptor& Editor::at(int k) const {
  return store::working_records().dict[file].fields[size_t(order[size_t(k)])];
}

int Editor::index_of_slot(int s) const {
  for (int k = 0; k <= last(); ++k)
    if (at(k).slot == s) return k;
  return -1;
}

void show_state_legend(const Editor& e) {
  write_on_pages(e.file, LEGEND_ROW, 0, 80, legend(e), 0, 3);
}

void show_form(Editor& e) {
  const store::DictionaryHeader& h = store::working_records().dict[e.file].header;
  ui::show_page(0);
  ui::select_output_page(0);
  ui::save_attribute();
  ui::show_screen(h.first_screen, form_pages(e.file));
  ui::restore_attribute();
  e.shown_page = 0;
  // Has to follow show_screen: the column is measured from the titles now in page memory, and
  // loading the images later would wipe out the word.
  int col = mode_column(e.file);
  // The width keeps one blank before the date: from column 47 it is min(18, 13) = 13, ending in
  // column 59.
  write_on_pages(e.file, MODE_ROW, col, std::min(MODE_WIDTH, CLOCK_DATE_COL - 1 - col), mode_word(e.mode), 15, 1);
  show_state_legend(e);
}

void field_colours() { ui::set_colours(FIELD_FG, FIELD_BG); }

void show_info(int row, int col, const char* text, int width) {
  ui::set_colours(1, 7);
  ui::set_cursor(row, col);
  ui::repeat_char(' ', width);
  ui::write_text_n(text, width);
  field_colours();
}

void show_form_record(int file) {
  field_colours();
  for (const store::FieldDescriptor& d : store::working_records().dict[file].fields)
    if (placed(d)) show_field(file, d);
}

void show_page_of(Editor& e, int k) {
  int p = form_page(e.at(k));
  // Relies on shown_page being the page on display; a page change made elsewhere without updating
  // it would be missed here.
  if (p == e.shown_page) return;
  ui::show_page(p);
  e.shown_page = p;
}

// Waits at most 40 times 20 ms, 0.8 seconds, and ends early once a key is waiting. Without a real
// screen there is no wait.
void brief_pause() {
  if (platform::terminal_is_headless()) return;
  platform::present();
  for (int i = 0; i < 40 && !platform::key_waiting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

int first_key_field(const Editor& e) {
  for (int k = 0; k <= e.last(); ++k)
    if (e.at(k).key_slot > 0) return k;
  return 0;
}

// Without the primary key on the form, the first key field of any kind serves instead.
int primary_key_field(const Editor& e) {
  for (int k = 0; k <= e.last(); ++k)
    if (e.at(k).key_slot == 1) return k;
  return first_key_field(e);
}

// Only the screen is blanked; the values in the working record stay. A slot without a descriptor
// changes nothing.
void clear_form_fields(int first_slot, int file) {
  const store::FileDictionary& d = store::working_records().dict[file];
  if (first_slot < 0 || size_t(first_slot) >= d.slot_descriptor.size() || d.slot_descriptor[size_t(first_slot)] < 0)
    return;
  int keep = ui::output_page();
  field_colours();
  // Runs in descriptor order to the end of the dictionary, so later form pages are blanked as
  // well.
  for (size_t i = size_t(d.slot_descriptor[size_t(first_slot)]); i < d.fields.size(); ++i) {
    const store::FieldDescriptor& f = d.fields[i];
    if (!placed(f)) continue;
    ui::select_output_page(form_page(f));
    ui::set_cursor(f.row, f.col);
    ui::repeat_char(' ', f.length);
  }
  ui::select_output_page(keep);
}

}  // namespace master
