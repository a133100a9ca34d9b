// The delivery note: the positions with their quantities, no prices, the
// foot text of delivery notes and the page foot.
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/text_blocks.h"
#include "slots/aparams.h"
#include "work_papers/paper_frame.h"
#include "work_papers/work_papers.h"

namespace work_papers {

int print_delivery_note(calc::OrderHeader& order, int16_t kind, const std::vector<calc::OrderLine>& lines) {
  const int decimals = company_switch(slots::aparams::MENGE_3_STELLEN) ? 3 : 2;
  print::PageState ps = print::start_page_state(kind, 0);
  print::print_page_head(order, ps);
  for (const calc::OrderLine& line : lines) {
    const double q = line.quantity;
    switch (line.kind) {
      case calc::KIND_ITEM:
      case calc::KIND_SERVICE:
      case calc::KIND_LABOUR:
        if (!outside_band(q)) break;
        body_line(order, ps,
                  print::formatted("%-7.7s", position_field(line).c_str()) + print::number_text(q, 8, decimals) +
                      print::formatted(" %4.4s %50.50s", unit_field(line).c_str(), block_text(line, 0).c_str()));
        long_text_lines(order, ps, line, 14);
        break;
      case calc::KIND_SPECIAL:
        if (!outside_band(q)) break;
        body_line(order, ps,
                  print::formatted("%-7.7s              %50.50s", position_field(line).c_str(), block_text(line, 0).c_str()));
        long_text_lines(order, ps, line, 14);
        break;
      case calc::KIND_PAGE: ps.line_no = int16_t(ps.line_no + 70); break;  // the next line opens a page
      default: break;  // brackets and groups carry nothing without prices; the rest prints nothing here
    }
    if (line.kind != calc::KIND_EMPTY && printout_ended()) return PAPER_CANCELLED;
  }
  line_ends(ps, 1);
  (void)print::print_foot_text(order, ps);  // no memory for it: the foot without the text
  print::print_page_foot(ps);
  return PAPER_PRINTED;
}

}  // namespace work_papers
