#pragma once
// Inside the toolkit: what the two selection lists share — stepping
// through a key index within a prefix, the rows kept for scrolling, and
// the list window with its highlight and message row.
#include <cstdint>

#include "store/keyed_store.h"
#include "ui/screen.h"
#include "ui/selection_list.h"

namespace ui::list {

constexpr int LIST_TOP = 1, LIST_LEFT = 3, LIST_BOTTOM = 24;
constexpr int FIRST_ROW = 2;      // window row of the first listed record
constexpr int MESSAGE_ROW = 1;
constexpr int MAX_ROWS = 20;
constexpr int MAX_DESCRIPTION = 70;
constexpr int MAX_WIDTH = 75;

struct Row {
  uint8_t key[MAX_LIST_KEY] = {};  // the key as the index holds it
  long position = 0;               // record position; 0: not a stored record
  char text[81] = {};              // description as shown
};

// Steps through the keys of one index that begin with a prefix. Only the
// index is read; a record is read by its position when it is shown.
struct KeyWalk {
  int key_no = 0;
  int key_length = 0;
  const uint8_t* prefix = nullptr;
  int prefix_length = 0;

  bool in_scope(const uint8_t* key) const;
  // First key at or after `key` (key_length bytes) within the prefix.
  long seek(const uint8_t* key, uint8_t* out) const;
  long next(const uint8_t* key, uint8_t* out) const;
  long previous(const uint8_t* key, uint8_t* out) const;
  // Positions on the entry of the record at `position` whose key value is
  // that of `record`; 0 when it is not there.
  long find_record(const uint8_t* record, long position, uint8_t* out) const;
};

struct ListWindow {
  const ListRequest* request = nullptr;
  int width = 0;          // t: key, description and 3
  int description = 0;    // width of the description column
  int rows_per_page = 0;
  bool open = false;

  // Computes the widths and opens the window with its title row.
  bool open_window(const ListRequest& r, int rows);
  void close();
  void show_row(int i, const Row& row);
  void blank_row(int i);
  void highlight(int i, bool on);
  void message(const char* text);  // row 1, background 15
  void clear_message();
  void show_counter(long count, const uint8_t* key);  // keyword walk

  // The highlight from row `current` to row `to`, which becomes current.
  void move_highlight(int& current, int to);
  // A row fresh from the index scrolled in below the `count` rows shown
  // (`down`) or above them, the window scrolling once `capacity` rows are
  // full; it becomes the current row, highlighted.
  void scroll_in(Row* rows, int& count, int& current, int capacity, const Row& fresh, bool down);
};

// The description of a record as the request's fields make it.
void describe(const ListRequest& r, const uint8_t* record, char* out);
// The record at `position` into `record` (at least 1024 bytes) and a row
// for it.
int load_row(const ListRequest& r, long position, const uint8_t* key, int key_length, uint8_t* record, Row& row);
// Reads the row's record by its primary key into the working record.
int take_row(int file, const Row& row, uint8_t* scratch);
// Rows per page by file: 17 customers and product groups, 16 articles, 20
// the others.
int rows_for_file(int file);

// A key press of ESC while a long run goes on.
bool escape_pressed();

// Long walks look at the keyboard and repaint their progress at most once
// per interval: a look at the keyboard goes through the terminal and
// sends the screen. The clock is platform::millis (tests drive it).
constexpr uint64_t PROGRESS_INTERVAL_MS = 40;
struct ProgressPace {
  uint64_t next_due = 0;
  void restart();  // the first look one interval from now
  bool due();      // true at most once per interval
};
void no_further_entry(ListWindow& w);

// What a movement key asks of a list: the direction, how many steps, and
// whether ESC may stop the run (End and Home). False for other keys.
struct Movement {
  bool forward = true;
  int steps = 1;
  bool interruptible = false;
};
bool movement_for(uint8_t scan, int page_rows, Movement& m);

// Shows a list modally: the cursor hidden, cursor and colours saved, the
// window opened with `rows`, lock mode 2 in a lock scope of its own while it
// is shown. `List` offers
// `win`, `fill()` and `loop()`; `decorate` draws what stands below the rows.
template <class List>
int run_modal(List& l, const ListRequest& r, int rows, void (*decorate)(const ListWindow&, int file) = nullptr) {
  save_cursor_position();
  save_attribute();
  set_cursor_size(0);
  int rc = -1;
  if (l.win.open_window(r, rows)) {
    if (decorate) decorate(l.win, r.file);
    {
      store::LockScope lock(2);  // its own: the caller's locks stay
      l.fill();
      rc = l.loop();
    }
    l.win.close();
  }
  restore_attribute();
  restore_cursor_position();
  set_cursor_size(7);
  return rc;
}

}  // namespace ui::list

namespace ui::list {
// The panel below the rows of customer, article and product group lists:
// its labels once, and the values of the highlighted record.
void draw_panel(const ListWindow& w, int file);
void show_panel(const ListWindow& w, int file, const uint8_t* record);
}  // namespace ui::list
