#pragma once
// One document being edited in the order entry: the document itself and
// the state the header screen, the lines editor and the article lookup
// share while it is open. The three parts of the entry meet only here.
#include <cstddef>
#include <string>

#include "calc/order_document.h"

namespace orders {

// The article search modes of the lines editor's first column.
constexpr int SEARCH_ARTICLE_NUMBER = 0;
constexpr int SEARCH_ARTICLE_DESCRIPTION = 1;
constexpr int SEARCH_ARTICLE_MATCHCODE = 2;
constexpr int SEARCH_ARTICLE_GROUP = 3;
constexpr int SEARCH_JUMBO_NUMBER = 4;
constexpr int SEARCH_JUMBO_DESCRIPTION = 5;
constexpr int SEARCH_JUMBO_MATCHCODE = 6;
constexpr int SEARCH_ARTICLE_TERM = 7;

// Kept across documents for the whole run of the program.
struct SearchState {
  int mode = SEARCH_ARTICLE_DESCRIPTION;
  char supplier[5] = {' ', ' ', ' ', ' ', ' '};  // the current supplier
  std::string last_term;                         // Enter on an empty first column repeats it
};
SearchState& search_state();
void reset_search_state();

// Commands of the lines editor to the entry's flow.
enum LinesCommand : int {
  LINES_NEXT = 1,
  LINES_PREVIOUS = 2,
  LINES_DELETE = 3,
  LINES_INSERT = 4,
  LINES_LOAD_OTHER = 5,
  LINES_LEAVE = 6,
  LINES_EXPAND_JUMBO = 7,
  LINES_TO_HEADER = 8,
  LINES_LONG_TEXTS = 9,
  LINES_FIRST_PAGE = 10,
  LINES_LAST_LINE = 11,
  LINES_PAGE_DOWN = 12,
  LINES_PAGE_UP = 13,
  LINES_CALCULATE = 32,
  LINES_CHOOSE_SEARCH = 40,
  LINES_COPY_LINES = 97,
  LINES_SAVE_AS_NEW = 98,
  LINES_SAVE = 99,
  LINES_SEARCH_MODE_FIRST = 104,  // Alt+F1 ... Alt+F8: 104 ... 111
};

// Commands of the header screen.
constexpr int HEADER_LEAVE = -1;
constexpr int HEADER_TO_LINES = 0;
constexpr int HEADER_SAVE_AS_NEW = 98;
constexpr int HEADER_SAVE = 99;

// The lines shown at once and the rows they occupy.
constexpr int FIRST_LINE_ROW = 8;
constexpr int LINE_ROWS = 15;
constexpr int LINES_PER_PAGE = 14;

struct OrderSession {
  calc::OrderDocument doc;
  size_t current = 0;  // the line the editor stands on
  size_t top = 0;      // the line shown in the first row
  int column = 0;      // 0 first column, 1 quantity, 2 unit price, 3 position text
  bool stored = false; // the document exists in aufdat (was loaded or saved)
  // The document's number is settled (loaded, or accepted as new): the
  // header screen no longer offers the number field.
  bool number_chosen = false;
  // Jumbo composition records of aufjum this document had when it was
  // loaded or last saved; leaving deletes the ones added beyond them.
  int saved_jumbo_records = 0;
  // A Jumbo chosen in the first column waits for its expansion
  // (LINES_EXPAND_JUMBO) with this multiplier.
  double jumbo_multiplier = 0;
};

}  // namespace orders
