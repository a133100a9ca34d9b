#pragma once
// The print screen of single documents ("Druck - Programme"): an order or
// invoice chosen by number, its header shown and confirmed, changed for
// this printout where needed, then printed and recorded; and the
// deletion of repair and deposit invoices (kind 98).
namespace invoicing {

constexpr int PRINT_SCREEN = 280;
constexpr unsigned HELP_PRINT_FIELDS = 30000;  // 30000 the number, 30001 ... the header fields

void print_single_document(int kind);

// The title row of the screen for a kind.
const char* print_screen_title(int kind);

}  // namespace invoicing
