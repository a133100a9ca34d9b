// The frame of the common layout: set-up from the company parameters, the
// first page head, the loop over the positions with its page checks and
// the ESC question, then the totals block.
#include "calc/money.h"
#include "layouts/layout_run.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace layouts {

namespace {

namespace A = slots::aparams;

bool switch_on(int slot) { return store::get_text(store::F_APARAMS, slot)[0] == 'J'; }

constexpr int KEY_ESCAPE = 27;

}  // namespace

// A key waiting and it is ESC: the question whether to stop.
bool escape_ends_printout() {
  if (!ui::key_available()) return false;
  int k = ui::read_key();
  if (k == 0) {
    (void)ui::read_key();  // the scan code of a function key: not ESC
    return false;
  }
  if (k != KEY_ESCAPE) return false;
  return ui::ask_yes_no(" Ausdruck beenden (J/N) : ", 'N') == 'J';
}

namespace {

bool long_texts_in(int16_t kind) {
  switch (kind) {
    case 0: case 1: case 4: case 6: case 8: case 13: case 15: case 19: case 20: return true;
    case 2: return switch_on(A::LANGTEXT_BESTAETIGUNG);
    case 3: return switch_on(A::LANGTEXT_RECHNUNG);
    default: return false;
  }
}

bool titles_in(int16_t kind) {
  switch (kind) {
    case 0: case 9: return true;
    case 2: return switch_on(A::TITEL_BESTAETIGUNG);
    case 3: return switch_on(A::TITEL_RECHNUNG);
    default: return false;
  }
}

void set_up(LayoutRun& run) {
  // The parameters as stored now: another workstation may have changed them.
  (void)store::read_single_record(store::F_APARAMS);  // unreadable: the working record as it stands
  run.silent = run.kind == 16;
  run.ps = print::start_page_state(run.kind, 1);
  int16_t spacing = store::get_int16(store::F_APARAMS, A::ZEILENABSTAND);
  run.line_spacing = spacing > 10 || spacing < 0 ? 0 : spacing;
  run.quantity_decimals = switch_on(A::MENGE_3_STELLEN) ? 3 : 2;
  run.long_texts = long_texts_in(run.kind);
  run.titles_printed = titles_in(run.kind);
  run.totals_on_new_page = switch_on(A::SUMMEN_NEUE_SEITE);
  run.lump = calc::amount_present(run.order.lump_sum);
  if (run.kind == 3 && !store::text_empty(store::F_APARAMS, A::RECHNUNGSTEXT_SUCHE)) {
    run.text_match = print::field(reinterpret_cast<const char*>(store::field_ptr(store::F_APARAMS, A::RECHNUNGSTEXT_SUCHE)),
                                  calc::TEXT_BLOCK_WIDTH);
    run.text_match.resize(calc::TEXT_BLOCK_WIDTH, ' ');
    run.text_replacement = store::get_text(store::F_APARAMS, A::RECHNUNGSTEXT_ERSATZ);
  }
  for (calc::TitleSums& t : run.order.title_sums) t.material_sales = t.labour_sales = t.minutes = 0;
  run.order.net_total = 0;
  run.order.current_title = 0;
}

// After the page a page-number position numbered has been opened, the
// pages count on from its number and carry again.
void settle_page_number(LayoutRun& run) {
  if (run.override_page < 0 || run.ps.page_no == run.override_page) return;
  run.ps.page_no = int16_t(run.ps.override_no < 1 ? 1 : run.ps.override_no);
  run.ps.page_number_override = false;
  run.override_page = -1;
}

}  // namespace

bool kind_in_common_layout(int16_t k) {
  switch (k) {
    case 0: case 2: case 3: case 4: case 5: case 9: case 13: case 15: case 16: case 19: case 20: return true;
    default: return false;
  }
}

bool is_invoice_kind(int16_t k) {
  switch (k) {
    case 3: case 4: case 5: case 13: case 15: case 16: case 19: case 20: return true;
    default: return false;
  }
}

void LayoutRun::line_start() {
  if (silent) return;
  print::print_margin();
  print::send_printer_control(print::control::LINE_START);
}
void LayoutRun::line_end_control() { control(print::control::LINE_END); }
void LayoutRun::control(int code) {
  if (!silent) print::send_printer_control(code);
}
void LayoutRun::text(const std::string& s) {
  if (!silent) print::print_text(s);
}
void LayoutRun::newlines(int n) {
  if (!silent) print::print_newlines(n);
  ps.line_no = int16_t(ps.line_no + n);
}
int LayoutRun::page_check(int lines_needed) {
  if (silent) return 0;
  return print::check_page_break(order, ps, lines_needed);
}

double LayoutRun::quantity_of(const calc::OrderLine& line) const {
  double measured = double(line.measured_total) + double(line.measured_current);
  if (kind == 3) return measured;
  if (kind == 5 || kind == 16) return -measured;
  return line.quantity;
}

int print_order_document(calc::OrderHeader& order, int16_t kind, const std::vector<calc::OrderLine>& lines,
                         DocumentResult& result) {
  result = DocumentResult{};
  LayoutRun run(order, kind, result);
  set_up(run);
  size_t first = 0;
  while (first < lines.size() && lines[first].kind == calc::KIND_EMPTY) ++first;
  bool leading_page_number = first < lines.size() && lines[first].kind == calc::KIND_PAGE_NUMBER;
  if (!run.silent) {
    if (leading_page_number) {
      run.ps.page_number_override = true;
      run.ps.override_no = int16_t(lines[first].quantity);
    }
    print::print_page_head(order, run.ps);
    if (leading_page_number) {
      // The first page carries the number given; the pages after it count on.
      run.ps.page_number_override = false;
      run.ps.page_no = int16_t(run.ps.override_no < 1 ? 1 : run.ps.override_no);
    }
  }
  for (size_t i = first; i < lines.size(); ++i) {
    const calc::OrderLine& line = lines[i];
    if (line.kind == calc::KIND_EMPTY) continue;  // the trailing empty line
    if (run.page_check(0)) settle_page_number(run);
    if (!(leading_page_number && i == first)) print_position(run, line);
    settle_page_number(run);
    if (!run.silent && escape_ends_printout()) return DOCUMENT_NOT_PRINTED;
  }
  print_totals_block(run);
  result.completed = true;
  return DOCUMENT_PRINTED;
}

}  // namespace layouts
