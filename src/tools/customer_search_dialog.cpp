// The customer search of the customer functions (window image 144): by
// number, by name or by the third search term.
#include <algorithm>
#include <vector>

#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/customer_lookup.h"
#include "tools/tool_windows.h"
#include "tools/tools.h"
#include "tools/tools_state.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace tools {

namespace {

using store::F_AKUNDEN;

constexpr int WINDOW = 144;
constexpr int FIELD_COL = 10;
constexpr uint16_t HELP_BASE = 59081;

struct SearchField {
  int row, slot, width, type, mode;
};
// The order counts: entry 0 has to be the number, whose search length is worked out differently,
// and the index is added to HELP_BASE, so the name at index 1 shows help 59082.
const SearchField FIELDS[3] = {
    {2, slots::akunden::NUMMER, 5, ui::FIELD_UPPER, 7},
    {3, slots::akunden::NAME, 40, ui::FIELD_TEXT, 0},
    {4, slots::akunden::SUCHBEGRIFF, 10, ui::FIELD_UPPER, 0},
};

void show_fields() {
  ui::set_colours(0, 7);
  for (const SearchField& f : FIELDS) {
    ui::set_cursor(f.row, FIELD_COL);
    ui::write_text_n(reinterpret_cast<const char*>(store::field_ptr(F_AKUNDEN, f.slot)), f.width);
  }
}

}  // namespace

int customer_search_dialog() {
  ToolsState& t = tools_state();
  if (t.search_dialog_open) return store::ERR_NOT_FOUND;
  uint8_t* rec = store::record_of(F_AKUNDEN);
  // Copied before the record is cleared for typing, and put back at the end unless a customer was
  // taken.
  std::vector<uint8_t> saved(rec, rec + store::WORK_RECORD_SIZE);
  for (const SearchField& f : FIELDS)
    if (!store::field_ptr(F_AKUNDEN, f.slot)) return store::ERR_BAD_FILE;
  if (!open_window_image(WINDOW)) return store::ERR_NOT_FOUND;
  t.search_dialog_open = true;
  store::clear_record(F_AKUNDEN);
  show_fields();
  int result = store::ERR_NOT_FOUND;
  int field = 0;
  for (;;) {
    const SearchField& f = FIELDS[field];
    ui::FieldSpec field_input =
        ui::field_input_at(store::field_ptr(F_AKUNDEN, f.slot), f.row, FIELD_COL, f.type, f.width);
    field_input.mode = int16_t(f.mode);
    ui::set_colours(0, 7);
    int r = ui::edit_field(field_input);
    if (r == ui::EDIT_ESC) break;
    if (r == ui::EDIT_HELP) {
      ui::show_help(uint16_t(HELP_BASE + field));
      continue;
    }
    if (r == ui::EDIT_F7 || field_input.entered > 0) {
      int key_slot = key_slot_of_field(F_AKUNDEN, f.slot);
      // A typed number is looked up over its full width: two characters in the number field give
      // length 5, two in the name field length 2. F7 with nothing typed gives 0, which matches
      // every customer.
      int length = field == 0 && field_input.entered > 0 ? f.width : field_input.entered;
      int e = key_slot ? lookup_customer(key_slot, f.slot, length) : store::ERR_BAD_FILE;
      if (e == 0) {
        result = 0;
        break;
      }
      // Kept in case ESC follows: the dialog then returns the error of the last search made.
      result = e;
      // What was typed stays for another try; the rest of the record is
      // whatever the lookup left, so the fields are shown again.
      if (e == store::ERR_NOT_FOUND) ui::sound_tone(50, 5);
      show_fields();
    }
    // Adding 2 modulo 3 steps back without going negative: from 0 to 2, from 2 to 1. A search that
    // took no customer comes through here as well, so Enter still moves on.
    if (r == ui::EDIT_DOWN || r == ui::EDIT_ENTER) field = (field + 1) % 3;
    else if (r == ui::EDIT_UP) field = (field + 2) % 3;
  }
  ui::close_window();
  t.search_dialog_open = false;
  if (result != 0) std::copy(saved.begin(), saved.end(), rec);
  return result;
}

}  // namespace tools
