#pragma once
// Pieces every working paper prints with: the dead band of quantities,
// the texts of a position, body lines with their page check, the ESC
// question after each position and durations as hours and minutes.
#include <string>

#include "calc/order_document.h"
#include "print/page_state.h"

namespace work_papers {

constexpr double DEAD_BAND = 0.009;
inline bool outside_band(double v) { return v > DEAD_BAND || v < -DEAD_BAND; }

std::string position_field(const calc::OrderLine& line);  // 7 characters
std::string unit_field(const calc::OrderLine& line);      // 4 characters
std::string block_text(const calc::OrderLine& line, size_t block);  // 50 characters

// Margin, line-start control, text, line-end control and line end, after
// the page check for one line.
void body_line(const calc::OrderHeader& order, print::PageState& ps, const std::string& text);
// The long-text lines of a position, indented by `indent` after the margin.
void long_text_lines(const calc::OrderHeader& order, print::PageState& ps, const calc::OrderLine& line, int indent);
// Line ends counted on the page.
void line_ends(print::PageState& ps, int n);

// " %3ld:%02ld Std.  " style: whole hours and the remaining whole minutes.
std::string hours_minutes(double minutes, const char* format);

// A key waiting is ESC and the user ends the printout.
bool printout_ended();

// A company switch of the parameter record is "J".
bool company_switch(int slot);

}  // namespace work_papers
