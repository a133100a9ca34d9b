/*
 * Runs two small popups over an invoice, one for the price basis and minute rate, one for a line's
 * purchase price and markup, and shows the first pair on the invoice screen. Both popups edit
 * local copies in a two-field loop that redraws the values on each pass and lets the key returned
 * by the field decide what comes next. Only after the loop do the values reach the document, and
 * then prices are worked out again: for the whole document after the basis popup, for the one line
 * after the other.
 */
#include "invoice_entry/invoice_windows.h"

#include "calc/money.h"
#include "invoice_entry/invoice_pricing.h"
#include "orders/f9_functions.h"
#include "platform/cp437.h"
#include "tools/tool_windows.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace invoice_entry {

namespace {

constexpr int VALUE_COL = 20;

void value_colours() { ui::set_colours(0, 3); }
void text_colours() { ui::set_colours(0, 7); }

ui::FieldSpec field_at(int row, int type, int width, int decimals, void* data) {
  return ui::field_input_at(data, row, VALUE_COL, type, width, decimals);
}

void draw_double(int row, int width, int decimals, double v) {
  value_colours();
  ui::set_cursor(row, VALUE_COL);
  ui::print_at_cursor("%*.*f", width, decimals, v);
  text_colours();
}

}  // namespace

void show_basis(const calc::OrderHeader& h) {
  value_colours();
  ui::set_cursor(5, 66);
  ui::print_at_cursor("%1d", int(h.price_basis));
  ui::set_cursor(5, 68);
  ui::write_char(uint8_t(price_basis_letter(h.price_basis)));
  ui::set_cursor(6, 66);
  ui::print_at_cursor("%4.2f", h.titles[0].minute_rate);
  text_colours();
}

void edit_invoice_basis(calc::OrderDocument& doc) {
  calc::OrderHeader& h = doc.header;
  {
    ui::BoxScope box;
    if (!tools::open_window_image(BASIS_WINDOW)) return;
    box.adopt_window();
    // Edited as copies: the header keeps its old basis through the loop, so a refused entry can
    // fall back to it.
    int16_t basis = h.price_basis;
    double rate = h.titles[0].minute_rate;
    int field = 1;
    for (;;) {
      value_colours();
      ui::set_cursor(0, VALUE_COL);
      ui::print_at_cursor("%1d", int(basis));
      draw_double(1, 8, 2, rate);
      ui::FieldSpec f = field == 1 ? field_at(0, ui::FIELD_INT, 1, 0, &basis) : field_at(1, ui::FIELD_DOUBLE, 8, 2, &rate);
      value_colours();
      int r = ui::edit_field(f);
      text_colours();
      // Tested before the key is looked at, so not even ESC or F1 leaves field 1 with a basis that
      // is refused. The entry falls back to the header's value, not to one accepted earlier in
      // this popup.
      if (field == 1 && !invoice_basis_acceptable(basis)) {
        ui::sound_tone(50, 10);
        basis = h.price_basis;
        continue;  // asked again
      }
      if (r == ui::EDIT_HELP) {
        (void)ui::show_help(uint16_t(HELP_BASIS_FIELDS + unsigned(field)));
        continue;
      }
      if (r == ui::EDIT_F9) {
        (void)orders::special_functions_with("Zurück zur Preisbasis"_cp, 40000);  // the own item only returns
        continue;
      }
      // ESC discards nothing here: it leaves the loop like F1, and the values typed so far are
      // stored below.
      if (r == ui::EDIT_ESC || r == ui::EDIT_F1) break;
      if (r == ui::EDIT_UP) field = 1;
      else if (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN) {
        if (field == 2) break;
        field = 2;
      }
    }
    // Must compare before the two assignments below, which would make both sides equal. Repricing
    // runs even when nothing differs.
    if (basis != h.price_basis || rate != h.titles[0].minute_rate) h.changed = true;
    h.price_basis = basis;
    h.titles[0].minute_rate = rate;
  }
  reprice_document(doc);
}

bool edit_line_purchase_price(calc::OrderLine& line, calc::OrderHeader& h) {
  // Empty lines and kinds from KIND_TEXT upward are turned away with a beep before the popup
  // opens.
  if (line.kind == calc::KIND_EMPTY || line.kind >= calc::KIND_TEXT) {
    ui::sound_tone(50, 10);
    return false;
  }
  double purchase = line.prices[0];
  // The markup offered first is the material surcharge of the first title, whichever title the
  // line is in.
  double markup = h.titles[0].material_surcharge;
  {
    ui::BoxScope box;
    if (!tools::open_window_image(PURCHASE_WINDOW)) return false;
    box.adopt_window();
    int field = 1;
    for (;;) {
      draw_double(0, 7, 2, purchase);
      draw_double(1, 6, 2, markup);
      ui::FieldSpec f =
          field == 1 ? field_at(0, ui::FIELD_DOUBLE, 7, 2, &purchase) : field_at(1, ui::FIELD_DOUBLE, 6, 2, &markup);
      value_colours();
      int r = ui::edit_field(f);
      text_colours();
      // Returns before anything is applied, so line and header stay untouched.
      if (r == ui::EDIT_ESC) return false;
      if (r == ui::EDIT_HELP) {
        (void)ui::show_help(uint16_t(HELP_PURCHASE_FIELDS + unsigned(field)));
        continue;
      }
      // F1 takes the values from either field, Enter or Down only from field 2; in field 1 they
      // move on to the markup.
      if (r == ui::EDIT_F1 || (field == 2 && (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN))) break;
      if (r == ui::EDIT_UP) field = 1;
      else if (r == ui::EDIT_ENTER || r == ui::EDIT_DOWN) field = 2;
    }
  }
  apply_purchase_markup(h, line, purchase, markup);
  h.changed = true;
  return true;
}

}  // namespace invoice_entry
