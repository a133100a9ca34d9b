// The blank tender form: the order's positions with blank price fields
// for the bidder to fill in by hand, closed by blank title totals, a
// blank recap and a blank totals block.
#include <string>

#include "layouts/layout_run.h"
#include "layouts/order_sheets.h"
#include "print/amounts.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"
#include "print/text_blocks.h"
#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/record_access.h"

namespace layouts {

namespace {

namespace A = slots::aparams;
namespace pc = print::control;

// Handed on as the document kind for the page state and for the cover sheet, which prints a sum
// only for kind 0 and so leaves a line to write on here.
constexpr int16_t BLANK_FORM = 8;
// Replaces the page length that start_page_state sets. The page checks for 60 lines and the jump
// of 70 lines on a page position rely on being larger than this.
constexpr int16_t BLANK_FORM_PAGE_LENGTH = 55;

std::string cur() { return print::currency(); }
std::string unit_field() { return "______,__ " + cur(); }
// One underscore wider than unit_field. Both end in the currency, so a longer currency text moves
// the right edge of the total column.
std::string total_field() { return "_______,__ " + cur(); }

// What the blank form keeps besides the common run: the group flags.
struct BlankForm {
  LayoutRun& run;
  // On from a group start to its end. While it is on, positions print no price fields, because
  // group_end prints one price for the whole group.
  bool in_group = false;
};

// One line: margin, line start, the text, `ends` line ends, line end control.
void put(LayoutRun& run, const std::string& text, int ends = 1) {
  // The line count in run.ps advances only through newlines, so line ends belong in `ends` and not
  // inside `text`, or the page checks would count too few lines.
  run.line_start();
  run.text(text);
  run.newlines(ends);
  run.line_end_control();
}
void empty_line(LayoutRun& run) { run.newlines(1); }

// `gap` fills the space between the seven characters of the position number and the text. The line
// is not ended before print_long_text; the line end follows after it.
void position_line(LayoutRun& run, const calc::OrderLine& line, const char* gap) {
  run.line_start();
  run.text(print::formatted("%-7.7s%s%50.50s", print::field(line.position_text, 7).c_str(), gap,
                            line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  run.newlines(1);
}

void material_line(LayoutRun& run) {
  empty_line(run);
  put(run, blanks(39) + "Material       " + unit_field());
}

// Without the line end the print position stays behind the wage field, so that bracket_end can set
// its amount on the same line. "Lohn" and "Material" are both padded to 15 characters, which puts
// their fields in column 54.
void labour_line(LayoutRun& run, bool with_line_end) {
  empty_line(run);
  run.line_start();
  run.text(blanks(39));
  run.control(pc::HIGHLIGHT_ON);
  run.text("Lohn           " + unit_field());
  if (with_line_end) run.newlines(1);
  run.control(pc::HIGHLIGHT_OFF);
  if (with_line_end) run.line_end_control();
}

void split_lines(LayoutRun& run) {
  // Material and labour take an empty line and a text line each, 4 lines together, so the pair is
  // not torn apart by a page end.
  run.page_check(4);
  material_line(run);
  labour_line(run, true);
}

// The result is 8 + 1 + 4 + 2 = 15 characters wide. After the 24 blanks its callers put before it,
// the price label begins in column 39, under the material and labour labels.
std::string quantity_text(const LayoutRun& run, double q, const calc::OrderLine& line) {
  return print::formatted("%8.*f %4.4s  ", run.quantity_decimals, q, print::field(line.unit, 4).c_str());
}

// A group start arms this, and the first ordinary or alternative position after it supplies the
// quantity, unit and kind for the group's price line. Disarming at once keeps the later positions
// of the group from overwriting them.
void remember_group(LayoutRun& run, const calc::OrderLine& line) {
  if (!run.group.armed) return;
  run.group.armed = false;
  run.group.quantity = line.quantity;
  run.group.unit = print::field(line.unit, 4);
  run.group.kind = line.kind;
}

void priced(BlankForm& f, const calc::OrderLine& line) {
  LayoutRun& run = f.run;
  remember_group(run, line);
  position_line(run, line, "              ");
  // A group start sets in_bracket too, so positions inside a group are not split either;
  // bracket_end and group_end print the split once for the whole.
  bool split = run.order.lump_sum_flag == 'J' && !run.in_bracket;
  std::string unit = print::field(line.unit, 4);
  if (line.kind == calc::KIND_SPECIAL) {
    if (split) {
      run.page_check(4);
      material_line(run);
      empty_line(run);
      put(run, blanks(39) + "\x1b-\x01Lohn           " + unit_field());
    }
    if (f.in_group) return;
    empty_line(run);
    // A special position shows no quantity. The 15 blanks stand in for quantity_text and keep the
    // price label in column 39.
    put(run, blanks(21 + 3 + 15) + print::formatted("Preis    %4.4s :", unit.c_str()) + unit_field() + blanks(11) +
                 total_field());
    return;
  }
  if (split && line.kind != calc::KIND_LABOUR) split_lines(run);
  if (f.in_group) return;
  empty_line(run);
  std::string q = blanks(21 + 3) + quantity_text(run, line.quantity, line);
  // Inside a bracket only the quantity is shown, since the price field comes once in bracket_end.
  // Group positions have already returned above.
  if (run.in_bracket)
    put(run, q);
  else
    put(run, q + print::formatted("Preis je %4.4s :", unit.c_str()) + unit_field() + blanks(11) + total_field());
}

// Takes quantity and unit as values, not from a line, so that group_end can pass what
// remember_group kept.
std::string unit_price_line(const LayoutRun& run, double q, const std::string& unit) {
  return print::formatted("%8.*f %4.4s  Preis je %4.4s :", run.quantity_decimals, q, unit.c_str(), unit.c_str()) +
         unit_field();
}

// Alternatives (11-13): the unit price only, "E. P." in the total column.
void alternative(BlankForm& f, const calc::OrderLine& line) {
  LayoutRun& run = f.run;
  remember_group(run, line);
  position_line(run, line, "              ");
  std::string unit = print::field(line.unit, 4);
  // The split lines of an alternative follow the rule of the ordinary
  // positions: a lump-sum document outside a bracket.
  if (line.kind != calc::KIND_LABOUR + calc::KIND_ALTERNATIVE_OFFSET && run.order.lump_sum_flag == 'J' &&
      !run.in_bracket)
    split_lines(run);
  empty_line(run);
  if (f.in_group) {
    put(run, blanks(21));
    return;
  }
  // Unlike an ordinary position, an alternative keeps its unit price field inside a bracket as
  // well.
  put(run, blanks(21 + 3) + unit_price_line(run, line.quantity, unit) + blanks(11) + "     E. P.");
}

// The rule runs from column 21 over 69 characters to column 90, where the double rules (77 + 13
// and 75 + 15) also end. Callers add the double rule themselves, as they need different line ends
// after it.
void title_total(LayoutRun& run, int t) {
  put(run, blanks(21) + std::string(69, RULE));
  empty_line(run);
  put(run, blanks(21) + print::formatted("Gesamtsumme Titel Nummer %02d                             ", t) +
               total_field());
}

void title(BlankForm& f, const calc::OrderLine& line) {
  LayoutRun& run = f.run;
  int g = line.title_number;
  // A title closes the one before it: title 3 prints the total of title 2. Title 1 has nothing to
  // close, and the last title gets its total in closing.
  if (g >= 2) {
    run.page_check(4);
    title_total(run, g - 1);
    put(run, blanks(77) + std::string(13, DOUBLE_RULE));
    // 60 lines are more than the page holds, so this check asks for a new page whatever the
    // current line is.
    if (run.totals_on_new_page) run.page_check(60);
  }
  run.order.current_title = int16_t(run.order.current_title + 1);
  // Stored under the line's own title number but read back in closing by counting from 1 to
  // current_title, so the two numberings have to run in step for the recap to show the right
  // names.
  run.title_names[size_t(calc::title_slot(g))] = line_text(line);
  empty_line(run);
  run.line_start();
  run.text(blanks(21) + print::formatted("Titel Nr. %02d  %50.50s", run.order.current_title, line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  run.newlines(1);
}

void bracket_end(LayoutRun& run, const calc::OrderLine& line) {
  // An end without an open bracket prints no text and no price field.
  if (!run.in_bracket) return;
  run.in_bracket = false;
  put(run, blanks(21) + std::string(69, RULE));
  run.line_start();
  run.text(blanks(21) + print::formatted("%50.50s", line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  run.newlines(1);
  if (run.order.lump_sum_flag == 'J') {
    material_line(run);
    labour_line(run, false);
  }
  // LINE_START is sent alone because line_start would also print the margin, which would fall into
  // the middle of the labour line left open above.
  run.control(pc::LINE_START);
  run.text("            " + unit_field());
  run.newlines(1);
  run.control(pc::LINE_END);
}

void group_end(BlankForm& f) {
  LayoutRun& run = f.run;
  // The flags go off before anything is printed. `armed` can still be on here when the group held
  // no position that remember_group saw.
  run.in_bracket = run.group.armed = f.in_group = false;
  if (run.order.lump_sum_flag == 'J') split_lines(run);
  empty_line(run);
  std::string q = blanks(21 + 3) + unit_price_line(run, run.group.quantity, run.group.unit);
  // Kinds above 9 are the alternatives, so a group opened by kind 11 shows "E. P." where one
  // opened by kind 1 gets a total field.
  put(run, q + (run.group.kind > 9 ? blanks(11) + "     E. P." : "           " + total_field()));
}

// The head's line is left open, and the amount field follows whatever print_long_text puts out.
// The margin is therefore not printed a second time.
void amount_position(LayoutRun& run, const calc::OrderLine& line, const std::string& head) {
  run.line_start();
  run.text(head);
  run.line_end_control();
  print_long_text(run, line);
  run.control(pc::LINE_START);
  run.text("       " + unit_field());
  run.newlines(1);
  run.control(pc::LINE_END);
}

// Works on the plain kind numbers. A kind newly added to the switch in blank_position gets no
// spacing until it is listed here too.
bool followed_by_spacing(int16_t k) {
  return (k >= 1 && k <= 4) || (k >= 11 && k <= 13) || k == 20 || k == 21 || k == 41 || k == 44 || k == 50 ||
         k == 51 || (k >= 70 && k <= 73);
}

void blank_position(BlankForm& f, const calc::OrderLine& line) {
  LayoutRun& run = f.run;
  switch (line.kind) {
    case calc::KIND_ITEM:
    case calc::KIND_SERVICE:
    case calc::KIND_LABOUR:
    case calc::KIND_SPECIAL: priced(f, line); break;
    case calc::KIND_ITEM + calc::KIND_ALTERNATIVE_OFFSET:
    case calc::KIND_SERVICE + calc::KIND_ALTERNATIVE_OFFSET:
    case calc::KIND_LABOUR + calc::KIND_ALTERNATIVE_OFFSET: alternative(f, line); break;
    case calc::KIND_TEXT: position_line(run, line, "             "); break;
    case calc::KIND_ALT:
      run.line_start();
      run.text(blanks(21) + print::formatted("%50.50s", line_text(line).c_str()));
      run.line_end_control();
      print_long_text(run, line);
      run.newlines(1);
      break;
    case calc::KIND_TITLE:
    case calc::KIND_ALT_TITLE: title(f, line); break;
    case calc::KIND_BLOCK_START: run.in_bracket = true; break;
    case calc::KIND_BLOCK_END: bracket_end(run, line); break;
    case calc::KIND_BLOCK_RESET: run.base_open = true; break;
    case calc::KIND_GROUP_START: run.in_bracket = run.group.armed = f.in_group = true; break;
    case calc::KIND_GROUP_END: group_end(f); break;
    case calc::KIND_SUBTOTAL_NET:
    case calc::KIND_SUBTOTAL:
      put(run, blanks(77) + std::string(13, RULE));
      amount_position(run, line, blanks(21) + print::formatted("%50.50s", line_text(line).c_str()));
      put(run, blanks(77) + std::string(13, DOUBLE_RULE));
      break;
    case calc::KIND_PAGE: run.ps.line_no = int16_t(run.ps.line_no + 70); break;
    case calc::KIND_SURCHARGE:
    case calc::KIND_BLOCK_SURCHARGE:
    case calc::KIND_BLOCK_MATERIAL_SURCHARGE:
    // The head is 7 + 8 + 1 + 4 + 1 = 21 characters before the text, which lines the text up with
    // that of the other positions.
    case calc::KIND_BLOCK_SURCHARGE_W:
      amount_position(run, line,
                      print::formatted("%-7.7s%8.*f %4.4s %50.50s", print::field(line.position_text, 7).c_str(),
                                       run.quantity_decimals, double(line.quantity),
                                       print::field(line.unit, 4).c_str(), line_text(line).c_str()));
      break;
    default: return;  // 14, 45, 61, 75 and unknown kinds print nothing
  }
  if (followed_by_spacing(line.kind)) print_spacing(run);
}

void closing(LayoutRun& run) {
  int t = run.order.current_title;
  if (!run.lump && t != 0) {
    title_total(run, t);
    put(run, blanks(77) + std::string(13, DOUBLE_RULE), 2);
    // Raised after the last title for the space calculation below. `t` keeps the real number of
    // titles for the recap.
    run.order.current_title = int16_t(t + 1);
    if (run.totals_on_new_page) run.page_check(60);
  }
  int x = run.order.deposits_paid > 0.01 || run.order.deposits_paid < -0.01 ? 6 : 0;
  int16_t page_length = store::get_int16(store::F_APARAMS, A::SEITENLAENGE);
  if (page_length - 2 * run.order.current_title - x - 6 < run.ps.line_no) {
    run.page_check(60);
    run.newlines(6);
  }
  if (!run.lump) {
    for (int i = 1; i <= t; ++i) {
      put(run, print::formatted("Titel Nr. %02d %50.50s              ", i, run.title_names[size_t(calc::title_slot(i))].c_str()) +
                   total_field(), 2);
      run.page_check(0);
    }
  }
  put(run, std::string(90, RULE), 2);
  put(run, blanks(21) + "Summe netto                                             " + total_field());
  empty_line(run);
  put(run, blanks(21) + print::formatted("%5.2f %% Mehrwertsteuer                                + ", run.order.vat_percent) +
               total_field());
  empty_line(run);
  put(run, blanks(75) + std::string(15, DOUBLE_RULE), 2);
  put(run, blanks(21) + "Gesamt-Summe                                            " + total_field());
  empty_line(run);
  put(run, blanks(75) + std::string(15, DOUBLE_RULE));
  empty_line(run);
}

}  // namespace

// Counts titles in the caller's header, so current_title is changed on return. ESC leaves at once
// with DOCUMENT_NOT_PRINTED: pages already sent stay printed, but totals, foot and cover sheet are
// skipped.
int print_blank_form(calc::OrderHeader& order, const std::vector<calc::OrderLine>& lines) {
  (void)store::read_single_record(store::F_APARAMS);  // unreadable: the working record as it stands
  DocumentResult result;
  LayoutRun run(order, BLANK_FORM, result);
  run.ps = print::start_page_state(BLANK_FORM, 0);
  run.ps.page_length = BLANK_FORM_PAGE_LENGTH;
  int16_t spacing = store::get_int16(store::F_APARAMS, A::ZEILENABSTAND);
  // Values from 0 to 10 are taken as they are; 11 or -1 becomes 0.
  run.line_spacing = spacing > 10 || spacing < 0 ? 0 : spacing;
  run.quantity_decimals = company_switch(A::MENGE_3_STELLEN) ? 3 : 2;
  run.long_texts = true;
  run.totals_on_new_page = company_switch(A::SUMMEN_NEUE_SEITE);
  // The limit of 0.009 lets one cent count as a lump sum while rounding remainders do not. With a
  // lump sum, closing leaves out the last title's total and the recap.
  run.lump = order.lump_sum > 0.009 || order.lump_sum < -0.009;
  order.current_title = 0;
  BlankForm form{run};

  print::print_page_head(order, run.ps);
  for (const calc::OrderLine& line : lines) {
    if (line.kind == calc::KIND_EMPTY) continue;
    run.page_check(0);
    blank_position(form, line);
    if (print::escape_ends_printout()) return DOCUMENT_NOT_PRINTED;
  }
  closing(run);
  (void)print::print_foot_text(order, run.ps);  // no memory for the text: the form ends without it
  print::print_page_foot(run.ps);
  print_cover_sheet(order, BLANK_FORM, 0);
  return DOCUMENT_PRINTED;
}

}  // namespace layouts
