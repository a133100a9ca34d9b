#pragma once
// Pages of a printed document: the head (head form, address window with
// the return-address lines, title, reference block, head text, column
// header, brought-forward line), the page-break check with its carry-over
// line, and the foot (foot form, form feed).
#include <cstdint>

#include "calc/order_document.h"
#include "print/page_state.h"

namespace print {

// Column 58 of the address window is where the return-address lines stand.
constexpr int ADDRESS_WINDOW_LINES = 11;
constexpr int RULE_WIDTH = 90;
constexpr char RULE_CHAR = char(0xC4);

// The top of page ps.page_no; sets ps.line_no to the lines it printed.
void print_page_head(const calc::OrderHeader& order, PageState& ps);
// 0 when `lines_needed` more body lines fit on the page; else the page is
// closed with its carry-over line and foot, the next one opened, and 1.
int check_page_break(const calc::OrderHeader& order, PageState& ps, int lines_needed);
// Closes the page and opens the next, however long the page is (a page
// position of the order).
void force_page_break(const calc::OrderHeader& order, PageState& ps);
// Foot form (when present, for all but the pre-calculation and the blank
// form) and the form feed.
void print_page_foot(PageState& ps);

// The title of a kind with its number, as the head prints it.
std::string document_title(const calc::OrderHeader& order, const PageState& ps);
// A body line: margin, line-start control, text, line-end control, line end.
void print_body_line(PageState& ps, std::string_view text);
void print_rule_line(PageState& ps);

}  // namespace print
