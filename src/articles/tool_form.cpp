/*
 * Runs small entry forms on the text screen and supplies the parts a batch run shows there.
 * run_tool_form draws the form and lets the field editor change each entry in place through the
 * field's data pointer, then acts on the key that ended the edit. Enter, the arrows and F1 go
 * through check_entry first, so a refused entry holds the cursor or the run. The pickers fill an
 * entry by way of the file's working record, whose former content is lost even when nothing is
 * chosen.
 */
#include "articles/tool_form.h"

#include <algorithm>
#include <cstring>

#include "master/matchcode_list.h"
#include "master/record_lookup.h"
#include "platform/cp437.h"
#include "slots/aartikel.h"
#include "slots/ajumbo.h"
#include "slots/aliefer.h"
#include "slots/rabatt.h"
#include "slots/wgruppe.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/tool_windows.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace articles {

namespace {

constexpr int FIELD_FG = 0, FIELD_BG = 3, TEXT_FG = 0, TEXT_BG = 7;
constexpr int KEY_ESC = 27;

// A window image takes precedence when both numbers are set. run_tool_form tests the same
// condition at its end to decide whether there is a window to close.
bool show_form(const ToolForm& form) {
  if (form.window >= 0) return tools::open_window_image(form.window);
  return ui::show_screen(form.screen, 1) == 0;
}

// A field without a test of its own accepts every entry.
bool acceptable(const FormField& f) { return !f.acceptable || f.acceptable(); }

// A refused entry is told on the message row until it is mended.
bool check_entry(const ToolForm& form, const FormField& f) {
  int width = ui::last_col() - ui::window_left() + 1;
  ui::save_attribute();
  bool ok = acceptable(f);
  if (!ok) {
    ui::sound_tone(50, 10);
    tools::show_row_message(form.message_row, width, f.refusal, 15, 4);
  } else if (f.acceptable) {
    // Only a field with a test blanks the row again; passing through a field without one leaves
    // the row as it is.
    tools::show_row_message(form.message_row, width, "", 0, 7);
  }
  ui::restore_attribute();
  return ok;
}

// The form's own drawing comes last, so it may rely on the fields being on the screen already.
void draw_all(const ToolForm& form) {
  for (const FormField& f : form.fields) draw_field(f);
  if (form.draw) form.draw();
}

// A list of `file` by key slot `key_slot` from the entry; on a choice the
// field `slot` of the chosen record (its first `n` bytes) fills it.
bool pick(int file, int key_slot, int slot, std::string& entry, size_t n) {
  // Emptied first so that the list starts from the supplier and the entry alone, not from what the
  // working record last held.
  store::clear_record(file);
  int supplier = store::supplier_slot(file);
  if (supplier >= 0) store::set_text(file, supplier, std::string(master::current_supplier(), 5));
  store::set_text(file, slot, entry);
  if (master::browse_records(file, key_slot, 0) != 0) return false;
  // An entry already `n` characters long keeps its length when the field delivers `n`, so a form
  // field's data pointer into the string stays good. Callers should pass entries of full width.
  entry.replace(0, std::min(n, entry.size()), store::get_text(file, slot).substr(0, n));
  return true;
}

// The matchcode list (kind 1 articles, 2 Jumbos) from the entry; on a
// choice the chosen record's matchcode fills it.
bool pick_matchcode(int kind, int file, int slot, std::string& entry) {
  store::clear_record(file);
  store::set_text(file, slot, entry);
  if (master::matchcode_list(kind, 3) != 0) return false;
  entry.replace(0, std::min(size_t(15), entry.size()), store::get_text(file, slot).substr(0, 15));
  return true;
}

// Asked between records, so it must not wait: without a key in the buffer the run goes straight
// on.
bool escape_asked() {
  if (!ui::key_available()) return false;
  int key = ui::read_key();
  // A function or arrow key arrives as 0 followed by a second code. Both are read here, or the
  // second would pass for a key of its own at the next call.
  if (key == 0) {
    (void)ui::read_key();  // another key: dropped
    return false;
  }
  return key == KEY_ESC && ui::ask_yes_no("wirklich beenden (J/N) ? : ", 0) == 'J';
}

}  // namespace

void show_text_at(int row, int col, const uint8_t* bytes, int n) { tools::write_bytes_at(row, col, bytes, n); }

void show_text_at(int row, int col, const std::string& text, int n) {
  // A negative `n` counts as 0. Shorter text is filled with blanks so that it covers what stood
  // there: "AB" with 5 writes "AB" and three blanks.
  std::string t = text.substr(0, size_t(std::max(0, n)));
  t.resize(size_t(std::max(0, n)), ' ');
  tools::write_bytes_at(row, col, reinterpret_cast<const uint8_t*>(t.data()), n);
}

void draw_field(const FormField& f) {
  ui::save_attribute();
  ui::set_colours(FIELD_FG, FIELD_BG);
  ui::set_cursor(f.row, f.col);
  // A number is copied out of the untyped data pointer; a text is written as exactly `width` bytes
  // with no terminator looked for, so its buffer must hold at least that many.
  if (f.type == ui::FIELD_DOUBLE) {
    double v;
    std::memcpy(&v, f.data, sizeof v);
    ui::print_at_cursor(f.format ? f.format : "%10.2f", v);
  } else {
    show_text_at(f.row, f.col, static_cast<const uint8_t*>(f.data), f.width);
  }
  ui::restore_attribute();
}

void run_tool_form(ToolForm& form) {
  // An empty form must return here, since the index of the last field would otherwise be -1.
  if (form.fields.empty() || !show_form(form)) return;
  draw_all(form);
  const int last = int(form.fields.size()) - 1;
  int current = 0;
  for (;;) {
    FormField& f = form.fields[size_t(current)];
    ui::FieldSpec input = ui::field_input_at(f.data, f.row, f.col, f.type, f.width, f.decimals);
    const size_t size = f.type == ui::FIELD_DOUBLE ? sizeof(double) : size_t(f.width);
    // A copy of the raw bytes, because the editor writes straight into the entry.
    const std::string before(static_cast<const char*>(f.data), size);
    int result = ui::edit_field(input);
    // ESC leaves ahead of the field's `left` callback and its test, so an unacceptable entry
    // cannot trap the user in the form.
    if (result == ui::EDIT_ESC) break;
    // The editor tells a change of numbers only; an entry is compared whole.
    const bool typed = std::memcmp(before.data(), f.data, size) != 0;
    // Called for every key but ESC, and before the test, so the callback may still adjust the
    // entry that check_entry then judges.
    if (f.left) f.left(typed, input.entered);
    switch (result) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        // The cursor stops at the last field, and going up at the first; it does not wrap round.
        if (check_entry(form, f)) current = std::min(current + 1, last);
        break;
      case ui::EDIT_UP:
        if (check_entry(form, f)) current = std::max(current - 1, 0);
        break;
      case ui::EDIT_HELP: (void)ui::show_help(f.help); break;
      case ui::EDIT_F9:
        if (ui::global_functions().special_functions) ui::global_functions().special_functions();
        break;
      case ui::EDIT_F7:
        // The next pass copies the entry after the pick, so `left` does not hear of a picked value
        // as typed. Whatever depends on it has to be done by the pick itself.
        if (f.pick && f.pick()) draw_field(f);
        break;
      case ui::EDIT_F1:
        // Tests all fields, not just the current one, and stops at the first refusal so that its
        // message stays on the row. The break leaves only the switch; the form goes on.
        if (!std::all_of(form.fields.begin(), form.fields.end(),
                         [&form](const FormField& g) { return check_entry(form, g); }))
          break;
        ui::set_cursor_size(0);
        if (form.run) form.run();
        ui::set_cursor_size(7);
        break;
      default: break;
    }
  }
  if (form.window >= 0) ui::close_window();
}

RunControl screen_run_control(std::function<void()> progress) {
  RunControl c;
  c.progress = std::move(progress);
  c.stop = escape_asked;
  c.failure = [](int error, int file, long lost) {
    ui::save_attribute();
    ui::set_colours(15, 4);
    ui::set_cursor(0, 0);
    // A file number of 0 or more reports an error in that file; a negative one reports the number
    // of records that were not saved.
    if (file >= 0) ui::print_at_cursor("RWTREC - Fehler %d in %d", error, file);
    else ui::print_at_cursor("Fehler %d beim Speichern: %ld Sätze nicht gespeichert !"_cp, error, lost);
    ui::restore_attribute();
    ui::sound_tone(100, 10);
  };
  return c;
}

void show_notice(int row, const char* text) {
  ui::save_attribute();
  int width = ui::last_col() - ui::window_left() + 1;
  tools::show_row_message(row, width, text, 15, 4);
  ui::sound_tone(10, 10);
  // The second code of a function key is taken too, so it does not reach the form as input.
  if (ui::read_key() == 0) (void)ui::read_key();
  tools::show_row_message(row, width, "", 0, 7);
  ui::restore_attribute();
}

void show_counts(const RunCounts& c, int row) {
  ui::save_attribute();
  ui::set_colours(TEXT_FG, TEXT_BG);
  ui::set_cursor(row, 2);
  ui::print_at_cursor("Geändert: %6ld   Übersprungen: %6ld   Fehler: %6ld"_cp, c.changed, c.skipped, c.failed);
  ui::restore_attribute();
}

// The number at the end is how many characters are taken over from the chosen record, here the
// full article number.
bool pick_article(std::string& number) { return pick(store::F_AARTIKEL, 1, slots::aartikel::ARTIKELNR, number, 15); }
bool pick_jumbo(std::string& number) { return pick(store::F_AJUMBO, 1, slots::ajumbo::NUMMER, number, 14); }
bool pick_article_matchcode(std::string& m) {
  return pick_matchcode(master::MATCHCODE_ARTICLES, store::F_AARTIKEL, slots::aartikel::MATCHCODE, m);
}
bool pick_jumbo_matchcode(std::string& m) {
  return pick_matchcode(master::MATCHCODE_JUMBOS, store::F_AJUMBO, slots::ajumbo::MATCHCODE, m);
}
bool pick_discount_group(std::string& g) { return pick(store::F_RABATT, 1, slots::rabatt::RABATTGRUPPE, g, 4); }
bool pick_product_group(std::string& g) { return pick(store::F_WGRUPPE, 1, slots::wgruppe::WARENGRUPPE, g, 3); }
bool pick_supplier(std::string& n) { return pick(store::F_ALIEFER, 1, slots::aliefer::NUMMER, n, 5); }

bool supplier_name(const std::string& number, std::string& name) {
  uint8_t rec[store::WORK_RECORD_SIZE];
  // The key is compared at its full width of 5, so a short number is filled with blanks: "12" is
  // looked up as "12" and three blanks.
  std::string padded = number.substr(0, 5);
  padded.resize(5, ' ');
  if (store::read_by_fields(store::F_ALIEFER, 1, {{slots::aliefer::NUMMER, padded.data()}}, rec) != 0) return false;
  const store::FieldDescriptor* d = store::field_descriptor(store::F_ALIEFER, slots::aliefer::NAME);
  if (!d) return false;
  // The name keeps its full field width, trailing blanks included. On a false return `name` is
  // left untouched.
  name.assign(reinterpret_cast<const char*>(rec + d->offset), size_t(d->length));
  return true;
}

}  // namespace articles
