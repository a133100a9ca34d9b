// The window of F6 in the payment entry: one row per booking, oldest
// first, scrolled with the cursor and page keys.
#include "payments/history_window.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "payments/payments.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace payments {

namespace {

// Reads an invoice's bookings once into a vector and keeps a view of twelve rows on it until ESC
// or Enter. show_payment_history owns the key loop and the index of the top row, and show_rows
// paints the rows from that index before each key is read. The list is not read again while the
// window is open.
constexpr int TOP = 4, LEFT = 5, BOTTOM = 21, RIGHT = 74, ROWS = 12, FIRST_ROW = 3;
constexpr uint16_t HELP_HISTORY = 31010;

void show_rows(const std::vector<PaymentLine>& lines, int first) {
  for (int i = 0; i < ROWS; ++i) {
    // Blanking the full row first removes what an earlier view left there, also on rows past the
    // end of a short list.
    ui::set_cursor(FIRST_ROW + i, 0);
    ui::repeat_char(' ', RIGHT - LEFT - 1);
    size_t n = size_t(first + i);
    if (n >= lines.size()) continue;
    const PaymentLine& l = lines[n];
    ui::set_cursor(FIRST_ROW + i, 0);
    ui::print_at_cursor(" %-4.4s %-8.8s %10.2f %10.2f  %-14.14s %-8.8s %-5.5s", l.number.c_str(),
                        l.payment_date.c_str(), l.amount, l.cash_discount, l.workstation.c_str(), l.booked_on.c_str(),
                        l.booked_at.c_str());
  }
}

}  // namespace

void show_payment_history(const std::string& invoice) {
  std::vector<PaymentLine> lines = payment_history(invoice);
  if (lines.empty()) {
    (void)ui::show_error_text("Keine Zahlungen zu dieser Rechnung gebucht !"_cp);
    return;
  }
  ui::BoxScope box;
  if (!box.open(TOP, LEFT, BOTTOM, RIGHT, 0, 7, 1, false, ui::SHADOW_ON)) return;
  ui::set_cursor_size(0);
  ui::set_cursor(0, 1);
  ui::print_at_cursor("Zahlungen zur Rechnung %-6.6s", invoice.c_str());
  ui::set_cursor(1, 0);
  ui::write_text(" Nr.  Datum        Betrag     Skonto  Arbeitsplatz   gebucht"_cp);
  ui::set_cursor(2, 0);
  ui::repeat_char(0xC4, RIGHT - LEFT - 1);
  ui::set_cursor(FIRST_ROW + ROWS + 1, 1);
  ui::write_text("↑↓ Bild↑↓ blättern   ESC=zurück"_cp);
  // The latest bookings first in view.
  int last_first = std::max(0, int(lines.size()) - ROWS);
  // With 20 bookings last_first is 8, so entries 8 to 19 come up first; with 12 or fewer it is 0
  // and scrolling has no effect.
  int first = last_first;
  for (;;) {
    show_rows(lines, first);
    int k = ui::read_key();
    if (k == 27 || k == 13) break;
    // Extended keys arrive as a 0 followed by their scan code, so the second read_key belongs to
    // the same keypress; other characters are ignored.
    if (k != 0) continue;
    int scan = ui::read_key();
    if (scan == platform::SCAN_UP) first = std::max(0, first - 1);
    else if (scan == platform::SCAN_DOWN) first = std::min(last_first, first + 1);
    else if (scan == platform::SCAN_PGUP) first = std::max(0, first - ROWS);
    else if (scan == platform::SCAN_PGDN) first = std::min(last_first, first + ROWS);
    else if (scan == platform::SCAN_F10) (void)ui::show_help(HELP_HISTORY);
  }
  ui::set_cursor_size(7);
}

}  // namespace payments
