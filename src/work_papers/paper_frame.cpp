/*
 * Cuts the texts of a position to their field widths and sends lines to the page, keeping the
 * page's line count in step with what is printed. The remaining helpers format durations, ask
 * whether the printout ends and read switches from the loaded parameter record.
 */
#include "work_papers/paper_frame.h"

#include "lists/list_menu.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"

namespace work_papers {

std::string position_field(const calc::OrderLine& line) { return print::field(line.position_text, 7); }
std::string unit_field(const calc::OrderLine& line) { return print::field(line.unit, 4); }
std::string block_text(const calc::OrderLine& line, size_t block) {
  return block < line.texts.size() ? print::field(line.texts[block].text, calc::TEXT_BLOCK_WIDTH) : std::string();
}

void body_line(const calc::OrderHeader& order, print::PageState& ps, const std::string& text) {
  (void)print::check_page_break(order, ps, 1);  // a new page is simply where the line goes
  print::print_body_line(ps, text);
}

void long_text_lines(const calc::OrderHeader& order, print::PageState& ps, const calc::OrderLine& line, int indent) {
  // Block 0 is the short text, which the position's own line already carries.
  for (size_t i = 1; i < line.texts.size(); ++i)
    body_line(order, ps, std::string(size_t(indent), ' ') + print::formatted("%-50.50s", block_text(line, i).c_str()));
}

void line_ends(print::PageState& ps, int n) {
  if (n <= 0) return;
  print::print_newlines(n);
  ps.line_no = int16_t(ps.line_no + n);
}

std::string hours_minutes(double minutes, const char* format) {
  // Both parts are cut, not rounded: 135.8 minutes give 2 and 15.
  long h = long(minutes * (1.0 / 60));
  long m = long(minutes - 60.0 * double(h));
  return print::formatted(format, h, m);
}

bool printout_ended() { return print::escape_ends_printout(); }

bool company_switch(int slot) { return store::get_text(store::F_APARAMS, slot)[0] == 'J'; }

}  // namespace work_papers
