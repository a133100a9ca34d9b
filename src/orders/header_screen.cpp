// The header screen: 26 fields in a fixed order, the customer lookup with
// the offer to enter a missing customer, the site derived from the
// customer, the choice of the document on the number field, and the keys
// that lead to the lines, the texts, the planners and the parameters.
#include "orders/header_screen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "documents/order_search.h"
#include "orders/document_texts.h"
#include "orders/header_fields.h"
#include "orders/order_document_flow.h"
#include "orders/order_parameters.h"
#include "platform/cp437.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "tools/tools.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::OrderHeader;

// Positions in the list that fields_of builds: 14 shared fields come first, then the ones added
// there, so the lump sum flag as the tenth added is 14 + 9 = 23. Inserting or moving a field there
// shifts these numbers, and HEADER_FIELDS must match the new length.
constexpr int NUMBERING_FIELD = 24, TRAVEL_FIELD = 25, LUMP_FLAG_FIELD = 23;

constexpr const char* TRAVEL_REFUSED = "Fahrzeit nur von 0 bis 239 Minuten möglich !"_cp;

// The fields in the order they are visited; places as on screen 200.
std::vector<HeaderField> fields_of(OrderHeader& h, char* search_text) {
  using ui::FIELD_TEXT, ui::FIELD_UPPER, ui::FIELD_DOUBLE, ui::FIELD_INT, ui::FIELD_DATE;
  std::vector<HeaderField> fields = customer_and_site_fields(h, h.order_number, search_text);
  fields.insert(fields.end(), {
      {16, 18, FIELD_TEXT, 20, 0, h.reference1},
      {16, 58, FIELD_DATE, 8, 0, h.reference_date1},
      {17, 18, FIELD_TEXT, 20, 0, h.reference2},
      {17, 58, FIELD_DATE, 8, 0, h.reference_date2},
      {19, 18, FIELD_DOUBLE, 6, 2, &h.vat_percent},
      {19, 46, FIELD_DOUBLE, 6, 2, &h.cash_discount_percent},
      {19, 72, FIELD_INT, 3, 0, &h.cash_discount_days},
      {20, 18, FIELD_DOUBLE, 6, 2, &h.discount_percent},
      {20, 46, FIELD_DOUBLE, 6, 2, &h.labour_overhead_percent},
      {21, 18, FIELD_UPPER, 1, 0, &h.lump_sum_flag},
      {21, 46, FIELD_UPPER, 1, 0, &h.numbering_mode},
      {20, 72, FIELD_DOUBLE, 6, 2, &h.travel_minutes},
  });
  return fields;
}

struct Screen : HeaderScreen {
  explicit Screen(OrderSession& session) : HeaderScreen(session) {}
  void redraw() override {
    // When the screen could not be shown, the values are not drawn either.
    if (!draw_order_header()) return;
    for (const HeaderField& f : fields_of(h(), search_text)) draw_header_value(f);
  }
};

// HeaderField 0 left: the number settles the document.
bool settle_number(Screen& sc, const char* offered) {
  // The number counts as typed only if it differs from the six characters that stood there before
  // editing; typing the same ones again accepts the offer.
  const bool typed = std::memcmp(offered, sc.h().order_number, 6) != 0;
  int rc = choose_document(sc.s, typed);
  // Drawn again before the result is looked at, so a refusal also leaves a fresh screen, with the
  // cursor still on the number.
  sc.redraw();
  if (rc == DOCUMENT_REFUSED) return false;
  sc.field = CUSTOMER_FIELD;
  return true;
}

// The special functions of the header; the own items' results.
enum class Own { NONE, TO_LINES, REDRAW };
Own header_functions(Screen& sc) {
  const int choice = tools::special_functions_with_items(
      {
          "Kopf-und Fußtexte erfassen / ändern"_cp,
          "Zu den Auftragspositionen",
          "Ingenieurbüro erfassen"_cp,
          "Architekt     erfassen",
          "Auftragsparameter bearbeiten",
      },
      4, 20, HELP_HEADER_FUNCTIONS);
  // The items passed above are numbered from 6 in the order of their texts, so moving a text means
  // moving its case and its help number (the first is 25960 + 100 x 6 = 26560). Any other result
  // needs no action here.
  switch (choice) {
    case 6: edit_document_texts(sc.h()); return Own::REDRAW;
    case 7: return Own::TO_LINES;
    case 8: select_planner(sc.h(), PLANNER_ENGINEER); return Own::REDRAW;
    case 9: select_planner(sc.h(), PLANNER_ARCHITECT); return Own::REDRAW;
    case 10: edit_order_parameters(sc.h()); return Own::REDRAW;
    default: break;
  }
  return Own::NONE;
}

// The keys that accept a field's value. Esc, help, F6, F7 and F9 are not among them, so on the
// number field they do not settle a document.
bool leaves_field(int r) {
  return r == ui::EDIT_ENTER || r == ui::EDIT_DOWN || r == ui::EDIT_UP || r == ui::EDIT_F5 || r == ui::EDIT_F1 ||
         r == ui::EDIT_SHIFT_F10;
}

}  // namespace

// A NaN fails both comparisons and is refused as well.
bool travel_minutes_valid(double t) { return t >= 0 && t < 240; }

bool draw_order_header() {
  if (ui::show_screen(HEADER_SCREEN, 1) != 0) return false;
  header_text_colours();
  return true;
}

int edit_order_header(OrderSession& s, int mode) {
  Screen sc(s);
  sc.redraw();
  sc.field = mode == 0 && !s.number_chosen ? NUMBER_FIELD : CUSTOMER_FIELD;
  for (;;) {
    // A chosen number is not edited again, whichever way the cursor came back to it.
    if (sc.field == NUMBER_FIELD && s.number_chosen) sc.field = CUSTOMER_FIELD;
    // The entries point into the header and the search text, so the editor changes the document
    // directly and there is no separate step that stores the input.
    std::vector<HeaderField> fields = fields_of(sc.h(), sc.search_text);
    const HeaderField& f = fields[size_t(sc.field)];
    char offered[6];
    // Because editing overwrites the header, the old values are copied first: the number to
    // recognise a typed one, the travel time to put it back, the numbering mode to notice a
    // change.
    std::memcpy(offered, sc.h().order_number, sizeof offered);
    const double travel_before = sc.h().travel_minutes;
    const char numbering_before = sc.h().numbering_mode;
    const HeaderFieldEdit e = edit_header_field(sc, f);
    const int r = e.key;
    clear_header_message(HEADER_MESSAGE_ROW);

    // What leaving a field means before the key is handled.
    if (sc.field == NUMBER_FIELD) {
      if (r == ui::EDIT_ESC) return HEADER_LEAVE;  // nothing chosen, nothing to lose
      if (r == ui::EDIT_F7 || r == ui::EDIT_F9) {
        if (documents::search_order() == 0) {
          // F7 opens the document found, F9 starts a new one from it. The cursor moves on only if
          // a number was chosen by that; otherwise the number field is edited again.
          if (r == ui::EDIT_F7) (void)load_chosen_document(s);
          else (void)start_from_stored(s);  // a refusal was shown; the fresh document stays
          sc.redraw();
          if (s.number_chosen) sc.field = CUSTOMER_FIELD;
        } else {
          sc.redraw();
        }
        continue;
      }
      if (r == ui::EDIT_HELP) {
        (void)ui::show_help(uint16_t(HELP_HEADER_FIELDS + NUMBER_FIELD));
        continue;
      }
      if (!leaves_field(r) || !settle_number(sc, offered)) continue;
      // settle_number has already moved to the customer field, so these keys are used up. F1, F5
      // and Shift-F10 go on to the switch, now with a chosen number.
      if (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN || r == ui::EDIT_UP) continue;
    } else if (customer_field_key(sc, e, leaves_field(r))) {
      continue;
    } else if (sc.field == TRAVEL_FIELD && !travel_minutes_valid(sc.h().travel_minutes)) {
      // The check comes before the switch, so a refused time reaches neither the lines nor a save:
      // 240 typed over 30 becomes 30 again. The message is shown after the row was cleared above
      // and stays until the next field is left.
      sc.h().travel_minutes = travel_before;
      draw_header_value(f);
      show_header_message(HEADER_MESSAGE_ROW, TRAVEL_REFUSED);
      ui::sound_tone(50, 10);
      continue;
    } else if (sc.field == LUMP_FLAG_FIELD && sc.h().lump_sum_flag != 'J') {
      sc.h().lump_sum_flag = 'N';  // only "J" counts as yes
      draw_header_value(f);
    } else if (sc.field == NUMBERING_FIELD && sc.h().numbering_mode != numbering_before) {
      (void)calc::renumber_lines(s.doc);  // the refused titles are named again by the lines
    }

    switch (r) {
      case ui::EDIT_SHIFT_F10: return HEADER_SAVE_AS_NEW;
      case ui::EDIT_F6:
        edit_document_texts(sc.h());
        sc.redraw();
        break;
      case ui::EDIT_F9:
        switch (header_functions(sc)) {
          case Own::TO_LINES: return HEADER_TO_LINES;
          case Own::REDRAW: sc.redraw(); break;
          case Own::NONE: break;
        }
        break;
      default:
        // No command means the screen goes on, with the field that sc.field now names.
        if (std::optional<int> command = common_header_key(sc, r, HEADER_FIELDS, HELP_HEADER_FIELDS)) return *command;
    }
  }
}

}  // namespace orders
