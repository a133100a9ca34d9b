#pragma once
// One measurement row ("Aufmass"): a formula, how many times it counts,
// its dimensions, and the result rounded to thousandths. Rows live on the
// screen and on the printed sheet only; the line keeps their sum.
#include <string>

namespace measurement {

enum Formula : int {
  ADDITION = 0, RECTANGLE = 1, TRIANGLE = 2, TRAPEZOID = 3, CUBOID = 4, CIRCLE = 5, FREE_FORM = 6,
};
constexpr int FORMULA_COUNT = 7;
constexpr int FREE_TEXT_WIDTH = 57;

struct MeasurementRow {
  int formula = ADDITION;
  double count = 1;
  double dims[3] = {};  // in the order the formula asks for them
  char free_text[FREE_TEXT_WIDTH] = {};
  double partial = 0, result = 0;
  MeasurementRow();
};

// How many dimensions the formula asks for (the free form: its value).
int dimension_count(int formula);
// The label of dimension `i` on screen ("a", "g1", "Menge", ...).
const char* dimension_label(int formula, int i);
// The formula's name as the screen shows it (CP437).
const char* formula_name(int formula);

// partial and result of the row; a formula outside 0-6 counts as an
// addition.
void compute_row(MeasurementRow& row);

// The printed line(s) of a computed row: `decimals` places for every
// figure, `unit` the line's four characters. Triangle and trapezoid take
// two lines. CP437, '\n' line ends.
std::string row_text(const MeasurementRow& row, const char* unit4, int decimals);

}  // namespace measurement
