// The selection list over a key index: rows from the first key with the
// typed prefix (or from the record chosen last time), scrolling, paging,
// the information panel, Enter takes the highlighted record.
#include "ui/selection_list.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/list_window.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace ui {

// One instance, created on first use, links successive lists: `remember` fills it when Enter takes
// a record, `first_position` consults it when the next list opens, and ESC clears its search part.
SelectionListState& selection_list_state() {
  static SelectionListState s;
  return s;
}

// Assigning a fresh object also nulls `customer_search_dialog`, so that hook has to be registered
// again afterwards.
void reset_selection_list_state() { selection_list_state() = SelectionListState{}; }

// The zero key length alone makes `remembered_matches` fail. The registered
// `customer_search_dialog` stays in place, unlike after a full reset.
void forget_remembered_search() {
  SelectionListState& s = selection_list_state();
  s.file = -1;
  s.text_length = MAX_LIST_TEXT;
  std::memset(s.text, 'z', sizeof s.text);
  s.chosen_key_length = 0;
}

namespace {

using list::Row;

// Both texts are cut to `MAX_LIST_TEXT`, so prefixes that differ only after byte 50 count as the
// same search. An empty prefix matches an empty one without touching its pointer, which may be
// null. The key slot is not compared.
bool remembered_matches(const ListRequest& r) {
  const SelectionListState& s = selection_list_state();
  int n = std::min(r.prefix_length, MAX_LIST_TEXT);
  return s.file == r.file && s.chosen_key_length > 0 && s.text_length == n &&
         (n == 0 || std::memcmp(s.text, r.prefix, size_t(n)) == 0);
}

// Takes the primary key from the file's working record, so it may run only once the chosen record
// is there, after `take_row` has returned 0.
void remember(const ListRequest& r) {
  SelectionListState& s = selection_list_state();
  s.file = r.file;
  s.text_length = std::min(r.prefix_length, MAX_LIST_TEXT);
  std::memset(s.text, 0, sizeof s.text);
  if (s.text_length > 0) std::memcpy(s.text, r.prefix, size_t(s.text_length));
  s.chosen_key_length = store::primary_key_of(r.file, store::record_of(r.file), s.chosen_key);
}

// Keeps a reference to the request, which must therefore outlive the list. Rows 0 to `count` - 1
// are filled, and `current` indexes into them.
struct SelectionList {
  const ListRequest& r;
  list::KeyWalk walk;
  list::ListWindow win;
  Row rows[list::MAX_ROWS];
  int count = 0;      // rows filled
  int current = 0;    // highlighted row
  uint8_t record[store::WORK_RECORD_SIZE] = {};

  explicit SelectionList(const ListRequest& req) : r(req) {
    walk.key_no = store::key_number(r.file, r.key_slot);
    walk.key_length = store::key_length(walk.key_no);
    walk.prefix = r.prefix;
    walk.prefix_length = std::min(r.prefix_length, walk.key_length);
    // Needs the full prefix length set just above, because the probe searches with it. With a
    // prefix of 6, a fallback of 2 and no hit, the walk continues with 2 bytes; the minimum keeps
    // the fallback from lengthening the prefix.
    if (r.fallback_prefix_length > 0 && walk.key_no && !any_key_with_prefix())
      walk.prefix_length = std::min(r.fallback_prefix_length, walk.prefix_length);
  }

  // Only the sign of the position counts here; the key found is discarded.
  bool any_key_with_prefix() const {
    uint8_t start[MAX_LIST_KEY] = {}, key[MAX_LIST_KEY] = {};
    if (walk.prefix && walk.prefix_length > 0) std::memcpy(start, walk.prefix, size_t(walk.prefix_length));
    return walk.seek(start, key) > 0;
  }

  // Where the list starts: the record chosen last time for the same
  // search, else the first key at the start key or with the prefix.
  long first_position(uint8_t* key) {
    uint8_t start[MAX_LIST_KEY] = {};
    if (remembered_matches(r)) {
      const SelectionListState& s = selection_list_state();
      // The record is fetched by primary key first, then located in the index being walked. If
      // either step fails, for instance because the record was deleted, the ordinary start below
      // applies.
      if (store::read_equal(store::key_number(r.file, 1), s.chosen_key, record) == 0) {
        long pos = walk.find_record(record, store::current_position(r.file), key);
        if (pos > 0) return pos;
      }
    }
    if (r.start && r.start_length > 0) {
      std::memcpy(start, r.start, size_t(std::min(r.start_length, walk.key_length)));
      long pos = walk.seek(start, key);
      if (pos > 0) return pos;
      // Beyond the last key with the prefix: from the first one.
      std::memset(start, 0, sizeof start);
    }
    // Copies `walk.prefix_length` bytes, not the request's length, so a prefix shortened by the
    // constructor is also used here.
    if (r.prefix && r.prefix_length > 0) std::memcpy(start, r.prefix, size_t(walk.prefix_length));
    return walk.seek(start, key);
  }

  void show_current_panel() {
    if (count == 0) return;
    int rc = 0;
    // A row without a positive position stands for the caller's record, which is copied from the
    // working record instead of being read from the file.
    if (rows[current].position > 0) rc = store::read_at(r.file, rows[current].position, record);
    else std::memcpy(record, store::record_of(r.file), sizeof record);
    (void)store::set_lock_mode(1);
    if (rc == 0) list::show_panel(win, r.file, record);  // one gone meanwhile keeps the panel as it was
  }

  void fill() {
    uint8_t key[MAX_LIST_KEY] = {};
    long pos = first_position(key);
    count = 0;
    if (pos <= 0) {
      // Nothing with the prefix: the caller's record stands in row 2.
      Row& row = rows[0];
      row = Row{};
      (void)store::build_key(walk.key_no, store::record_of(r.file), row.key);
      list::describe(r, store::record_of(r.file), row.text);
      count = 1;
    }
    // A row that fails to load ends the filling, and the rows loaded before it stay.
    while (pos > 0 && count < win.rows_per_page) {
      if (list::load_row(r, pos, key, walk.key_length, record, rows[count]) != 0) break;
      ++count;
      uint8_t previous[MAX_LIST_KEY];
      // `next` writes its result into `key`, so the key it starts from needs its own copy.
      std::memcpy(previous, key, sizeof previous);
      pos = walk.next(previous, key);
    }
    for (int i = 0; i < win.rows_per_page; ++i) {
      if (i < count) win.show_row(i, rows[i]);
      else win.blank_row(i);
    }
    current = 0;
    win.highlight(0, true);
  }

  // One step down or up; false at the end of the list.
  bool step(bool down) {
    if (count == 0) return false;
    if (down && current < count - 1) {
      move_highlight(current + 1);
      return true;
    }
    if (!down && current > 0) {
      move_highlight(current - 1);
      return true;
    }
    // At the edge of the page the walk continues from the outermost row's key. The new row is
    // loaded completely before `scroll_in`, so a failure leaves the displayed rows unchanged.
    const Row& edge = rows[down ? count - 1 : 0];
    if (edge.position <= 0) return false;
    uint8_t key[MAX_LIST_KEY] = {};
    long pos = down ? walk.next(edge.key, key) : walk.previous(edge.key, key);
    Row fresh;
    if (pos <= 0 || list::load_row(r, pos, key, walk.key_length, record, fresh) != 0) return false;
    win.scroll_in(rows, count, current, win.rows_per_page, fresh, down);
    return true;
  }

  void move_highlight(int to) { win.move_highlight(current, to); }

  // Steps until `limit` is reached or the list ends; the end shows the
  // message. `interruptible`: a key press of ESC stops the run.
  void run(bool down, int limit, bool interruptible) {
    // With a limit of 5 and two entries left, two steps succeed, the third fails and shows the
    // message, and the rest are dropped.
    for (int i = 0; i < limit; ++i) {
      if (interruptible && list::escape_pressed()) return;
      if (!step(down)) {
        list::no_further_entry(win);
        return;
      }
    }
  }

  int loop() {
    for (;;) {
      show_current_panel();
      int k = read_key();
      // A special key arrives as 0 followed by its scan code. Without this second read the scan
      // code would be taken for the next ordinary key.
      int scan = k == 0 ? read_key() : -1;
      win.clear_message();
      if (k == 13) {
        uint8_t scratch[store::WORK_RECORD_SIZE];
        int rc = list::take_row(r.file, rows[current], scratch);
        // Only a successful choice replaces the remembered search; a read error ends the list and
        // leaves the earlier one intact.
        if (rc == 0) remember(r);
        return rc;
      }
      if (k == 27) {
        forget_remembered_search();
        return -1;
      }
      list::Movement m;
      if (scan == platform::SCAN_F10) show_help(HELP_SELECTION_LIST);
      else if (list::movement_for(uint8_t(scan), win.rows_per_page, m)) run(m.forward, m.steps, m.interruptible);
    }
  }
};

}  // namespace

int run_selection_list(const ListRequest& request) {
  SelectionList l(request);
  // Checked before `run_modal`, so an unknown file or key slot returns before the list is run.
  if (l.walk.key_no == 0) return store::ERR_BAD_FILE;
  return list::run_modal(l, request, list::rows_for_file(request.file), list::draw_panel);
}

namespace {

// Turns field addresses into offsets from the working record, so `first` and `second` must point
// into that record: an address 30 bytes in gives 30, null gives -1 with width 0. The text is not
// copied and must stay valid while the list runs.
ListRequest request_from(int file, int key_slot, const uint8_t* text, int text_length, int key_offset, int key_width,
                         const uint8_t* first, int first_width, const uint8_t* second, int second_width) {
  const uint8_t* base = store::record_of(file);
  ListRequest r;
  r.file = file;
  r.key_slot = key_slot;
  r.prefix = text;
  r.prefix_length = text_length;
  r.key_offset = key_offset;
  r.key_width = key_width;
  r.first_offset = first ? int(first - base) : -1;
  r.first_width = first ? first_width : 0;
  r.second_offset = second ? int(second - base) : -1;
  r.second_width = second ? second_width : 0;
  return r;
}

}  // namespace

int selection_list(int file, int key_slot, const uint8_t* text, int text_length, int key_offset, int key_width,
                   const uint8_t* first, int first_width, const uint8_t* second, int second_width) {
  return run_selection_list(request_from(file, key_slot, text, text_length, key_offset, key_width, first, first_width,
                                         second, second_width));
}

int keyword_list(int file, int key_slot, const uint8_t* text, int text_length, int key_offset, int key_width,
                 const uint8_t* first, int first_width, const uint8_t* second, int second_width) {
  // Passes no prefix, so the request does not restrict the keys by their beginning; the text
  // travels as the title, which is the word the keys must contain.
  ListRequest r = request_from(file, key_slot, nullptr, 0, key_offset, key_width, first, first_width, second,
                               second_width);
  r.title = text;
  r.title_length = text_length;
  return run_keyword_list(r);
}

}  // namespace ui
