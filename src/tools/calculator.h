#pragma once
// The arithmetic of the pocket calculator, apart from its window: the
// entry (typed like a number field with 3 decimals), the accumulator and
// the pending operator, and the memory kept in ToolsState.
#include <cstdint>

namespace tools {

constexpr int CALC_WIDTH = 17;
constexpr int CALC_DECIMALS = 3;

struct Calculator {
  char entry[CALC_WIDTH + 1] = {};  // typed digits and point
  int length = 0;
  bool point = false;
  int decimals = 0;          // decimals typed after the point
  bool fresh = true;         // the next digit starts a new number
  double accumulator = 0;
  char pending = 0;          // '+', '-', '*', '/' or 0
  double operand = 0;        // the entry the pending operator works with
  bool after_equals = false; // "=" repeats the last operation on its result
  double display = 0;        // what the display shows
};

// A key with a character code (letters as capitals; "M" sequences are
// handled by calculator_memory). Returns 0, or the number of the refusal
// message (2 too long, 4 nothing to delete); keys without meaning give 0.
int calculator_key(Calculator& c, int ch);

// "M" followed by `ch`: R recall, + and - add or subtract the accumulator,
// C clear. False when `ch` is none of them.
bool calculator_memory(Calculator& c, int ch);

// Value taken into a field with F1.
double calculator_result(const Calculator& c);

}  // namespace tools
