#pragma once
// Stored head and foot texts on the page: an 8-byte key followed by lines
// of 70 characters, from the general text file (langtext, by text number)
// or from the document's own texts (auftext, by document number and a
// two-letter code).
#include <string>

#include "calc/order_document.h"
#include "platform/cp437.h"
#include "print/page_state.h"

namespace print {

enum class TextRole { HEAD, FOOT, OTHER };
constexpr int TEXT_KEY_LENGTH = 8;
constexpr int TEXT_LINE_WIDTH = 70;

// Lines of a stored text of that many bytes (0 for a record shorter than
// its key).
int text_line_count(int record_length);
// The key of the document's own head or foot text: the order number (for
// repair, maintenance and deposit invoices the invoice number with "R"
// first) and the code of the kind and role. Empty for kinds without one.
std::string own_text_key(const calc::OrderHeader& order, int16_t kind, TextRole role);
// The default text number of the kind and role from the text assignments
// (textparm's working record), empty when the kind has none or it is blank.
std::string default_text_number(int16_t kind, TextRole role);

constexpr const char* TEXT_TOO_LONG = "Text um %2d Zeilen zu lang für Seite ! Ändern (J/N) "_cp;

// Prints the text stored under `key` in `source_file` (F_LANGTEXT or
// F_AUFTEXT). A text too long for the rest of the page asks whether to
// change it; "J" copies a general text into the document's own texts
// (under own_text_key for its role) and opens the editor on it. Nothing is
// printed for a missing text. 0, or -1 when no memory for it can be had.
int print_text_block(const std::string& key, const calc::OrderHeader& order, PageState& ps, int source_file,
                     TextRole role = TextRole::OTHER);
// The document's own head (foot) text, or else the default one.
int print_head_text(const calc::OrderHeader& order, PageState& ps);
int print_foot_text(const calc::OrderHeader& order, PageState& ps);

}  // namespace print
