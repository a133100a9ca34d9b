/*
 * Draws and edits the fields of the order header, looks up customers from it and turns keys into
 * cursor moves or results. The functions share the HeaderScreen, whose `field` is the current
 * field counted from 0. After an edit, customer_field_key deals with the keys that start a
 * customer lookup and returns true when it has handled one; common_header_key covers the general
 * keys. A customer that is found passes through the working record of akunden into the header.
 */
#include "orders/header_fields.h"

#include <string>

#include "master/master_editor.h"
#include "orders/field_snapshot.h"
#include "orders/header_customer.h"
#include "slots/akunden.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/customer_lookup.h"
#include "tools/tools.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

void header_field_colours() { ui::set_colours(0, 3); }
void header_text_colours() { ui::set_colours(0, 7); }

void draw_header_value(const HeaderField& f) {
  header_field_colours();
  ui::set_cursor(f.row, f.col);
  switch (f.type) {
    case ui::FIELD_DOUBLE: ui::print_at_cursor("%*.*f", f.width, f.decimals, *static_cast<double*>(f.data)); break;
    case ui::FIELD_INT: ui::print_at_cursor("%*d", f.width, int(*static_cast<int16_t*>(f.data))); break;
    default: {
      const char* text = static_cast<const char*>(f.data);
      for (int i = 0; i < f.width; ++i) ui::write_char(uint8_t(text[i] < ' ' ? ' ' : text[i]));
    }
  }
  header_text_colours();
}

ui::FieldSpec header_field_input(const HeaderField& f) {
  return ui::field_input_at(f.data, f.row, f.col, f.type, f.width, f.decimals);
}

void show_header_message(int row, const char* text) {
  ui::set_colours(15, 4);
  ui::set_cursor(row, 0);
  // The whole row is filled first, so a short message leaves nothing of a longer one before it.
  ui::repeat_char(' ', 80);
  ui::set_cursor(row, 1);
  ui::write_text(text);
  header_text_colours();
}

void clear_header_message(int row) {
  header_text_colours();
  ui::set_cursor(row, 0);
  ui::repeat_char(' ', 80);
}

// The entries point straight into the header and the two buffers, so these must outlive the list,
// and an edit changes them at once. The cursor moves through the fields in this order.
std::vector<HeaderField> customer_and_site_fields(calc::OrderHeader& h, char* number6, char* search_text) {
  using ui::FIELD_TEXT, ui::FIELD_UPPER;
  return {
      {2, 18, FIELD_UPPER, 6, 0, number6},
      {2, 42, FIELD_UPPER, 5, 0, h.customer_number},
      {2, 66, FIELD_UPPER, SEARCH_TEXT_WIDTH, 0, search_text},
      {4, 18, FIELD_TEXT, 15, 0, h.salutation},
      {4, 48, FIELD_TEXT, 20, 0, h.first_name},
      {5, 18, FIELD_TEXT, 40, 0, h.address_lines[0]},
      {6, 18, FIELD_TEXT, 40, 0, h.address_lines[1]},
      {7, 18, FIELD_TEXT, 40, 0, h.address_lines[2]},
      {8, 18, FIELD_TEXT, 40, 0, h.address_lines[3]},
      {10, 18, FIELD_TEXT, 40, 0, h.site_name},
      {11, 18, FIELD_TEXT, 40, 0, h.site_lines[0]},
      {12, 18, FIELD_TEXT, 40, 0, h.site_lines[1]},
      {13, 18, FIELD_TEXT, 40, 0, h.site_lines[2]},
      {14, 18, FIELD_TEXT, 40, 0, h.site_text},
  };
}

HeaderFieldEdit edit_header_field(HeaderScreen& sc, const HeaderField& f) {
  ui::FieldSpec input = header_field_input(f);
  if (sc.field == CUSTOMER_FIELD) input.mode = 7;  // numbers stand right, as in the customer file
  header_field_colours();
  // Must be taken before the edit, which writes into the same bytes that changed() compares
  // afterwards.
  const FieldSnapshot before(input);
  const int key = ui::edit_field(input);
  header_text_colours();
  draw_header_value(f);
  const bool changed = before.changed();
  // Typing in the fields up to the search term does not by itself mark the header as changed;
  // taking over a customer does that in take_customer_into_header.
  if (changed && sc.field > SEARCH_FIELD) sc.h().changed = true;
  return {key, changed, input.entered};
}

namespace {

// Counted from 0 in customer_and_site_fields, this is the first name.
constexpr int AFTER_MISSING_CUSTOMER = 4;
constexpr const char* CUSTOMER_MISSING = "Kunde nicht vorhanden, neu erfassen (J/N) ? : ";
constexpr const char* REALLY_LEAVE = " wirklich beenden (J/N) : ";

// The customer in the working record of akunden goes into the header.
void take_customer(HeaderScreen& sc) {
  // The site owner and the site's street and town are overwritten as well, hence the full redraw.
  take_customer_into_header(sc.h(), true);
  sc.redraw();
  sc.field = SALUTATION_FIELD;
}

// The customer number of the header looked up; a missing one may be
// entered at once.
void look_up_customer(HeaderScreen& sc) {
  calc::OrderHeader& h = sc.h();
  int rc = read_customer(h.customer_number);
  if (rc == 0) return take_customer(sc);
  // Only a missing customer leads to the offer below. Another error is shown and leaves the number
  // and the field as they are.
  if (rc != store::ERR_NOT_FOUND) {
    (void)ui::report_file_error(store::F_AKUNDEN);
    return;
  }
  if (ui::ask_yes_no(CUSTOMER_MISSING, 'J') != 'J') {
    sc.field = SEARCH_FIELD;  // the typed number stays
    return;
  }
  // The entry starts from the number alone, which read_customer left.
  master::edit_master_file(store::F_AKUNDEN, store::F_WARTEXT, master::MODE_RECORD);  // as the customer menu item
  sc.redraw();
  // The number still in the header is read again, so a customer counts as entered only if it is
  // now on file under that number.
  if (read_customer(h.customer_number) == 0) return take_customer(sc);
  ui::sound_tone(50, 10);
  sc.field = AFTER_MISSING_CUSTOMER;
}

// The search term (or, with F7 on a blank one, every customer) offered
// in the customer list.
void search_customer(HeaderScreen& sc, bool list_all) {
  store::clear_record(store::F_AKUNDEN);
  store::set_text(store::F_AKUNDEN, slots::akunden::SUCHBEGRIFF, std::string_view(sc.search_text, SEARCH_TEXT_WIDTH));
  // The length without trailing blanks: "BAU" gives 3, and a blank term gives 0 because npos + 1
  // wraps round to 0.
  int length = int(calc::field_text(sc.search_text, SEARCH_TEXT_WIDTH).find_last_not_of(' ') + 1);
  // F7 on a term that is not blank runs the same lookup as leaving the field does.
  int rc = list_all && length == 0 ? tools::customer_search_dialog()
                                   : tools::lookup_customer(3, slots::akunden::SUCHBEGRIFF, length);
  if (rc == 0) return take_customer(sc);
  if (rc == store::ERR_NOT_FOUND) ui::sound_tone(50, 10);
  sc.redraw();
}

}  // namespace

// True means the key is used up and sc.field already stands where the cursor belongs; false leaves
// the key to its usual effect.
bool customer_field_key(HeaderScreen& sc, const HeaderFieldEdit& e, bool leaves) {
  if (sc.field == CUSTOMER_FIELD && e.key == ui::EDIT_F7) {
    if (tools::customer_search_dialog() == 0) take_customer(sc);
    else sc.redraw();
    return true;
  }
  if (sc.field == CUSTOMER_FIELD && e.changed && leaves) {
    const int at = sc.field;
    if (calc::field_text(sc.h().customer_number, 5).find_first_not_of(' ') != std::string::npos) look_up_customer(sc);
    // look_up_customer reports only through sc.field. A move to another field means the key is
    // handled; after a blank number or a read error the field is the same, and the key takes its
    // usual course.
    return sc.field != at;
  }
  // Unlike the customer number, the search does not ask whether the text has changed, and F7
  // starts it without leaving the field.
  if (sc.field == SEARCH_FIELD && (e.key == ui::EDIT_F7 || (e.entered > 0 && leaves))) {
    search_customer(sc, e.key == ui::EDIT_F7);
    return true;
  }
  return false;
}

// An empty result means the header goes on with the field now in sc.field; a value ends the
// editing of the header.
std::optional<int> common_header_key(HeaderScreen& sc, int key, int field_count, unsigned help_first) {
  switch (key) {
    case ui::EDIT_ENTER:
    case ui::EDIT_DOWN:
      if (sc.field == field_count - 1) return HEADER_TO_LINES;
      ++sc.field;
      break;
    case ui::EDIT_UP:
      // Once the order number is chosen, its field is closed to the cursor and the customer number
      // is the topmost one.
      if (sc.field > (sc.s.number_chosen ? CUSTOMER_FIELD : NUMBER_FIELD)) --sc.field;
      break;
    // Help numbers follow the fields: with help_first 500, field 3 shows help 503.
    case ui::EDIT_HELP: (void)ui::show_help(uint16_t(help_first + unsigned(sc.field))); break;
    case ui::EDIT_F5: return HEADER_TO_LINES;
    case ui::EDIT_F1: return HEADER_SAVE;
    case ui::EDIT_ESC:
      if (!sc.h().changed) return HEADER_LEAVE;
      // Only "J" gives up the changes; any other answer goes on to the lines.
      return ui::ask_yes_no(REALLY_LEAVE, 'N') == 'J' ? HEADER_LEAVE : HEADER_TO_LINES;
    default: break;
  }
  return std::nullopt;
}

}  // namespace orders
