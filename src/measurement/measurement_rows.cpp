/*
 * Computes a measurement row and sets it as text for the printed sheet, with small tables giving
 * each formula's name, labels and number of inputs. The functions share the order of dims[], so
 * labels, computation and print have to agree on it. compute_row must run before row_text, which
 * prints the stored result and does not calculate. An unknown formula number is treated as an
 * addition throughout.
 */
#include "measurement/measurement_rows.h"

#include <cstring>

#include "calc/money.h"
#include "platform/cp437.h"
#include "print/print_engine.h"

namespace measurement {

// Filled with blanks because the text is a fixed-width field without a closing zero.
MeasurementRow::MeasurementRow() { std::memset(free_text, ' ', sizeof free_text); }

namespace {

constexpr double PI = 3.14159265;

// Keeps the table lookups below within bounds for any formula number.
int known(int formula) { return formula >= ADDITION && formula <= FREE_FORM ? formula : ADDITION; }

}  // namespace

int dimension_count(int formula) {
  // Indexed by formula; the free form counts 1 because its text is not a dimension.
  static const int counts[FORMULA_COUNT] = {1, 2, 2, 3, 3, 1, 1};
  return counts[known(formula)];
}

const char* dimension_label(int formula, int i) {
  static const char* const labels[FORMULA_COUNT][3] = {
      {"Menge", "", ""}, {"a", "b", ""}, {"a", "h", ""}, {"g1", "g2", "h"},
      {"a", "b", "h"},   {"Radius", "", ""}, {"Menge", "", ""},
  };
  // An index outside 0 to 2 gives an empty label; unused places in the table are empty as well.
  return i >= 0 && i < 3 ? labels[known(formula)][i] : "";
}

const char* formula_name(int formula) {
  static const char* const names[FORMULA_COUNT] = {"ADDITION", "RECHTECK", "DREIECK", "TRAPEZ",
                                                   "QUADER",   "KREIS",    "FREIE EINGABE"};
  return names[known(formula)];
}

void compute_row(MeasurementRow& row) {
  const double* d = row.dims;
  switch (known(row.formula)) {
    case RECTANGLE: row.partial = d[0] * d[1]; break;
    case TRIANGLE: row.partial = d[0] * d[1] * 0.5; break;
    // Sides 2 and 4 with height 3 give (2 + 4) * 0.5 * 3 = 9; a count of 2 makes the result 18.
    case TRAPEZOID: row.partial = (d[0] + d[1]) * 0.5 * d[2]; break;
    case CUBOID: row.partial = d[2] * d[0] * d[1]; break;
    case CIRCLE: row.partial = d[0] * d[0] * PI; break;
    default: row.partial = d[0]; break;  // addition, free form
  }
  // The partial value stays unrounded and only the product is rounded: 0.3333 times 2 gives 0.667.
  row.result = calc::round_thousandths(row.partial * row.count);
}

std::string row_text(const MeasurementRow& row, const char* unit4, int decimals) {
  const int p = decimals;
  const double* d = row.dims;
  const double c = row.count, r = row.result;
  std::string u = print::field(unit4, 4);
  const char* un = u.c_str();
  // The fraction's second line starts under its first.
  const std::string under(22, ' ');
  switch (known(row.formula)) {
    case RECTANGLE:
      return print::formatted("Rechteck : %8.*f X (%8.*f m X %8.*f m) ......... = %8.*f %4.4s\n", p, c, p, d[0], p,
                              d[1], p, r, un);
    case TRIANGLE:
      return print::formatted("Dreieck  : %8.*f X ", p, c) +
             print::formatted("(%8.*f m X %8.*f m)\n", p, d[0], p, d[1]) + under + std::string(10, ' ') +
             print::formatted(" 2             ......... = %8.*f %4.4s\n", p, r, un);
    case TRAPEZOID:
      // \xB3 is the vertical bar in CP437; above and below each other the bars form the tall
      // brackets of the fraction.
      return print::formatted("Trapez   : %8.*f X \xB3", p, c) +
             print::formatted("%7.*f m +%8.*f m\xB3\n", p, d[0], p, d[1]) + under +
             print::formatted("\xB3          2          \xB3 X%8.*f m = %8.*f %4.4s\n", p, d[2], p, r, un);
    case CUBOID:
      return print::formatted("Quader   : %8.*f X (%7.*f m X%7.*f m X%7.*f m)...= %8.*f %4.4s\n", p, c, p, d[0], p,
                              d[1], p, d[2], p, r, un);
    case CIRCLE:
      // \xFD is the raised 2 in CP437.
      return print::formatted("Kreis    : %8.*f X ((%8.*f m)\xFD X 3.141)   ..........= %8.*f %4.4s\n", p, c, p, d[0],
                              p, r, un);
    case FREE_FORM: {
      std::string text = print::field(row.free_text, FREE_TEXT_WIDTH);
      return print::formatted("%-57.57s = %8.*f %4.4s\n", text.c_str(), p, r, un);
    }
    default:
      return print::formatted("Addition : %8.*f X  %8.*f %4.4s .................... = %8.*f %4.4s\n", p, c, p, d[0],
                              un, p, r, un);
  }
}

}  // namespace measurement
