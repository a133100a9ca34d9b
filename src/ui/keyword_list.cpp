// The keyword list: only the records whose key contains the search word.
// The index is walked key by key with a running counter of the keys
// examined; only the matches' records are read.
#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/input.h"
#include "ui/list_window.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "ui/selection_list.h"

namespace ui {

namespace {

using list::Row;

constexpr int KEYWORD_ROWS = 19;
enum WalkResult { FOUND, END, INTERRUPTED };

struct KeywordList {
  const ListRequest& r;
  list::KeyWalk walk;
  list::ListWindow win;
  Row rows[KEYWORD_ROWS];
  int count = 0, current = 0;
  long examined = 0;
  uint8_t record[store::WORK_RECORD_SIZE] = {};

  explicit KeywordList(const ListRequest& req) : r(req) {
    walk.key_no = store::key_number(r.file, r.key_slot);
    walk.key_length = store::key_length(walk.key_no);
  }

  bool contains_word(const uint8_t* key) const {
    int n = r.title_length;
    if (n <= 0 || !r.title) return true;
    for (int i = 0; i + n <= walk.key_length; ++i)
      if (std::memcmp(key + i, r.title, size_t(n)) == 0) return true;
    return false;
  }

  // From `key` to the next (or previous) key containing the word.
  WalkResult walk_to_match(const uint8_t* key, bool down, uint8_t* out, long& pos) {
    uint8_t at[MAX_LIST_KEY];
    std::memcpy(at, key, sizeof at);
    for (;;) {
      pos = down ? store::greater_key(walk.key_no, at, out) : store::less_key(walk.key_no, at, out);
      if (pos <= 0) return END;
      win.show_counter(++examined, out);
      if ((examined & 63) == 0) platform::present();
      if (contains_word(out)) return FOUND;
      if (list::escape_pressed()) return INTERRUPTED;
      std::memcpy(at, out, sizeof at);
    }
  }

  void fill() {
    uint8_t key[MAX_LIST_KEY] = {};
    long pos = 0;
    if (r.start) {
      uint8_t start[MAX_LIST_KEY] = {};
      std::memcpy(start, r.start, size_t(std::min(r.start_length, MAX_LIST_KEY)));
      pos = walk.seek(start, key);
      if (pos > 0 && !contains_word(key)) pos = 0;
    }
    if (pos <= 0) {
      uint8_t below[MAX_LIST_KEY] = {};
      if (walk_to_match(below, true, key, pos) != FOUND) pos = 0;
    }
    while (pos > 0 && count < KEYWORD_ROWS) {
      if (list::load_row(r, pos, key, walk.key_length, record, rows[count]) != 0) break;
      win.show_row(count, rows[count]);
      ++count;
      uint8_t from[MAX_LIST_KEY];
      std::memcpy(from, key, sizeof from);
      if (walk_to_match(from, true, key, pos) != FOUND) break;
    }
    if (count == 0) {
      rows[0] = Row{};
      (void)store::build_key(walk.key_no, store::record_of(r.file), rows[0].key);
      list::describe(r, store::record_of(r.file), rows[0].text);
      win.show_row(0, rows[0]);
      count = 1;
    }
    current = 0;
    win.highlight(0, true);
  }

  // One match further down or up; false at the end or when interrupted
  // (`interrupted` tells which).
  bool step(bool down, bool& interrupted) {
    interrupted = false;
    if (down && current < count - 1) return move(current + 1);
    if (!down && current > 0) return move(current - 1);
    const Row& edge = rows[down ? count - 1 : 0];
    if (edge.position <= 0) return false;
    uint8_t key[MAX_LIST_KEY] = {};
    long pos = 0;
    WalkResult w = walk_to_match(edge.key, down, key, pos);
    if (w != FOUND) {
      interrupted = w == INTERRUPTED;
      return false;
    }
    Row fresh;
    if (list::load_row(r, pos, key, walk.key_length, record, fresh) != 0) return false;
    win.highlight(current, false);
    if (down) {
      if (count < KEYWORD_ROWS) {
        rows[count++] = fresh;
      } else {
        std::memmove(&rows[0], &rows[1], sizeof(Row) * size_t(count - 1));
        rows[count - 1] = fresh;
        scroll_window_up(list::FIRST_ROW, list::FIRST_ROW + count - 1, 1);
      }
      current = count - 1;
    } else {
      if (count < KEYWORD_ROWS) ++count;
      std::memmove(&rows[1], &rows[0], sizeof(Row) * size_t(count - 1));
      rows[0] = fresh;
      scroll_window_down(list::FIRST_ROW, list::FIRST_ROW + count - 1, 1);
      current = 0;
    }
    win.show_row(current, rows[current]);
    win.highlight(current, true);
    return true;
  }

  bool move(int to) {
    win.highlight(current, false);
    current = to;
    win.highlight(current, true);
    return true;
  }

  void run(bool down, int limit, bool interruptible) {
    for (int i = 0; i < limit; ++i) {
      if (interruptible && list::escape_pressed()) return;
      bool interrupted = false;
      if (!step(down, interrupted)) {
        if (!interrupted) list::no_further_entry(win);
        return;
      }
    }
  }

  int loop() {
    for (;;) {
      int k = read_key();
      int scan = k == 0 ? read_key() : -1;
      win.clear_message();
      if (k == 13) {
        uint8_t scratch[store::WORK_RECORD_SIZE];
        return list::take_row(r.file, rows[current], scratch);
      }
      if (k == 27) {
        forget_remembered_search();
        return -1;
      }
      list::Movement m;
      if (scan == platform::SCAN_F10) show_help(HELP_KEYWORD_LIST);
      else if (list::movement_for(uint8_t(scan), KEYWORD_ROWS, m)) run(m.forward, m.steps, m.interruptible);
    }
  }
};

}  // namespace

int run_keyword_list(const ListRequest& request) {
  KeywordList l(request);
  if (l.walk.key_no == 0) return store::ERR_BAD_FILE;
  return list::run_modal(l, request, KEYWORD_ROWS);
}

}  // namespace ui
