/*
 * Computes an article's stock, stock value and average price before and after a booking, without
 * touching any record. The value is rebuilt from stock and average, an intake or issue moves stock
 * and value together, and the new average follows from dividing the two.
 */
#include "articles/stock_movements.h"

#include "calc/money.h"

namespace articles {

double stock_amount(double quantity, double price, int price_unit) {
  if (price_unit > 0) return calc::round_cents(quantity / price_unit * price);
  return quantity * price;
}

StockFigures loaded_figures(double stock, double average, int price_unit) {
  return {stock, calc::round_cents(stock_amount(stock, average, price_unit)), average};
}

namespace {

// A stock of 0.0095 lies outside the closed band but inside the open one.
bool inside_zero_band(double stock, bool closed) {
  if (closed) return stock >= -0.009 && stock <= 0.009;
  return stock > -0.01 && stock < 0.01;
}

// A stock that came out at (about) nothing holds no value and no price.
StockFigures with_average(StockFigures f, int price_unit, bool closed_band) {
  if (inside_zero_band(f.stock, closed_band)) return {};
  // With price unit 1, 10 pieces worth 20.00 plus 10 at 3.00 give 50.00 / 20 = 2.50.
  f.average = price_unit > 0 ? calc::round_cents(f.value / f.stock * price_unit) : calc::round_cents(f.value / f.stock);
  return f;
}

}  // namespace

StockFigures figures_after(Movement movement, const StockFigures& loaded, double quantity, double price,
                           int price_unit, EditedField edited) {
  StockFigures f;
  switch (movement) {
    case Movement::intake:
      f.stock = loaded.stock + quantity;
      f.value = loaded.value + stock_amount(quantity, price, price_unit);
      return with_average(f, price_unit, edited == EditedField::quantity);
    case Movement::issue:
      f.stock = loaded.stock - quantity;
      f.value = loaded.value - stock_amount(quantity, loaded.average, price_unit);
      return with_average(f, price_unit, false);
    case Movement::count:
      // A count replaces the loaded figures and skips the zero band, so counting 0 keeps the price
      // entered.
      f.stock = quantity;
      f.average = price;
      f.value = stock_amount(quantity, price, price_unit);
      return f;
  }
  return loaded;
}

}  // namespace articles
