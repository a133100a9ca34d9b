#pragma once
// The fields of a document header screen (the order header and the
// stand-alone invoice's): where each value stands, how it is drawn and
// edited, the message row under them, and what both screens do alike on
// the customer number, the search term and the keys that move or leave.
#include <cstring>
#include <optional>
#include <vector>

#include "calc/order_document.h"
#include "orders/order_session.h"
#include "ui/input.h"

namespace orders {

struct HeaderField {
  int row, col;
  ui::FieldKind type;
  int width, decimals;
  void* data;
};

// The first fields of both header screens, in the order they are visited.
constexpr int NUMBER_FIELD = 0, CUSTOMER_FIELD = 1, SEARCH_FIELD = 2, SALUTATION_FIELD = 3;
constexpr int SEARCH_TEXT_WIDTH = 10;

// Input fields stand in black on cyan, the rest of the screen black on grey.
void header_field_colours();
void header_text_colours();

// The value as the field shows it when it is not being edited.
void draw_header_value(const HeaderField& f);
// The field editor's description of the field.
ui::FieldSpec header_field_input(const HeaderField& f);

// A message across `row` (white on red), and the row cleared again.
void show_header_message(int row, const char* text);
void clear_header_message(int row);

// The fields 0 to 13, at the same places on both screens: the document's
// number (6 characters), the customer number, the search term, the
// address and the site.
std::vector<HeaderField> customer_and_site_fields(calc::OrderHeader& h, char* number6, char* search_text);

// What a header screen keeps while it runs: the session, the search term
// typed on the screen (it belongs to no document) and the field the cursor
// is in. `redraw` shows the screen with all values.
struct HeaderScreen {
  OrderSession& s;
  char search_text[SEARCH_TEXT_WIDTH];
  int field = NUMBER_FIELD;
  explicit HeaderScreen(OrderSession& session) : s(session) { std::memset(search_text, ' ', sizeof search_text); }
  virtual ~HeaderScreen() = default;
  calc::OrderHeader& h() { return s.doc.header; }
  virtual void redraw() = 0;
};

// One field edited: the key it was left with, whether its value changed
// (a change after the search term marks the header changed) and how many
// characters were typed.
struct HeaderFieldEdit {
  int key;
  bool changed;
  int entered;
};
HeaderFieldEdit edit_header_field(HeaderScreen& sc, const HeaderField& f);

// The customer number and the search term left with `e`: F7 lists the
// customers, a changed number is looked up (a missing customer may be
// entered at once), a typed search term is searched; `leaves` says the
// key leaves the field. True when the screen goes on at sc.field without
// handling the key further.
bool customer_field_key(HeaderScreen& sc, const HeaderFieldEdit& e, bool leaves);

// The keys both screens treat alike: Enter and down to the next field
// (from the last one of `field_count` to the lines), up (not back to a
// chosen number), help (`help_first` + field), F5 to the lines, F1 to save,
// Esc to leave (asked when the header is changed). A header command, or
// none when the screen goes on.
std::optional<int> common_header_key(HeaderScreen& sc, int key, int field_count, unsigned help_first);

}  // namespace orders
