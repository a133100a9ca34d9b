// The search for open invoices of the payment entry: by invoice number or
// by customer name, settled invoices stepped over, each row with the
// invoice's customer address.
#include "documents/open_invoice_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "slots/akunden.h"
#include "slots/arebu.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/list_window.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "ui/selection_list.h"

namespace documents {

// The list is built from the toolkit's own list pieces.
using namespace ui;

namespace {

using list::Row;

// INNER is the list's width inside its frame: columns 3 to 77 are 75, less the two border columns
// gives 73, and the head lines are painted with INNER while the rows use INNER - 1.
constexpr int ROWS = 18, FIRST = 4, INNER = 74;

// Takes the smaller of `width` and the field's own length, so it cannot run into the next field.
// Control bytes, zero included, become blanks before the end is trimmed; a field filled with zeros
// therefore gives an empty string.
std::string trimmed_field(int file, int slot, const uint8_t* record, int width) {
  const store::FieldDescriptor* d = store::field_descriptor(file, slot);
  if (!d) return "";
  std::string s(reinterpret_cast<const char*>(record + d->offset), size_t(std::min<int>(width, d->length)));
  for (char& c : s)
    if (uint8_t(c) < ' ') c = ' ';
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// First name, name, street and city of the invoice's customer, blank
// parts left out; empty when the customer is not on file.
std::string customer_address(const uint8_t* invoice) {
  const store::FieldDescriptor* number = store::field_descriptor(store::F_AREBU, slots::arebu::KUNDENNR);
  if (!number) return "";
  // The customer is read into the working record of akunden, so building a row replaces the
  // customer that was there before.
  uint8_t* customer = store::record_of(store::F_AKUNDEN);
  if (store::read_by_fields(store::F_AKUNDEN, 1, {{slots::akunden::NUMMER, invoice + number->offset, 5}}, customer) != 0)
    return "";
  (void)store::set_lock_mode(1);
  std::string out;
  for (int slot : {slots::akunden::VORNAME, slots::akunden::NAME, slots::akunden::STRASSE, slots::akunden::ORT}) {
    std::string part = trimmed_field(store::F_AKUNDEN, slot, customer, slot == slots::akunden::VORNAME ? 20 : 40);
    if (part.empty()) continue;
    // The separator goes in only once something precedes it: without a first name the result is
    // "Muster, Ulm", not ", Muster, Ulm".
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

// The visible part of the list. rows[0] to rows[count - 1] are filled in key order and `current`
// is the highlighted one; `record` is a scratch image that settled() and make_row() both
// overwrite. `look` is only referenced, so it must outlive the list.
struct InvoiceList {
  const InvoiceListLook& look;
  list::KeyWalk walk;
  Row rows[ROWS];
  int count = 0, current = 0;
  uint8_t record[store::WORK_RECORD_SIZE] = {};

  explicit InvoiceList(const InvoiceListLook& l) : look(l) {}

  // True for a record to step over: one the look does not show, but also one that cannot be read,
  // so a single bad read does not end the walk.
  bool settled(long pos) {
    if (store::read_at(store::F_AREBU, pos, record) != 0) return true;
    (void)store::set_lock_mode(1);
    return !look.shown(record);
  }

  // The next (previous) open invoice after `key`; 0 at the end.
  long step_open(const uint8_t* key, bool down, uint8_t* out) {
    uint8_t at[MAX_LIST_KEY];
    // The key is copied first because `key` and `out` may be the same buffer, as in first_open().
    std::memcpy(at, key, sizeof at);
    for (;;) {
      long pos = down ? walk.next(at, out) : walk.previous(at, out);
      if (pos <= 0 || !settled(pos)) return pos;
      // A skipped record's key becomes the new starting point; without this the walk would find
      // the same record again.
      std::memcpy(at, out, sizeof at);
    }
  }

  long first_open(uint8_t* out) {
    // The prefix followed by zero bytes is the lowest key that can begin with it, so the seek
    // starts ahead of every match. An empty prefix starts from an all-zero key. The prefix must
    // fit into MAX_LIST_KEY bytes.
    uint8_t start[MAX_LIST_KEY] = {};
    if (walk.prefix_length > 0) std::memcpy(start, walk.prefix, size_t(walk.prefix_length));
    long pos = walk.seek(start, out);
    if (pos > 0 && settled(pos)) pos = step_open(out, true, out);
    return pos;
  }

  void make_row(long pos, const uint8_t* key, Row& row) {
    row = Row{};
    row.position = pos;
    // Position and key are kept even if the read below fails, so the list can still scroll on from
    // a blank row.
    std::memcpy(row.key, key, MAX_LIST_KEY);
    int rc = store::read_at(store::F_AREBU, pos, record);
    (void)store::set_lock_mode(1);
    if (rc != 0) return;  // gone meanwhile: a blank row
    std::snprintf(row.text, sizeof row.text, "%s", look.row(record).c_str());
  }

  // Rows from `count` on are only blanked, which lets the first drawing run over all ROWS lines of
  // a short list.
  void show(int i) {
    set_cursor(FIRST + i, 0);
    paint_attributes(ColourScheme::LIST_FG, ColourScheme::LIST_BG, INNER - 1);
    repeat_char(' ', INNER - 1);
    if (i < count) write_text(rows[i].text);
  }

  // Changes the colours only and leaves the text, so it must be called with `current` still on the
  // row concerned: off before the index moves, on after it.
  void highlight(bool on) {
    set_cursor(FIRST + current, 0);
    if (on) paint_attributes(7, 0, INNER - 1);
    else paint_attributes(ColourScheme::LIST_FG, ColourScheme::LIST_BG, INNER - 1);
  }

  // Moves the highlight inside the window while it can; only at the top or bottom row does it look
  // for another record and scroll. False means the end was reached, with rows and highlight
  // unchanged.
  bool step(bool down) {
    if (down && current < count - 1) {
      highlight(false);
      ++current;
      highlight(true);
      return true;
    }
    if (!down && current > 0) {
      highlight(false);
      --current;
      highlight(true);
      return true;
    }
    uint8_t key[MAX_LIST_KEY] = {};
    // The search continues from the key of the outermost row, so no separate position has to be
    // kept for either direction.
    long pos = step_open(rows[down ? count - 1 : 0].key, down, key);
    if (pos <= 0) {
      sound_tone(50, 5);
      return false;
    }
    Row fresh;
    make_row(pos, key, fresh);
    // The highlight goes off before scrolling, or its colours would travel with the old row.
    highlight(false);
    if (down) {
      // With 18 rows, rows 1 to 17 move to 0 to 16 and the new one becomes row 17. With a single
      // row nothing is moved and it is just replaced.
      std::memmove(&rows[0], &rows[1], sizeof(Row) * size_t(count - 1));
      rows[count - 1] = fresh;
      scroll_window_up(FIRST, FIRST + count - 1, 1);
    } else {
      std::memmove(&rows[1], &rows[0], sizeof(Row) * size_t(count - 1));
      rows[0] = fresh;
      scroll_window_down(FIRST, FIRST + count - 1, 1);
    }
    // `current` is already the outermost row here, the one the scroll has freed, so only the new
    // row needs drawing.
    show(current);
    highlight(true);
    return true;
  }

  // Paging is a series of single steps and ends at the first one that fails, so a page near the
  // end goes as far as it can and sounds the tone once.
  void run(bool down, int limit, bool interruptible) {
    for (int i = 0; i < limit; ++i) {
      if (interruptible && list::escape_pressed()) return;
      if (!step(down)) return;
    }
  }
};

// The open invoices' row: number, order and the customer's address.
std::string open_invoice_row(const uint8_t* record) {
  std::string invoice = trimmed_field(store::F_AREBU, slots::arebu::RECHNUNGSNR, record, 6);
  std::string order = trimmed_field(store::F_AREBU, slots::arebu::AUFTRAGSNR, record, 6);
  std::string address = customer_address(record);
  char text[96];
  // Takes 1 + 6 + 2 + 6 + 2 + 55 = 72 characters, which fits the 73 columns of a row. The numbers
  // are set to the right: "123" is printed with three blanks before it.
  std::snprintf(text, sizeof text, " %6.6s  %6.6s  %-55.55s", invoice.c_str(), order.c_str(), address.c_str());
  return text;
}

// Only 'J' counts as settled; any other content, or a missing field description, leaves the
// invoice in the list.
bool not_settled(const uint8_t* record) {
  const store::FieldDescriptor* d = store::field_descriptor(store::F_AREBU, slots::arebu::ERLEDIGT);
  return !(d && record[d->offset] == 'J');
}

int list_open_invoices(int key_slot, const uint8_t* text, int n) {
  InvoiceListLook look;
  look.shown = not_settled;
  look.row = open_invoice_row;
  char title[80];
  std::snprintf(title, sizeof title, "offene Rechnungen suchen über %-14.14s "_cp,
                key_slot == 1 ? "Rechnungs-Nummer" : "Kunden-Name     ");
  look.title = title;
  look.range_label = "Für Suchbereich : "_cp;
  look.column_head = "Rg.-Nr. Auftrag  Name Rechnungsadresse";
  look.help = HELP_INVOICE_SEARCH_LIST;
  return list_invoices(key_slot, text, n, look);
}

}  // namespace

// The walk keeps the pointer `text` rather than a copy, so the search text must stay unchanged
// until this returns. The result stays 1 unless a row is successfully taken.
int list_invoices(int key_slot, const uint8_t* text, int n, const InvoiceListLook& look) {
  InvoiceList l(look);
  l.walk.key_no = store::key_number(store::F_AREBU, key_slot);
  l.walk.key_length = store::key_length(l.walk.key_no);
  l.walk.prefix = text;
  l.walk.prefix_length = n;
  if (!l.walk.key_no) return 1;
  set_cursor_size(0);
  store::LockScope lock(2);
  uint8_t key[MAX_LIST_KEY] = {};
  // The first match is sought before the window opens, so an empty range leaves the screen as it
  // was.
  long pos = l.first_open(key);
  if (pos <= 0) {
    sound_tone(50, 5);  // nothing in the range: the entry stays for another try
    set_cursor_size(7);
    return 1;
  }
  int result = 1;
  if (open_window(1, 3, 24, 77, ColourScheme::LIST_FG, ColourScheme::LIST_BG, 1, false, 0) == 0) {
    set_colours(15, 4);
    set_cursor(0, 0);
    paint_attributes(15, 4, INNER);
    write_text(look.title.c_str());
    set_cursor(1, 0);
    paint_attributes(15, 4, INNER);
    write_text(look.range_label.c_str());
    write_text_n(reinterpret_cast<const char*>(text), n);
    set_colours(ColourScheme::LIST_FG, ColourScheme::LIST_BG);
    set_cursor(2, 0);
    repeat_char(0xC4, INNER);
    set_cursor(3, 0);
    paint_attributes(15, 1, INNER);
    set_colours(15, 1);
    write_text(look.column_head.c_str());
    set_colours(ColourScheme::LIST_FG, ColourScheme::LIST_BG);
    // `pos` and `key` run one record ahead of the rows filled. What they hold when the window is
    // full is dropped, as step() finds the next record again from the last row's key.
    while (pos > 0 && l.count < ROWS) {
      l.make_row(pos, key, l.rows[l.count]);
      ++l.count;
      uint8_t from[MAX_LIST_KEY];
      std::memcpy(from, key, sizeof from);
      pos = l.step_open(from, true, key);
    }
    for (int i = 0; i < ROWS; ++i) l.show(i);
    l.highlight(true);
    for (;;) {
      int k = read_key();
      // A 0 announces a special key whose scan code follows in a second read; ordinary keys get
      // -1, which matches no case below.
      int scan = k == 0 ? read_key() : -1;
      if (k == 13) {
        uint8_t scratch[store::WORK_RECORD_SIZE];
        // If the chosen record cannot be taken, the list closes all the same and the caller gets
        // 1, as after Esc.
        result = list::take_row(store::F_AREBU, l.rows[l.current], scratch) == 0 ? 0 : 1;
        break;
      }
      if (k == 27) break;
      switch (scan) {
        case platform::SCAN_F10: show_help(uint16_t(look.help)); break;
        case platform::SCAN_DOWN: l.run(true, 1, false); break;
        case platform::SCAN_UP: l.run(false, 1, false); break;
        case platform::SCAN_PGDN: l.run(true, ROWS, false); break;
        case platform::SCAN_PGUP: l.run(false, ROWS, false); break;
        // The limit is merely a number no list reaches: the run ends at the last record or when
        // Esc is pressed.
        case platform::SCAN_END: l.run(true, 1 << 30, true); break;
        case platform::SCAN_HOME: l.run(false, 1 << 30, true); break;
        default: break;
      }
    }
    close_window();
  }
  set_cursor_size(7);
  return result;
}

namespace {

// Length up to the last byte above a blank; trailing zeros and control bytes count as blank, and
// an empty field gives 0.
int trimmed_length(const uint8_t* p, int n) {
  while (n > 0 && p[n - 1] <= ' ') --n;
  return n;
}

}  // namespace

int open_invoice_search() {
  uint8_t* invoice = store::field_ptr(store::F_AREBU, slots::arebu::RECHNUNGSNR);
  uint8_t* name = store::field_ptr(store::F_AREBU, slots::arebu::KUNDENNAME);
  if (!invoice || !name) return 1;
  save_cursor_position();
  save_attribute();
  if (load_window_image(INVOICE_SEARCH_WINDOW) != 0) {
    restore_attribute();
    restore_cursor_position();
    return 1;
  }
  show_window_image(false, 0);
  // Both fields are edited in the working record of arebu itself, so it has to start empty. Its
  // earlier content is not brought back when the search is left.
  store::clear_record(store::F_AREBU);
  int field = 0;
  int result = 1;
  for (;;) {
    FieldSpec f;
    f.data = field == 0 ? invoice : name;
    // The number stands in row 2 and the name in row 3, which is where a name taken from the
    // customer search is written below.
    f.row = int16_t(2 + field);
    f.column = 12;
    f.type = field == 0 ? FIELD_UPPER : FIELD_TEXT;
    f.width = field == 0 ? 6 : 40;
    int r = edit_field(f);
    int typed = f.entered;
    if (r == EDIT_HELP) {
      show_help(uint16_t(HELP_INVOICE_SEARCH_FIELD + field));
      continue;
    }
    bool search = false;
    int n = typed;
    if (r == EDIT_F7 && field == 1) {
      // The customer search is reached through a pointer that may be null; F7 then leaves the
      // field as it is.
      int (*dialog)() = selection_list_state().customer_search_dialog;
      if (dialog && dialog() == 0) {
        const uint8_t* found = store::field_ptr(store::F_AKUNDEN, slots::akunden::NAME);
        if (found) {
          std::memcpy(name, found, 40);
          set_cursor(3, 12);
          write_text_n(reinterpret_cast<const char*>(name), 40);
          // The name is copied with its padding, but only the trimmed length is searched: "Meier"
          // and 35 blanks give 5.
          n = trimmed_length(name, 40);
          search = true;
        }
      }
      if (!search) continue;
    } else if (r == EDIT_F7 && field == 0) {
      // F7 needs no entry here: with nothing typed the prefix is empty and the list begins with
      // the first open invoice.
      search = true;
    } else if (typed > 0 && r != EDIT_LEFT_BY_GLOBAL) {
      // Tested before the branches for Enter and the arrows, so these move between the fields only
      // while nothing is entered.
      search = true;
    } else if (r == EDIT_ESC) {
      break;
    } else if (r == EDIT_ENTER || r == EDIT_DOWN) {
      field = 1;
      continue;
    } else if (r == EDIT_UP) {
      field = 0;
      continue;
    } else {
      continue;
    }
    if (!search) continue;
    uint8_t text[40];
    // The search text is an upper-case copy, so the field keeps what was typed. For the number
    // just 6 of the 40 bytes are set, and `n` is limited to the same width.
    std::memcpy(text, field == 0 ? invoice : name, size_t(f.width));
    n = std::min<int>(n, f.width);
    for (int i = 0; i < n; ++i) text[i] = platform::to_upper_437(text[i]);
    result = list_open_invoices(field == 0 ? 1 : 2, text, n);
    break;
  }
  close_window();
  restore_attribute();
  restore_cursor_position();
  set_cursor_size(7);
  return result;
}

}  // namespace documents
