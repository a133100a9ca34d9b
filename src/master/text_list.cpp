/*
 * Lets the user pick one text of a file from a pop-up list. The whole file is first read into
 * memory as pairs of key and first line; the key loop then works on that copy alone, redrawing all
 * rows before each key press. The caller's key buffer serves both ways: its content sets the
 * starting entry, and it is overwritten only when Return is pressed.
 */
#include "master/text_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "master/text_record.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

constexpr int TOP = 3, LEFT = 1, BOTTOM = 21, RIGHT = 78;
constexpr int LIST_ROWS = 15, FIRST_ROW = 1;
constexpr uint16_t LIST_HELP = 59101;

// Both strings are filled by explicit length, so zero bytes inside a key are kept.
struct Entry {
  std::string key;    // key_length bytes
  std::string first;  // the first line
};

// Every text of the file in key order.
std::vector<Entry> read_entries(int file, int key_length) {
  std::vector<Entry> out;
  int key_no = store::key_number(file, 1);
  int width = text_line_width(file);
  std::vector<uint8_t> image(size_t(std::max(store::record_length(file), 0)) + store::WORK_RECORD_SIZE);
  std::vector<uint8_t> record;
  for (int rc = store::read_first(key_no, image.data()); rc == 0; rc = store::read_next(key_no, image.data())) {
    // Each record is fetched a second time at its real length, which may differ from the declared
    // one. Records too short to hold a key, or whose second read fails, are left out of the list.
    int len = store::variable_record_length(file);
    if (len < key_length) continue;
    record.assign(size_t(len), ' ');
    if (store::read_variable_record(file, record.data(), len) != 0) continue;
    Entry e;
    e.key.assign(reinterpret_cast<const char*>(record.data()), size_t(key_length));
    // The last line of a record may be cut short: with a key of 8, a width of 60 and a record of
    // 38 bytes, 30 characters are taken; a record of 8 bytes gives an empty first line.
    int first = std::min(width, len - key_length);
    if (first > 0) e.first.assign(reinterpret_cast<const char*>(record.data() + key_length), size_t(first));
    out.push_back(std::move(e));
  }
  return out;
}

void draw(const std::vector<Entry>& list, int top, int current, int key_length) {
  int width = ui::last_col() - ui::window_left() + 1;
  for (int r = 0; r < LIST_ROWS; ++r) {
    int i = top + r;
    ui::set_cursor(FIRST_ROW + r, 0);
    ui::set_colours(0, 7);
    ui::repeat_char(' ', width);
    if (i >= int(list.size())) continue;
    ui::set_cursor(FIRST_ROW + r, 1);
    // Keys may be binary, so control bytes show as blanks.
    for (char c : list[size_t(i)].key) ui::write_char(uint8_t(c) < ' ' ? ' ' : uint8_t(c));
    ui::set_cursor(FIRST_ROW + r, key_length + 3);
    // One column stays free at the right: with a width of 76 and a key of 8, the text starts at
    // column 11 and takes at most 64 characters, ending at column 74.
    ui::write_text_n(list[size_t(i)].first.c_str(), std::min(int(list[size_t(i)].first.size()), width - key_length - 4));
    if (i == current) {
      ui::set_cursor(FIRST_ROW + r, 0);
      ui::paint_attributes(ui::ColourScheme::SELECT_FG, ui::ColourScheme::SELECT_BG, width);
    }
  }
}

}  // namespace

int choose_text(int file, uint8_t* key, int key_length) {
  std::vector<Entry> list = read_entries(file, key_length);
  if (list.empty()) {
    ui::sound_tone(50, 10);
    return -1;
  }
  std::string start(reinterpret_cast<const char*>(key), size_t(key_length));
  int n = int(list.size());
  int current = 0;
  // Relies on the list being in key order. The search stops at the last entry, so a start key
  // beyond every text selects the last one.
  auto before_start = [&](const Entry& e) { return std::memcmp(e.key.data(), start.data(), start.size()) < 0; };
  while (current < n - 1 && before_start(list[size_t(current)])) ++current;
  ui::save_cursor_position();
  ui::save_attribute();
  if (ui::open_window(TOP, LEFT, BOTTOM, RIGHT, 0, 7, 1, false, ui::SHADOW_ON) != 0) {
    ui::restore_attribute();
    return -1;
  }
  ui::write_window_title(" Texte ", 0, 7);
  ui::set_cursor_size(0);
  ui::set_cursor(0, 1);
  ui::write_text("Nummer");
  ui::set_cursor(0, key_length + 3);
  ui::write_text("Text (erste Zeile)");
  ui::set_cursor(BOTTOM - TOP - 1, 1);
  ui::write_text("↑↓ Bild↑↓ Pos1 Ende: wählen   Return: übernehmen   ESC: zurück"_cp);
  int top = std::max(0, current - LIST_ROWS / 2);
  int result = 1;
  while (result == 1) {
    // Scrolls just far enough to keep the current entry visible: with current 20, a top of 5
    // becomes 6, and a top of 25 becomes 20. The lower bound cannot exceed the upper one because
    // current is never negative.
    top = std::clamp(top, std::max(0, current - LIST_ROWS + 1), current);
    draw(list, top, current, key_length);
    uint16_t k = ui::read_key_word();
    uint8_t ch = platform::key_char(k);
    if (ch == 13) result = 0;
    else if (ch == 27) result = -1;
    // Character keys end here; after Return or Esc the loop condition then ends the loop. Only
    // keys without a character go on to the scan codes.
    if (ch) continue;
    switch (platform::key_scan(k)) {
      case platform::SCAN_UP: current = std::max(0, current - 1); break;
      case platform::SCAN_DOWN: current = std::min(n - 1, current + 1); break;
      // Every move is held within 0 to n - 1, since current indexes the list directly when drawing
      // and when the key is copied out.
      case platform::SCAN_PGUP: current = std::max(0, current - LIST_ROWS); break;
      case platform::SCAN_PGDN: current = std::min(n - 1, current + LIST_ROWS); break;
      case platform::SCAN_HOME: current = 0; break;
      case platform::SCAN_END: current = n - 1; break;
      case platform::SCAN_F10: ui::show_help(LIST_HELP); break;
      default: break;
    }
  }
  ui::close_window();
  ui::restore_attribute();
  ui::restore_cursor_position();
  ui::set_cursor_size(7);
  if (result == 0) std::memcpy(key, list[size_t(current)].key.data(), size_t(key_length));
  return result;
}

}  // namespace master
