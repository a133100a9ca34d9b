#pragma once
// Filling a line of the lines editor from the article master or a Jumbo:
// the eight search modes of the first column, the lookup by mode, the
// copy of the article into the line (prices per unit, kind, long texts,
// customer price) and the choice of a Jumbo, whose expansion follows as
// the editor's command LINES_EXPAND_JUMBO (orders/jumbo_expansion.h).
#include <string_view>

#include "calc/order_document.h"
#include "orders/order_session.h"

namespace orders {

// The name of a mode for the line "Suche nach " (CP437); "" outside 0-7.
const char* search_mode_name(int mode);
// The eight items of "Suche umschalten" (CP437), index = mode.
const char* search_mode_item(int mode);
// A mode outside 0-7 is reset to 1 (the description search).
void normalize_search_mode();
// Alt+F1 ... Alt+F8 (commands 104 ... 111): true when `command` was one of
// them and the mode is set.
bool take_search_mode_command(int command);
// The menu "Suche umschalten" under the title "Artikel suchen nach:
// ( direkt )"; the chosen mode becomes current. True when one was chosen.
bool choose_search_mode();

// What fill_line_from_article did with the current line.
enum FillResult : int {
  FILL_DONE = 0,          // filled; the input moves to the quantity column (kinds that take one)
  FILL_FREE_POSITION = 1, // a free position ("*..."): completed, the description is typed next
  FILL_JUMBO = LINES_EXPAND_JUMBO,  // a Jumbo with its multiplier: return command 7
  FILL_NOT_FOUND = -1,    // nothing found or ESC in the list: beeped, the line stays empty
  FILL_REFUSED = -2,      // a message was shown (too many titles, a bad mode); the line stays empty
};

// The first column of the current line: `typed` is the search term as
// entered (empty: the last term again). Looks it up by the search mode,
// fills the line and renumbers the document. For a Jumbo (modes 4-6) the
// multiplier is asked on the line's row and kept in
// `s.jumbo_multiplier`. The caller redraws the rows from the current one.
int fill_line_from_article(OrderSession& s, std::string_view typed);
// F7 in the first column: in the Jumbo modes the Jumbo matchcode list,
// otherwise the article list of the mode's key, from `typed`; a chosen
// record fills the line as above.
int fill_line_from_list(OrderSession& s, std::string_view typed);

// Called by the Jumbo expansion: the article of `number` (15 characters,
// exact) under the current supplier into line `s.current`, with kinds 2
// and 12 counted as 1 and 11 and no customer price asked. `article_kind`
// gets the kind of the article's own code (a service stays 2 there).
// FILL_DONE, FILL_REFUSED or FILL_NOT_FOUND (no beep, no message).
int fill_component_line(OrderSession& s, const char* number15, int16_t& article_kind);

// The quantity of line `s.current` asked on its row (column 51); with
// `not_zero` asked again until it is not 0. False on ESC (q as typed).
bool ask_line_quantity(OrderSession& s, float& q, bool not_zero);

// A message box (CP437) that the next key closes; the key is taken.
void show_message(const char* text);

// The article `number` (15) of `supplier` (5) into `tmp` without touching
// the document: minutes, the five prices per unit, the kind (2 and 12
// counted as 1 and 11). `per_jumbo` tells whether the article's share is
// counted once per Jumbo ('J'). 0, or the store's error (101 none).
int read_component_article(calc::OrderLine& tmp, const char* number, const char* supplier, bool& per_jumbo);

// The customer price of line `line` for the header's customer: asks
// "Kundenpreis vom ... übernehmen (J/N) ? " when one is on file; 'J' takes
// it (price mode 'Z'). True when it was taken.
bool offer_customer_price(const calc::OrderHeader& h, calc::OrderLine& line);

}  // namespace orders
