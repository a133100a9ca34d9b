/*
 * Supplies the parts that selection lists are built from: walking an index within a key prefix,
 * turning records into rows, painting and scrolling the window, and pacing long searches. A row
 * carries its key and record position, so a list can go on walking from its first or last row and
 * fetch the chosen record later. The window must be opened before anything is painted, because
 * open_window stores the request and the widths that the row methods use. The caller owns the row
 * array, and scroll_in keeps it in step with the screen.
 */
#include "ui/list_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace ui::list {

// A prefix length of 0 or less puts the whole index in scope.
bool KeyWalk::in_scope(const uint8_t* key) const {
  return prefix_length <= 0 || std::memcmp(key, prefix, size_t(prefix_length)) == 0;
}

long KeyWalk::seek(const uint8_t* key, uint8_t* out) const {
  // The index has no "at or after" of its own: step back below the key and
  // take the entry after that one.
  uint8_t below[MAX_LIST_KEY] = {};
  long pos = store::less_key(key_no, key, below);
  // With keys 10, 20 and 30, seeking 20 steps back to 10 and then forward to 20; seeking 15 also
  // ends at 20. When nothing lies below, the first entry is the answer. An entry outside the
  // prefix counts as none and gives 0.
  pos = pos > 0 ? store::greater_key(key_no, below, out) : store::first_key(key_no, out);
  return pos > 0 && in_scope(out) ? pos : 0;
}

long KeyWalk::next(const uint8_t* key, uint8_t* out) const {
  long pos = store::greater_key(key_no, key, out);
  return pos > 0 && in_scope(out) ? pos : 0;
}

long KeyWalk::previous(const uint8_t* key, uint8_t* out) const {
  long pos = store::less_key(key_no, key, out);
  return pos > 0 && in_scope(out) ? pos : 0;
}

long KeyWalk::find_record(const uint8_t* record, long position, uint8_t* out) const {
  uint8_t key[MAX_LIST_KEY] = {};
  int n = store::build_key(key_no, record, key);
  if (n <= 0) return 0;
  // Several records may share a key value (duplicates keys end in the
  // record position): walk those entries until the record's own.
  long pos = seek(key, out);
  // The guard bounds the walk to 100000 entries.
  for (int guard = 0; pos > 0 && guard < 100000; ++guard) {
    if (pos == position) return pos;
    uint8_t again[MAX_LIST_KEY];
    // The last four bytes are left out of the comparison because entries with the same value
    // differ there: of a 12-byte key, 8 bytes are compared. Once the value changes, the record
    // cannot follow any more.
    int value_length = key_length > 4 ? key_length - 4 : key_length;
    if (std::memcmp(out, key, size_t(value_length)) != 0) return 0;
    // next writes to `out` while it still needs the old key, so the key is copied first.
    std::memcpy(again, out, sizeof again);
    pos = next(again, out);
  }
  return 0;
}

int rows_for_file(int file) {
  switch (file) {
    case store::F_AKUNDEN: case store::F_WGRUPPE: return 17;
    case store::F_AARTIKEL: return 16;
    default: return 20;
  }
}

namespace {

void put_bytes(const uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i) write_char(bytes[i] < ' ' ? ' ' : bytes[i]);
}

int description_width(const ListRequest& r) {
  int w = r.first_width > 0 ? r.first_width : 0;
  // The extra 1 is the blank between the two parts: widths 20 and 10 need 31 cells, if the maximum
  // allows them.
  if (r.second_width > 0) w += 1 + r.second_width;
  return std::min(w, MAX_DESCRIPTION);
}

}  // namespace

// `out` needs room for MAX_DESCRIPTION characters and the closing zero. Copying stops at the end
// of the work record even when a width reaches beyond it, and control characters become blanks.
void describe(const ListRequest& r, const uint8_t* record, char* out) {
  int n = 0;
  auto take = [&](int offset, int width) {
    if (offset < 0 || width <= 0) return;
    for (int i = 0; i < width && n < MAX_DESCRIPTION && offset + i < store::WORK_RECORD_SIZE; ++i) {
      uint8_t c = record[offset + i];
      out[n++] = char(c < ' ' ? ' ' : c);
    }
  };
  take(r.first_offset, r.first_width);
  if (r.second_width > 0 && n < MAX_DESCRIPTION) {
    out[n++] = ' ';
    take(r.second_offset, r.second_width);
  }
  out[n] = 0;
}

int load_row(const ListRequest& r, long position, const uint8_t* key, int key_length, uint8_t* record, Row& row) {
  row = Row{};
  int rc = store::read_at(r.file, position, record);
  (void)store::set_lock_mode(1);
  if (rc != 0) return rc;
  // Only after a successful read are key, position and text filled in; on an error the row stays
  // cleared.
  std::memcpy(row.key, key, size_t(std::min(key_length, MAX_LIST_KEY)));
  row.position = position;
  describe(r, record, row.text);
  return 0;
}

int take_row(int file, const Row& row, uint8_t* scratch) {
  if (row.position <= 0) {
    // The caller's own record stood in for an empty list: it counts only
    // when it is on file.
    int rc = store::read_by_primary_key(file, store::record_of(file), scratch);
    // Copied only on success, so a failed lookup leaves the caller's record as it was.
    if (rc == 0) std::memcpy(store::record_of(file), scratch, store::WORK_RECORD_SIZE);
    return rc;
  }
  // The first read goes to scratch, so a record that cannot be read leaves the caller's record
  // alone.
  int rc = store::read_at(file, row.position, scratch);
  if (rc != 0) return rc;
  // Read again by its primary key, so that the file's current record is
  // the chosen one.
  rc = store::read_by_primary_key(file, scratch, store::record_of(file));
  return rc;
}

bool ListWindow::open_window(const ListRequest& r, int rows) {
  request = &r;
  rows_per_page = rows;
  description = description_width(r);
  width = std::min(r.key_width + description + 3, MAX_WIDTH);
  // When the maximum width cuts the window, the description gives up the space and the key keeps
  // its full width. A key of 10 and a description of 31 ask for 44 columns; with a limit of 40 the
  // description shrinks to 27.
  description = std::max(0, std::min(description, width - r.key_width - 3));
  if (ui::open_window(LIST_TOP, LIST_LEFT, LIST_BOTTOM, width + LIST_LEFT, ColourScheme::LIST_FG, ColourScheme::LIST_BG,
                      1, false, 0) != 0)
    return false;
  open = true;
  set_colours(ColourScheme::LIST_FG, ColourScheme::LIST_BG);
  set_cursor(0, 0);
  write_text("Suche ");
  set_foreground(8);
  // A search word takes precedence over the prefix in the heading.
  const uint8_t* title = r.title ? r.title : r.prefix;
  int n = r.title ? r.title_length : r.prefix_length;
  if (title && n > 0) put_bytes(title, std::min(n, width - 8));
  set_foreground(ColourScheme::LIST_FG);
  return true;
}

void ListWindow::close() {
  if (!open) return;
  close_window();
  open = false;
}

void ListWindow::blank_row(int i) {
  set_cursor(FIRST_ROW + i, 0);
  paint_attributes(ColourScheme::LIST_FG, ColourScheme::LIST_BG, width - 1);
  repeat_char(' ', width - 1);
}

void ListWindow::show_row(int i, const Row& row) {
  blank_row(i);
  const ListRequest& r = *request;
  set_cursor(FIRST_ROW + i, 0);
  // The visible part may start inside the key, so its length is limited to what is left of the key
  // buffer.
  int shown = std::min(r.key_width, MAX_LIST_KEY - r.key_offset);
  if (shown > 0) put_bytes(row.key + r.key_offset, shown);
  set_cursor(FIRST_ROW + i, r.key_width + 1);
  write_text_n(row.text, description);
}

// Changes colours only; the text in the row stays and need not be written again.
void ListWindow::highlight(int i, bool on) {
  set_cursor(FIRST_ROW + i, 0);
  if (on) paint_attributes(7, 0, width - 1);
  else paint_attributes(ColourScheme::LIST_FG, ColourScheme::LIST_BG, width - 1);
}

void ListWindow::move_highlight(int& current, int to) {
  highlight(current, false);
  current = to;
  highlight(current, true);
}

void ListWindow::scroll_in(Row* rows, int& count, int& current, int capacity, const Row& fresh, bool down) {
  // The bar must be removed before scrolling, or its colours would move along with the row.
  highlight(current, false);
  if (down) {
    // While there is room the row is simply appended. On a full page of 20, the lower 19 rows move
    // up, the first is dropped and the new one takes the last place.
    if (count < capacity) {
      rows[count++] = fresh;
    } else {
      std::memmove(&rows[0], &rows[1], sizeof(Row) * size_t(count - 1));
      rows[count - 1] = fresh;
      scroll_window_up(FIRST_ROW, FIRST_ROW + count - 1, 1);
    }
    current = count - 1;
  } else {
    // With 3 rows of 20, the count becomes 4 and all three move down. On a full page the count
    // stays, and the last row is overwritten by the one above it.
    if (count < capacity) ++count;
    std::memmove(&rows[1], &rows[0], sizeof(Row) * size_t(count - 1));
    rows[0] = fresh;
    scroll_window_down(FIRST_ROW, FIRST_ROW + count - 1, 1);
    current = 0;
  }
  show_row(current, rows[current]);
  highlight(current, true);
}

void ListWindow::message(const char* text) {
  set_cursor(MESSAGE_ROW, 0);
  repeat_char(' ', width - 1);
  set_background(ColourScheme::LIST_BG + 8);
  write_text(text);
  set_colours(ColourScheme::LIST_FG, ColourScheme::LIST_BG);
}

void ListWindow::clear_message() {
  set_cursor(MESSAGE_ROW, 0);
  set_colours(ColourScheme::LIST_FG, ColourScheme::LIST_BG);
  repeat_char(' ', width - 1);
}

void ListWindow::show_counter(long count, const uint8_t* key) {
  set_cursor(MESSAGE_ROW, 0);
  // Runs between the opening and closing of a message, so it shares the message row; clear_message
  // removes it.
  print_at_cursor("%6ld ", count);
  put_bytes(key, std::min(20, width - 8));
}

bool escape_pressed() {
  if (!key_available()) return false;
  int k = read_key();
  // A special key arrives in two parts. The scan code is taken too, or the next reader would
  // mistake it for a key. Keys other than ESC are used up as well.
  if (k == 0) read_key();
  return k == 27;
}

void ProgressPace::restart() { next_due = platform::millis() + PROGRESS_INTERVAL_MS; }

bool ProgressPace::due() {
  uint64_t now = platform::millis();
  if (now < next_due) return false;
  // Counted from now and not from the missed deadline, so a slow step is followed by one update
  // and not by a burst.
  next_due = now + PROGRESS_INTERVAL_MS;
  return true;
}

void no_further_entry(ListWindow& w) {
  sound_tone(50, 5);
  w.message("Kein weiterer Eintrag !");
}

bool movement_for(uint8_t scan, int page_rows, Movement& m) {
  // Larger than a list will need: the caller's run ends earlier, when a step finds no further
  // entry. Only these long runs can be interrupted.
  constexpr int ALL = 1 << 30;
  switch (scan) {
    case platform::SCAN_DOWN: m = {true, 1, false}; return true;
    case platform::SCAN_UP: m = {false, 1, false}; return true;
    case platform::SCAN_PGDN: m = {true, page_rows, false}; return true;
    case platform::SCAN_PGUP: m = {false, page_rows, false}; return true;
    case platform::SCAN_END: m = {true, ALL, true}; return true;
    case platform::SCAN_HOME: m = {false, ALL, true}; return true;
    default: return false;
  }
}

}  // namespace ui::list
