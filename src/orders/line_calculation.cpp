// "Zeile kalkulieren": the figures of one priced line, its purchase,
// material and labour prices typed directly. A line left changed is kept
// (price mode 'Z') only when the user says so; otherwise, and with F3, it
// gets back what it had when the screen came to it.
#include <cmath>
#include <cstring>
#include <string>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "orders/calculation_menu.h"
#include "orders/price_updates.h"
#include "orders/f9_functions.h"
#include "tools/tool_windows.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::OrderHeader;
using calc::OrderLine;

constexpr int FIELD_FG = 0, FIELD_BG = 3;
constexpr int UNIT_COL = 18, QUANTITY_COL = 31, TOTAL_COL = 43, PROFIT_COL = 55, MARGIN_COL = 69;
// Purchase to labour must stay on consecutive rows in this order, since draw_line reaches them as
// PURCHASE_ROW + r.
constexpr int PURCHASE_ROW = 6, MATERIAL_COST_ROW = 7, MATERIAL_ROW = 8, LABOUR_COST_ROW = 9, LABOUR_ROW = 10,
              SUM_ROW = 11;

// Both bounds are excluded: the empty kind and everything from KIND_TEXT on have no prices to
// calculate.
bool priced(const OrderLine& l) { return l.kind > calc::KIND_EMPTY && l.kind < calc::KIND_TEXT; }

// What the screen shows of a line.
struct LineFigures {
  double purchase = 0;       // P0, or the LOHN base
  double material_cost = 0;  // per unit
  double labour_cost = 0;    // per unit
};

LineFigures figures_of(const OrderHeader& h, const OrderLine& l) {
  LineFigures f;
  const bool labour_only = calc::labour_only_kind(l.kind);
  f.purchase = labour_only ? calc::labour_list_base(h, l) : double(l.prices[0]);
  const double matk = h.titles[calc::title_slot(l.title_number)].material_cost;
  // The title's material cost is a percentage on top of the purchase price: 100.00 with 10 gives
  // 110.00 per unit. A labour-only line has no material cost, and its purchase row shows the
  // labour list base instead.
  f.material_cost = labour_only ? 0 : calc::round_cents(l.prices[0] * matk * 0.01 + l.prices[0]);
  f.labour_cost = calc::labour_base(h, l);
  return f;
}

void at(int row, int col, const char* format, double v) {
  ui::set_cursor(row, col);
  ui::print_at_cursor(format, v);
}

double margin_of(double sales, double cost) {
  // The margin is a share of the sales, not of the cost: sales 200 and cost 150 give 25. Without
  // sales it is 0, which also avoids the division by zero.
  return calc::amount_present(sales) ? calc::round_cents((sales - cost) * 100 / sales) : 0;
}

void draw_line(const OrderHeader& h, const OrderLine& l, size_t index) {
  ui::save_attribute();
  ui::set_colours(FIELD_FG, FIELD_BG);
  ui::set_cursor(0, 9);
  ui::print_at_cursor("%4d", int(l.title_number));
  ui::set_cursor(0, 23);
  ui::print_at_cursor("%4d", int(index + 1));
  ui::set_cursor(0, 36);
  ui::write_text_n(l.position_text, 7);
  ui::set_cursor(0, 55);
  ui::write_text_n(l.unit, 4);
  ui::set_cursor(0, 70);
  ui::print_at_cursor("%2d", int(l.kind));
  ui::set_cursor(1, 11);
  ui::write_text_n(l.article_number, 15);
  ui::set_cursor(1, 27);
  ui::write_text_n(l.texts.empty() ? "" : l.texts[0].text, calc::TEXT_BLOCK_WIDTH);
  ui::set_cursor(3, 18);
  ui::print_at_cursor("%10.2f %10.2f %10.2f %10.2f", double(l.prices[1]), double(l.prices[2]), double(l.prices[3]),
                      double(l.prices[4]));
  ui::set_cursor(3, 72);
  ui::print_at_cursor("%d", int(l.price_index));

  const LineFigures f = figures_of(h, l);
  // A quantity of at most 0.0009 either way counts as none, so all totals become 0.
  const double q = std::fabs(l.quantity) > 0.0009 ? double(l.quantity) : 0;
  auto total = [q](double unit) { return calc::round_cents(unit * q); };
  const double rows[5] = {f.purchase, f.material_cost, l.material_price, f.labour_cost, l.labour_price};
  for (int r = 0; r < 5; ++r) {
    at(PURCHASE_ROW + r, UNIT_COL, "%10.2f", rows[r]);
    at(PURCHASE_ROW + r, QUANTITY_COL, "%9.2f", q);
    at(PURCHASE_ROW + r, TOTAL_COL, "%10.2f", total(rows[r]));
  }
  // The sum row and the margins are built from these rounded totals, so they agree with the
  // amounts shown in the rows above.
  const double material_sales = total(l.material_price), labour_sales = total(l.labour_price);
  const double material_cost = total(f.material_cost), labour_cost = total(f.labour_cost);
  at(SUM_ROW, UNIT_COL, "%10.2f", calc::round_cents(double(l.material_price) + double(l.labour_price)));
  at(SUM_ROW, QUANTITY_COL, "%9.2f", q);
  at(SUM_ROW, TOTAL_COL, "%10.2f", calc::round_cents(material_sales + labour_sales));
  struct Margin {
    int row;
    double sales, cost;
  };
  // Each sales row is compared with the cost row above it, and the sum row with both costs
  // together. The purchase row has no margin of its own.
  const Margin margins[3] = {{MATERIAL_ROW, material_sales, material_cost},
                             {LABOUR_ROW, labour_sales, labour_cost},
                             {SUM_ROW, material_sales + labour_sales, material_cost + labour_cost}};
  for (const Margin& m : margins) {
    at(m.row, PROFIT_COL, "%9.2f", calc::round_cents(m.sales - m.cost));
    at(m.row, MARGIN_COL, "%8.2f", margin_of(m.sales, m.cost));
  }
  ui::restore_attribute();
}

bool same_prices(const OrderLine& a, const OrderLine& b) {
  // Exact comparison of just the three prices that can be changed on this screen.
  return a.prices[0] == b.prices[0] && a.material_price == b.material_price && a.labour_price == b.labour_price;
}

// The line as it was unless the user keeps the change.
void settle(OrderLine& line, const OrderLine& copy) {
  if (same_prices(line, copy)) return;
  // Keeping the change marks the line with 'Z'. Any other answer puts back the whole line, not
  // just its prices.
  if (ui::ask_yes_no(" Zeilenkalkulation speichern ? (J/N) : ", 'N') == 'J') line.price_mode = 'Z';
  else line = copy;
}

// "Einkaufspreis ermitteln": the article's purchase price per unit.
void fetch_purchase_price(OrderLine& line) {
  // The article is read into a copy, because only its purchase price is wanted: the material and
  // labour prices of the line stay as they are, and a failed read changes nothing.
  OrderLine fresh = line;
  if (refresh_from_article(fresh, line.supplier_number) != 0) {
    ui::sound_tone(50, 10);
    (void)ui::show_error_text("Artikel nicht gefunden !");
    return;
  }
  line.prices[0] = fresh.prices[0];
}

// The next priced line from `from` in direction `step`; `from` when none.
size_t next_priced(const calc::OrderDocument& doc, size_t from, int step) {
  for (size_t i = from;;) {
    // The index is unsigned, so 0 must be caught before stepping back. The search does not wrap
    // round at either end.
    if (step < 0 && i == 0) return from;
    i = step < 0 ? i - 1 : i + 1;
    if (i >= doc.lines.size()) return from;
    if (priced(doc.lines[i])) return i;
  }
}

struct Editable {
  int row;
  // Without a member the entry stands for prices[0], which is an array element and cannot be named
  // by a member pointer.
  float OrderLine::*member = nullptr;  // or the purchase price
  uint16_t help;
};

}  // namespace

void line_calculation(calc::OrderDocument& doc, size_t& current) {
  if (doc.lines.empty()) return;
  if (current >= doc.lines.size() || !priced(doc.lines[current])) {
    size_t found = next_priced(doc, current < doc.lines.size() ? current : 0, 1);
    if (found == current || !priced(doc.lines[found])) found = next_priced(doc, current < doc.lines.size() ? current : 0, -1);
    if (found >= doc.lines.size() || !priced(doc.lines[found])) {
      ui::sound_tone(50, 10);
      return;
    }
    // This is the caller's own position, so the editor is left on the line last calculated here.
    current = found;
  }
  // Opened only once a line is certain, so the returns above have no window to close. From here on
  // Esc is the only way out.
  if (!tools::open_window_image(LINE_CALCULATION_WINDOW)) return;
  OrderHeader& h = doc.header;
  // The state that F3 and a refused change go back to; it must be taken anew whenever the current
  // line changes.
  OrderLine copy = doc.lines[current];
  int field = 1;  // material price first
  for (;;) {
    OrderLine& line = doc.lines[current];
    const bool labour_only = calc::labour_only_kind(line.kind);
    const Editable editable[3] = {{PURCHASE_ROW, nullptr, uint16_t(HELP_LINE_FIELDS + 1)},
                                  {MATERIAL_ROW, &OrderLine::material_price, uint16_t(HELP_LINE_FIELDS + 2)},
                                  {LABOUR_ROW, &OrderLine::labour_price, uint16_t(HELP_LINE_FIELDS + 3)}};
    if (labour_only && field != 2) field = 2;  // a LOHN line has a labour price only
    draw_line(h, line, current);
    const Editable& e = editable[field];
    double entry = e.member ? double(line.*e.member) : double(line.prices[0]);
    ui::FieldSpec input;
    input.data = &entry;
    input.row = int16_t(e.row);
    input.column = int16_t(UNIT_COL);
    input.type = ui::FIELD_DOUBLE;
    input.width = 10;
    input.decimals = 2;
    int result = ui::edit_field(input);
    if (result != ui::EDIT_ESC) {
      // Stored before the key is handled, so that settle and the next drawing see the value just
      // typed. Esc drops this entry, but earlier changes to the line are still asked about.
      const float v = ui::checked_float(calc::round_cents(entry));
      if (e.member) line.*e.member = v;
      else line.prices[0] = v;
    }
    switch (result) {
      case ui::EDIT_ESC:
        settle(line, copy);
        ui::close_window();
        return;
      // Enter goes round: material, labour, purchase, then material again.
      case ui::EDIT_ENTER: field = labour_only ? 2 : (field + 1) % 3; break;
      case ui::EDIT_DOWN:
      case ui::EDIT_UP: {
        size_t to = next_priced(doc, current, result == ui::EDIT_DOWN ? 1 : -1);
        // With no further priced line the cursor stays, and the question about saving is not
        // asked.
        if (to == current) {
          ui::sound_tone(50, 10);
          break;
        }
        // The old line is settled first, while copy still belongs to it; the other way round it
        // would be compared with the new line's values.
        settle(line, copy);
        current = to;
        copy = doc.lines[current];
        break;
      }
      case ui::EDIT_F3: line = copy; break;
      case ui::EDIT_HELP: (void)ui::show_help(e.help); break;
      case ui::EDIT_F9:
        // The fetched price is a change like a typed one: settle asks about it, and F3 takes it
        // back.
        if (special_functions_with("Einkaufspreis ermitteln", HELP_LINE_FUNCTIONS)) fetch_purchase_price(line);
        break;
      default: break;
    }
  }
}

}  // namespace orders
