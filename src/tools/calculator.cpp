#include "tools/calculator.h"

#include <cstdlib>
#include <cstring>

#include "tools/tools_state.h"
#include "ui/messages.h"

namespace tools {

namespace {

constexpr int INTEGER_PLACES = CALC_WIDTH - CALC_DECIMALS - 1;
constexpr int TOO_LONG = 2, NOTHING_TO_DELETE = 4;

double entry_value(const Calculator& c) { return c.length ? std::strtod(c.entry, nullptr) : 0.0; }

void start_entry(Calculator& c) {
  c.entry[0] = 0;
  c.length = 0;
  c.point = false;
  c.decimals = 0;
  c.fresh = false;
}

double apply(double a, char op, double b) {
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return b == 0 ? 0 : a / b;
    default: return b;
  }
}

void show_result(Calculator& c, double v) {
  c.accumulator = ui::checked_amount(v);
  c.display = c.accumulator;
  c.fresh = true;
}

// While no operator is pending the number typed is the running value:
// "=", M+ and F1 see it without another key.
void entry_changed(Calculator& c) {
  c.operand = entry_value(c);
  c.display = c.operand;
  if (!c.pending) c.accumulator = c.operand;
}

int type_digit(Calculator& c, int ch) {
  if (c.fresh) {
    start_entry(c);
    // A number typed after "=" begins a new calculation.
    if (c.after_equals) c.pending = 0;
    c.after_equals = false;
  }
  if (ch == '.' || ch == ',') {
    if (c.point) return 0;
    if (c.length == 0) c.entry[c.length++] = '0';
    c.entry[c.length++] = '.';
    c.entry[c.length] = 0;
    c.point = true;
  } else {
    if (c.point ? c.decimals >= CALC_DECIMALS : c.length >= INTEGER_PLACES) return TOO_LONG;
    c.entry[c.length++] = char(ch);
    c.entry[c.length] = 0;
    if (c.point) ++c.decimals;
  }
  entry_changed(c);
  return 0;
}

int backspace(Calculator& c) {
  if (c.fresh || c.length == 0) return NOTHING_TO_DELETE;
  char removed = c.entry[--c.length];
  c.entry[c.length] = 0;
  if (removed == '.') c.point = false;
  else if (c.point) --c.decimals;
  entry_changed(c);
  return 0;
}

void operator_key(Calculator& c, char op) {
  if (!c.pending) {
    c.accumulator = c.operand;
    c.display = 0;
  } else if (c.after_equals) {
    // The result of "=" goes on with the new operator, not the old one.
    c.display = c.accumulator;
  } else {
    show_result(c, apply(c.accumulator, c.pending, c.operand));
  }
  c.pending = op;
  c.operand = 0;
  c.after_equals = false;
  c.fresh = true;
}

void equals_key(Calculator& c) {
  if (c.pending) show_result(c, apply(c.accumulator, c.pending, c.operand));
  else show_result(c, c.operand);
  c.after_equals = c.pending != 0;
}

void percent_key(Calculator& c) {
  if (!c.pending) return;
  show_result(c, c.accumulator * c.operand * 0.01);
  // The percentage is the running value now, as if typed: "=" or an
  // operator after it goes on with it, not with the percent entered.
  c.operand = c.accumulator;
  c.pending = 0;
  c.after_equals = false;
}

}  // namespace

int calculator_key(Calculator& c, int ch) {
  if (ch == 'o' || ch == 'O') ch = '0';
  if ((ch >= '0' && ch <= '9') || ch == '.' || ch == ',') return type_digit(c, ch);
  switch (ch) {
    case 8: return backspace(c);
    case '+': case '-': case '*': case '/': operator_key(c, char(ch)); return 0;
    case '=': equals_key(c); return 0;
    case '%': percent_key(c); return 0;
    case 'C': c = Calculator{}; return 0;
    default: return 0;
  }
}

bool calculator_memory(Calculator& c, int ch) {
  ToolsState& t = tools_state();
  switch (ch) {
    case 'R':
      if (!t.memory_set) return true;
      c.fresh = false;
      c.after_equals = false;
      c.length = 0;
      c.entry[0] = 0;
      c.operand = t.calculator_memory;
      c.display = c.operand;
      if (!c.pending) c.accumulator = c.operand;
      // Typing goes on after the recalled value as a new number.
      c.fresh = true;
      return true;
    case '+': t.calculator_memory = ui::checked_amount(t.calculator_memory + c.accumulator); t.memory_set = true; return true;
    case '-': t.calculator_memory = ui::checked_amount(t.calculator_memory - c.accumulator); t.memory_set = true; return true;
    case 'C': t.calculator_memory = 0; t.memory_set = false; return true;
    default: return false;
  }
}

double calculator_result(const Calculator& c) { return c.accumulator; }

}  // namespace tools
