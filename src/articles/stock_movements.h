#pragma once
// Booking the stock of one article: intake, issue and stock count, the
// figures they give (stock, stock value, average purchase price) and the
// screen that books them.
#include <cstdint>

namespace articles {

enum class Movement { intake = 0, issue = 1, count = 2 };

// The amount of `quantity` at `price` when prices refer to `price_unit`
// units: quantity / unit × price rounded to cents, or quantity × price
// unrounded for a unit of 0 or less.
double stock_amount(double quantity, double price, int price_unit);

struct StockFigures {
  double stock = 0;
  double value = 0;
  double average = 0;  // average purchase price per price unit
};

// The figures of an article as stored: its value always rounded to cents.
StockFigures loaded_figures(double stock, double average, int price_unit);

// Which field the calculation follows; the zero band of an intake's
// quantity field is closed, every other one open.
enum class EditedField { quantity, price };

// The figures after booking `quantity` on `loaded`. `price` is the
// purchase price of an intake (unused by an issue, which goes out at the
// loaded average) or the average price of a stock count.
StockFigures figures_after(Movement movement, const StockFigures& loaded, double quantity, double price,
                           int price_unit, EditedField edited);

// What the screen books on F1.
struct StockBooking {
  Movement movement = Movement::intake;
  bool calculated = false;  // a quantity or price was typed
  double quantity = 0;
  double price = 0;  // intake: purchase price; stock count: average price
  EditedField edited = EditedField::quantity;  // the field of the last calculation
};

// Books onto the article as it is stored now, read afresh under its lock:
// what another workstation booked since this one read the article counts
// too, and every other field stays as stored. Only the stock, the average
// price and, for an intake, the purchase price are written; a booking
// without anything typed writes nothing. `article` holds the primary key.
// 0 with `stored` the figures on file afterwards, or the store's error
// (nothing written).
[[nodiscard]] int book_stock(const uint8_t* article, const StockBooking& booking, StockFigures& stored);

// The screen of the three menu items: 0 intake, 1 issue, 2 stock count.
// Returns when the user leaves it with ESC.
void stock_movement_entry(int variant);

}  // namespace articles
