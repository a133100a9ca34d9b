// The keyword list: only the records whose key contains the search word.
// The index is walked key by key with one open cursor and a running
// counter of the keys examined; only the matches' records are read. The
// counter is repainted and the keyboard looked at (for ESC) at most once
// per progress interval, and always where a walk stops.
#include <algorithm>
#include <cstring>
#include <string_view>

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
  store::IndexWalk index;
  int key_length = 0;
  list::ProgressPace pace;
  list::ListWindow win;
  Row rows[KEYWORD_ROWS];
  int count = 0, current = 0;
  long examined = 0;
  bool nothing_found = false;
  uint8_t record[store::WORK_RECORD_SIZE] = {};

  explicit KeywordList(const ListRequest& req) : r(req), index(store::key_number(req.file, req.key_slot)) {
    key_length = store::key_length(index.key_no());
  }

  bool contains_word(const uint8_t* key) const {
    int n = r.title_length;
    if (n <= 0 || !r.title) return true;
    std::string_view k(reinterpret_cast<const char*>(key), size_t(key_length));
    return k.find(std::string_view(reinterpret_cast<const char*>(r.title), size_t(n))) != std::string_view::npos;
  }

  // Goes on with the walk to the next key containing the word; `key`
  // gets it and `pos` its record position.
  WalkResult next_match(uint8_t* key, long& pos) {
    bool examined_one = false;
    for (;;) {
      pos = index.step(key);  // at the end `key` keeps the last one examined
      if (pos <= 0) {
        if (examined_one) win.show_counter(examined, key);
        return END;
      }
      ++examined;
      examined_one = true;
      if (contains_word(key)) {
        win.show_counter(examined, key);
        return FOUND;
      }
      if (pace.due()) {
        win.show_counter(examined, key);
        if (list::escape_pressed()) return INTERRUPTED;
      }
    }
  }

  void fill() {
    pace.restart();
    uint8_t key[MAX_LIST_KEY] = {};
    if (r.start) {
      uint8_t start[MAX_LIST_KEY] = {};
      std::memcpy(start, r.start, size_t(std::clamp(r.start_length, 0, MAX_LIST_KEY)));
      index.start(start, true, true);
    } else {
      index.start(nullptr, true);
    }
    long pos = 0;
    WalkResult w = next_match(key, pos);
    while (w == FOUND && count < KEYWORD_ROWS) {
      if (list::load_row(r, pos, key, key_length, record, rows[count]) != 0) break;
      win.show_row(count, rows[count]);
      ++count;
      if (count < KEYWORD_ROWS) w = next_match(key, pos);
    }
    if (count == 0) {
      if (r.nothing_found_ends) {
        nothing_found = true;
        return;
      }
      rows[0] = Row{};
      (void)store::build_key(index.key_no(), store::record_of(r.file), rows[0].key);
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
    index.start(edge.key, down);
    WalkResult w = next_match(key, pos);
    if (w != FOUND) {
      interrupted = w == INTERRUPTED;
      return false;
    }
    Row fresh;
    if (list::load_row(r, pos, key, key_length, record, fresh) != 0) return false;
    win.scroll_in(rows, count, current, KEYWORD_ROWS, fresh, down);
    return true;
  }

  bool move(int to) {
    win.move_highlight(current, to);
    return true;
  }

  void run(bool down, int limit, bool interruptible) {
    pace.restart();
    for (int i = 0; i < limit; ++i) {
      if (interruptible && pace.due() && list::escape_pressed()) return;
      bool interrupted = false;
      if (!step(down, interrupted)) {
        if (!interrupted) list::no_further_entry(win);
        return;
      }
    }
  }

  int loop() {
    if (nothing_found) return store::ERR_NOT_FOUND;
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
  if (l.index.key_no() == 0) return store::ERR_BAD_FILE;
  return list::run_modal(l, request, KEYWORD_ROWS);
}

}  // namespace ui
