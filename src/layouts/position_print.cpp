// The positions of the common layout on paper and what each adds to the
// title sums and the net total. Every amount is rounded when it is formed
// and sums are sums of rounded amounts, so the printed columns add up.
//
// The priced column grid: the position line fills columns 5 to 75, the
// unit price E stands in 76-84 and the total G in 86-94; a long-text line,
// a split line and a surcharge's base line end at column 75 too, so the
// prices that follow them land in the same columns whatever the length of
// the currency label.
#include <cstring>

#include "calc/money.h"
#include "calc/order_calculation.h"
#include "layouts/layout_run.h"
#include "print/amounts.h"
#include "print/print_engine.h"
#include "print/printer_controls.h"

namespace layouts {

namespace {

namespace pc = print::control;

// With the five margin columns counted in, 76 characters stand before E, so E begins in column 76
// when columns are counted from 0.
constexpr size_t PRICE_COLUMN = 76;  // where E starts, counted from the paper's edge
constexpr int MARGIN = 5;

// BE, ZWN/ZWB and the surcharges print in 0, 2-5, 9, 13, 15, 19, 20 (16
// computes as 5 does).
bool sums_kind(int16_t k) { return in_kinds(k, {0, 2, 3, 4, 5, 9, 13, 15, 16, 19, 20}); }
// GBE in 0, 2, 3, 5, 9, 13, 15.
bool group_kind(int16_t k) { return in_kinds(k, {0, 2, 3, 5, 9, 13, 15, 16}); }
// Alternatives only in quotations and price records.
bool alternative_kind(int16_t k) { return k == 0 || k == 9; }

// A negative quantity of real size counts as present, so credited positions print. Only the open
// range around zero is dropped: 0.005 is absent, 0.009 and -1 are present.
bool quantity_present(double q) { return !(q > -0.009 && q < 0.009); }

// A text that starts after the margin, padded to the price column.
std::string to_price_column(const std::string& t) {
  // The size is compared before subtracting because size_t would wrap below zero. A text of 60
  // characters gives used = 65 and gets 11 blanks; one of 71 or more already reaches column 76 and
  // gets a single blank, which shifts its prices right instead of gluing them to the text.
  size_t used = MARGIN + t.size();
  return t + blanks(used < PRICE_COLUMN ? PRICE_COLUMN - used : 1);
}

// Two fields of nine with one blank between them. The places that print a total without a unit
// price put blanks(10) in front, the width of E and that blank, to hit the G column.
std::string e_and_g(double e, double g) { return print::amount_text(e, 9) + " " + print::amount_text(g, 9); }

}  // namespace

// M and L as printed: the list-price adjustment (not for labour-only
// positions), then the percentage surcharge of an open IZA.
UnitPrices printed_prices(const LayoutRun& run, const calc::OrderLine& line, bool labour_only) {
  // The material price stays 0 for a labour-only position, so callers can add both parts without
  // asking for the kind.
  UnitPrices p;
  p.labour = line.labour_price;
  if (!labour_only) {
    p.material = line.material_price;
    // The adjustment is the difference of two percentages, taken from the list price and not from
    // the material price. With 10 for the order, 4 for the article and a list price of 50.00,
    // material rises by 3.00; an article discount above the order's figure lowers it.
    if (line.list_price > 0.01f)
      p.material += calc::round_cents((run.order.line_figures_percent - double(line.article_discount_percent)) * 0.01 *
                                      double(line.list_price));
  }
  // The surcharge comes after the adjustment and so includes it: material 53.00 with 10 percent
  // becomes 58.30. Labour and material are rounded apart because they are also summed and shown
  // apart.
  if (run.percent_surcharge != 0) {
    double n = run.percent_surcharge;
    p.labour = calc::round_cents(p.labour + n * p.labour * 0.01);
    p.material = calc::round_cents(p.material + n * p.material * 0.01);
  }
  return p;
}

namespace {

// Material and labour unit prices on lines of their own (fixed-price
// display); the highlight goes around the last of them printed.
void print_split_lines(LayoutRun& run, double material, double labour, const char* material_label,
                       const char* labour_label) {
  // Amounts up to 0.009 get no line. Material carries the highlight only when no labour line
  // follows it.
  bool with_material = material > 0.009, with_labour = labour > 0.009;
  auto one = [&](const char* label, double v, bool highlighted) {
    // The line end comes first because the line before is still open. The last split line is left
    // open in turn, so that the price tail lands on it.
    run.newlines(1);
    run.line_start();
    if (highlighted) run.control(pc::HIGHLIGHT_ON);
    run.text(to_price_column(blanks(39) + label + print::money_text(v, 9)));
    if (highlighted) run.control(pc::HIGHLIGHT_OFF);
    run.line_end_control();
  };
  if (with_material) one(material_label, material, !with_labour);
  if (with_labour) one(labour_label, labour, true);
}

// The split is held back while a bracket is open, since only the bracket's sum is shown. The end
// positions therefore clear in_bracket before they ask here.
bool split_lines_shown(const LayoutRun& run) { return run.order.lump_sum_flag == 'J' && !run.in_bracket && !run.lump; }

// The end of a priced line: "E G" (or "E    E. P.") after the line-start
// control, or only the line end in a bracket or under a fixed price.
void price_tail(LayoutRun& run, const std::string& tail) {
  // The line must be ended even when no price is shown, because the position, long-text and split
  // lines before it leave their last line open.
  if (run.in_bracket || run.lump) {
    run.newlines(1);
    return;
  }
  run.control(pc::LINE_START);
  run.text(tail);
  run.newlines(1);
  run.control(pc::LINE_END);
}

// Only the first position after the group start is kept, since armed drops with it. Positions
// without a quantity return before they get here, so they neither fill the memory nor use up the
// arming. The group end later multiplies its own price by this quantity.
void remember_group(LayoutRun& run, const calc::OrderLine& line, double q) {
  if (!run.group.armed) return;
  run.group.armed = false;
  run.group.position_text = print::field(line.position_text, 7);
  run.group.text = line_text(line);
  run.group.unit = print::field(line.unit, 4);
  run.group.quantity = q;
  run.group.kind = line.kind;
}

// The numbers are copied as raw bytes over the full width of the target fields, so the fields of
// the order line must be at least as wide.
void hand_to_stock(LayoutRun& run, const calc::OrderLine& line, double q, double g) {
  StockPosition s;
  std::memcpy(s.article_number, line.article_number, sizeof s.article_number);
  std::memcpy(s.supplier_number, line.supplier_number, sizeof s.supplier_number);
  s.kind = line.kind;
  s.jumbo_record = line.jumbo_record;
  s.quantity = q;
  s.total = g;
  run.result.stock_positions.push_back(s);
}

// Block 0 is the short text and is handed over separately, so the joining starts at block 1. Empty
// blocks are skipped and leave no double blank.
std::string long_text_of(const calc::OrderLine& line) {
  std::string t;
  for (size_t i = 1; i < line.texts.size(); ++i) {
    std::string b = print::trimmed_field(line.texts[i].text, calc::TEXT_BLOCK_WIDTH);
    if (b.empty()) continue;
    if (!t.empty()) t += ' ';
    t += b;
  }
  return t;
}

// What an amount of the net came from, for the electronic invoice.
void hand_position(LayoutRun& run, const calc::OrderLine& line, const std::string& position_text,
                   const std::string& unit, double q, double e, double g) {
  // The title name is read from the result, not from run.title_names, because the result's list is
  // also filled in kinds that print no titles. The title position must have passed through
  // print_position before its positions do.
  PrintedPosition p;
  p.position_text = position_text;
  p.text = print::trimmed_field(line_text(line).c_str(), calc::TEXT_BLOCK_WIDTH);
  p.long_text = long_text_of(line);
  p.unit = unit;
  p.title = run.result.title_names[size_t(calc::title_slot(line.title_number))];
  p.quantity = q;
  p.unit_price = e;
  p.total = g;
  run.result.positions.push_back(std::move(p));
}

// The base is the sum the percentage was applied to, so the caller must hand it over as it stood
// before the amount was added.
void hand_charge(LayoutRun& run, const calc::OrderLine& line, double percent, double base, double amount) {
  PrintedCharge c;
  c.text = print::trimmed_field(line_text(line).c_str(), calc::TEXT_BLOCK_WIDTH);
  c.percent = percent;
  c.base = base;
  c.amount = amount;
  run.result.charges.push_back(std::move(c));
}

// Kinds 1, 2, 4 and the labour-only kind 3.
void print_priced(LayoutRun& run, const calc::OrderLine& line) {
  bool labour_only = line.kind == calc::KIND_LABOUR;
  double q = run.quantity_of(line);
  // A position without a quantity prints nothing and adds to no sum, but an article still goes to
  // the stock list with total 0. Labour never goes there.
  if (!quantity_present(q)) {
    if (!labour_only) hand_to_stock(run, line, q, 0);
    return;
  }
  double t = calc::line_time(run.order, line);
  UnitPrices p = printed_prices(run, line, labour_only);
  double e = p.material + p.labour;
  // G is rounded from the whole unit price, the two parts each for themselves, so the parts may
  // miss G by a cent. With quantity 1.3 and 0.12 each for material and labour, G is 0.31 while the
  // parts give 0.16 + 0.16. The net follows G, the title sums follow the parts.
  double g = calc::round_cents(e * q);
  double qm = calc::round_cents(q * p.material), ql = calc::round_cents(q * p.labour);
  // Base and bracket sums grow with every priced position, whether or not a base or bracket is
  // open. They are correct only because the opening positions set them to zero.
  run.base_material += qm;
  run.base_labour += ql;
  run.bracket_material += qm;
  run.bracket_labour += ql;
  remember_group(run, line, q);

  run.line_start();
  // A special position shows no quantity and no unit; 14 blanks stand in for the 8 + 1 + 4 + 1
  // columns, so its text starts in the same column as in the other lines.
  run.text(line.kind == calc::KIND_SPECIAL
               ? print::formatted("%-7.7s              %50.50s", print::field(line.position_text, 7).c_str(),
                                  line_text(line).c_str())
               : position_line(run, line, q));
  run.line_end_control();
  // Long text and split lines come before the tail because the prices belong on the last line of
  // the position, whichever line that is.
  print_long_text(run, line);
  if (!labour_only && split_lines_shown(run))
    print_split_lines(run, p.material, p.labour, "Material       ", "Lohn           ");
  price_tail(run, e_and_g(e, g));
  if (run.kind == 0) print_spacing(run);

  // Slot 0 gathers the minutes of the whole document, whatever title the position belongs to, and
  // also counts positions inside a bracket.
  run.order.title_sums[0].minutes += calc::round_cents(q * t);
  // Inside a bracket nothing goes to title or net yet. The closing position adds the amount for
  // all of them, so adding here as well would count it twice.
  if (!run.in_bracket) {
    run.title_material(line.title_number) += qm;
    run.title_labour(line.title_number) += ql;
    run.order.net_total += g;
    hand_position(run, line, print::trimmed_field(line.position_text, 7), print::trimmed_field(line.unit, 4), q, e, g);
  }
  if (!labour_only) hand_to_stock(run, line, q, g);
}

// Kinds 11-13: a unit price with "E. P.", nothing added to the net.
void print_alternative(LayoutRun& run, const calc::OrderLine& line) {
  // Alternatives never reach the stock list or the net, so they can be left out of the other kinds
  // without changing a total.
  if (!alternative_kind(run.kind)) return;
  bool labour_only = line.kind == calc::KIND_LABOUR + calc::KIND_ALTERNATIVE_OFFSET;
  double q = run.quantity_of(line);
  if (!quantity_present(q)) return;
  UnitPrices p = printed_prices(run, line, labour_only);
  double e = p.material + p.labour;
  // An alternative may be the first position of a group. Its kind above 9 then tells the group end
  // to print a unit price only and to add nothing.
  remember_group(run, line, q);
  run.line_start();
  run.text(position_line(run, line, q));
  run.line_end_control();
  print_long_text(run, line);
  if (!labour_only && split_lines_shown(run))
    print_split_lines(run, p.material, p.labour, "Material       ", "Lohn           ");
  price_tail(run, labour_only ? "              E. P." : print::amount_text(e, 9) + "    E. P.");
  if (run.kind == 0) print_spacing(run);
  // Under an alternative title the amounts do go into the title's sums, so that the title has a
  // total of its own, while the net stays untouched.
  if (run.ps.no_price_carry) {
    run.title_material(line.title_number) += calc::round_cents(p.material * q);
    run.title_labour(line.title_number) += calc::round_cents(p.labour * q);
  }
}

void print_text_position(LayoutRun& run, const calc::OrderLine& line) {
  bool shown = in_kinds(run.kind, {0, 1, 2, 3, 4, 8, 13, 15, 19, 20});
  // Kinds 2 and 3 treat a text position like long text and drop it whole when long texts are off;
  // the other kinds in the list show it regardless.
  if (run.kind == 3 || run.kind == 2) shown = run.long_texts;
  if (!shown) return;
  run.line_start();
  run.text(print::formatted("%-7.7s              %50.50s", print::field(line.position_text, 7).c_str(),
                            line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  run.newlines(1);
  for (int i = 0; i < run.line_spacing; ++i) run.newlines(1);
}

void print_alt_heading(LayoutRun& run, const calc::OrderLine& line) {
  // The heading is left out below an alternative title, which already announces its positions as
  // alternatives.
  if (!in_kinds(run.kind, {0, 8, 9}) || run.ps.no_price_carry) return;
  run.line_start();
  run.text(blanks(21) + print::formatted("%50.50s", line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  run.newlines(1);
  for (int i = 0; i < run.line_spacing; ++i) run.newlines(1);
}

}  // namespace

// The total line of a title: "Gesamtsumme Titel Nummer nn ... amount".
void print_title_total_line(LayoutRun& run, int t) {
  run.line_start();
  run.text(blanks(21) + print::formatted("Gesamtsumme Titel Nummer %02d                             ", t) +
           print::money_text(calc::round_cents(run.title_material(t) + run.title_labour(t))));
  run.newlines(1);
  run.line_end_control();
}

// 77 blanks and 13 characters end at the right edge of the G column. The line is left open, so the
// caller must add the line end and decides how much space follows.
void print_rule_under_amount(LayoutRun& run, char c) {
  run.line_start();
  run.text(blanks(77) + std::string(13, c));
  run.line_end_control();
}

namespace {

void close_title(LayoutRun& run, int g) {
  // The slot passed in is that of the title about to start; the one closed is g - 1. The first
  // title therefore closes nothing, and the last one is left to the totals block. Under a fixed
  // price no title totals are shown.
  if (g < 2 || run.lump) return;
  run.page_check(3);
  run.line_start();
  run.text(blanks(21) + std::string(69, RULE));
  run.newlines(1);
  run.line_end_control();
  // The flag still describes the title being closed, because print_title sets it for the new title
  // only at its end. An alternative title gets no total here except in kind 2.
  if (!run.ps.no_price_carry || run.kind == 2) {
    print_title_total_line(run, g - 1);
    print_rule_under_amount(run, DOUBLE_RULE);
    run.newlines(1);
  }
  if ((run.kind == 0 || run.kind == 9) && run.totals_on_new_page) {
    // The raised line count makes the check right after it see the page as full, so the next title
    // starts on a new page.
    run.ps.line_no = int16_t(run.ps.line_no + 60);
    run.page_check(3);
  }
}

void print_title(LayoutRun& run, const calc::OrderLine& line) {
  // In kinds without titles the running number and the alternative flag stay as they are.
  if (!run.titles_printed) return;
  int g = calc::title_slot(line.title_number);
  close_title(run, g);
  // The number printed is a running count, while names and sums are stored under the slot of the
  // line's own title number.
  run.order.current_title = int16_t(run.order.current_title + 1);
  run.title_names[size_t(g)] = line_text(line);
  run.newlines(1);
  run.line_start();
  run.text(blanks(21) + print::formatted("Titel Nr. %02d  %50.50s", run.order.current_title, line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  run.newlines(1);
  // This must stay after close_title, which still needs the old value. From here on it steers how
  // brackets, groups, alternatives and base surcharges print, until the next title.
  run.ps.no_price_carry = line.kind == calc::KIND_ALT_TITLE;
}

void print_bracket_end(LayoutRun& run, const calc::OrderLine& line) {
  // A closing position without an open bracket does nothing, so a stray one cannot add old sums a
  // second time.
  if (!sums_kind(run.kind) || !run.in_bracket) return;
  run.in_bracket = false;
  run.line_start();
  run.text(blanks(21) + print::formatted("%50.50s", line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  if (split_lines_shown(run) && !run.ps.no_price_carry)
    print_split_lines(run, run.bracket_material, run.bracket_labour, "Material      ", "Lohn          ");
  if (run.ps.no_price_carry || run.lump) {
    run.newlines(1);
  } else {
    run.control(pc::LINE_START);
    run.text(blanks(10) + print::amount_text(run.bracket_material + run.bracket_labour, 9));
    run.newlines(1);
    run.control(pc::LINE_END);
  }
  if (run.kind == 0) print_spacing(run);
  // The sums go on even when a fixed price kept the amount off the paper. They are booked under
  // the title number of the closing line, not of the positions inside.
  run.title_material(line.title_number) += run.bracket_material;
  run.title_labour(line.title_number) += run.bracket_labour;
  run.order.net_total += run.bracket_material + run.bracket_labour;
  double bracket = run.bracket_material + run.bracket_labour;
  // The bracket is handed over as one item with quantity 1, so unit price and total are the same
  // amount.
  hand_position(run, line, print::trimmed_field(line.position_text, 7), "psch", 1, bracket, bracket);
  run.bracket_material = run.bracket_labour = 0;
}

void print_group_end(LayoutRun& run, const calc::OrderLine& line) {
  if (!group_kind(run.kind)) return;
  run.in_bracket = false;
  int16_t remembered = run.group.kind;
  // The bracket is already closed at this point, so the positions after a group without a priced
  // position count normally again.
  if (remembered >= calc::KIND_TEXT) return;
  // The price comes from the closing line itself; the sums of the positions inside are not used. A
  // remembered quantity of 3 with material 10.25 and labour 4.50 gives E = 14.75 and G = 44.25.
  double m = line.material_price, l = line.labour_price;
  double e = m + l;
  double q = calc::round_cents(run.group.quantity * e);  // G as printed, so the net adds up to the column
  run.line_start();
  run.text(blanks(21) + print::formatted("%50.50s", line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  if (split_lines_shown(run)) print_split_lines(run, m, l, "Material       ", "Lohn           ");
  if (run.lump) {
    run.newlines(1);
  } else {
    run.control(pc::LINE_START);
    // Kinds above 9 are the alternatives, whose groups show what one unit costs but no total.
    bool unit_only = run.ps.no_price_carry || remembered > 9;
    run.text(unit_only ? print::amount_text(e, 9) + "    E. P." : e_and_g(e, q));
    run.newlines(1);
    run.control(pc::LINE_END);
  }
  if (run.kind == 0) print_spacing(run);
  if (remembered <= 9) {
    run.title_material(line.title_number) += run.group.quantity * m;
    run.title_labour(line.title_number) += run.group.quantity * l;
    run.order.net_total += q;
    // Position number, unit and quantity are those of the first position in the group, while the
    // text is that of the closing line.
    hand_position(run, line, print::trimmed_field(run.group.position_text.c_str(), 7),
                  print::trimmed_field(run.group.unit.c_str(), 4), run.group.quantity, e, q);
  }
}

// The base line of a surcharge: "Auf die Summe von : <base>" and the
// surcharge in the total column.
void print_surcharge(LayoutRun& run, const calc::OrderLine& line, double p, double base, double amount,
                     bool second_line) {
  run.line_start();
  // The percentage takes the place of the quantity in the line.
  run.text(position_line(run, line, p));
  run.line_end_control();
  print_long_text(run, line);
  if (run.in_bracket || run.lump || !second_line) {
    run.newlines(1);
      return;
  }
  run.newlines(1);
  run.line_start();
  run.text(to_price_column(blanks(21) + "Auf die Summe von : " + print::money_text(base)));
  run.line_end_control();
  run.control(pc::LINE_START);
  run.text(blanks(10) + print::amount_text(amount, 9));
  run.newlines(1);
  run.control(pc::LINE_END);
}

void print_net_surcharge(LayoutRun& run, const calc::OrderLine& line) {
  if (!sums_kind(run.kind)) return;
  double p = line.quantity;
  // The base is the net reached so far, so successive surcharges build on each other: 5 percent on
  // 1000.00 adds 50.00, and a following 2 percent is taken from 1050.00 and adds 21.00.
  double a = calc::round_cents(run.order.net_total * p * 0.01);
  print_surcharge(run, line, p, run.order.net_total, a, true);
  // Both the printed line and the handed charge need the net before the surcharge, so they must
  // come before the addition.
  hand_charge(run, line, p, run.order.net_total, a);
  run.order.net_total += a;
  run.title_material(line.title_number) += a;
}

void print_base_surcharge(LayoutRun& run, const calc::OrderLine& line) {
  if (!sums_kind(run.kind)) return;
  if (line.kind != calc::KIND_BLOCK_SURCHARGE_W) {
    // Each opened base serves one ordinary surcharge; a second one without a new reset is ignored.
    // The W kind needs no open base, and since the base sums are not cleared here it can still
    // work on them.
    if (!run.base_open) return;
  }
  run.base_open = false;
  // With 200.00 material and 100.00 labour, 10 percent gives 20.00 for the material surcharge and
  // 30.00 for the other kinds.
  double b = line.kind == calc::KIND_BLOCK_MATERIAL_SURCHARGE ? run.base_material : run.base_material + run.base_labour;
  double p = line.quantity;
  double a = calc::round_cents(0.01 * b * p);
  print_surcharge(run, line, p, b, a, !run.ps.no_price_carry);
  hand_charge(run, line, p, b, a);
  run.order.net_total += a;
}

void print_subtotal(LayoutRun& run, const calc::OrderLine& line) {
  // Inside a bracket the net does not yet hold the bracket's amounts, so no subtotal is shown
  // there. The position only prints and changes no sum.
  if (!sums_kind(run.kind) || run.in_bracket || run.lump) return;
  print_rule_under_amount(run, RULE);
  run.newlines(1);
  run.line_start();
  run.text(blanks(21) + print::formatted("%50.50s", line_text(line).c_str()));
  run.line_end_control();
  print_long_text(run, line);
  run.control(pc::LINE_START);
  run.text(blanks(10) + print::amount_text(run.order.net_total, 9));
  run.newlines(1);
  run.control(pc::LINE_END);
  print_rule_under_amount(run, DOUBLE_RULE);
  run.newlines(1);
  if (run.kind == 0) print_spacing(run);
}

void page_number_position(LayoutRun& run, const calc::OrderLine& line) {
  // An override still waiting would be overwritten below. The line count is raised first, so that
  // the page it belongs to counts as full.
  if (run.ps.page_number_override) run.ps.line_no = int16_t(run.ps.line_no + 100);
  run.ps.page_number_override = true;
  run.ps.override_no = int16_t(line.quantity);
  run.override_page = run.ps.page_no;
}

}  // namespace

std::string line_text(const calc::OrderLine& line) {
  // A line without text blocks gives an empty string, which the callers' fixed-width formats turn
  // into 50 blanks, so the columns stay in place.
  return line.texts.empty() ? std::string() : print::field(line.texts[0].text, calc::TEXT_BLOCK_WIDTH);
}

std::string position_line(const LayoutRun& run, const calc::OrderLine& line, double quantity) {
  return print::formatted("%-7.7s", print::field(line.position_text, 7).c_str()) +
         print::number_text(quantity, 8, run.quantity_decimals) +
         print::formatted(" %4.4s %50.50s", print::field(line.unit, 4).c_str(), line_text(line).c_str());
}

void print_long_text(LayoutRun& run, const calc::OrderLine& line, int indent) {
  if (!run.long_texts) return;
  for (size_t i = 1; i < line.texts.size(); ++i) {
    std::string t = print::field(line.texts[i].text, calc::TEXT_BLOCK_WIDTH);
    // Only a block that equals the match over its full width is exchanged; a match inside a longer
    // line is left alone.
    if (!run.text_match.empty() && t.size() == calc::TEXT_BLOCK_WIDTH && t == run.text_match) t = run.text_replacement;
    // The line end goes before each block and not after it, so the last block stays open for the
    // price tail. A new page has already ended the line, and a second line end would leave a gap.
    if (run.page_check(0) == 0)
      run.newlines(1);
    else
      run.ps.line_no = int16_t(run.ps.line_no + 1);  // the line counts though the new page ended the last
    run.line_start();
    run.text(blanks(size_t(indent)) + print::formatted("%-50.50s", t.c_str()));
    run.line_end_control();
  }
}

void print_spacing(LayoutRun& run) {
  // The kind is not tested here; the callers ask for kind 0 first.
  for (int i = 0; i < run.line_spacing; ++i) run.newlines(1);
}

void print_position(LayoutRun& run, const calc::OrderLine& line) {
  // Positions must come in document order, because brackets, bases, groups and surcharges live in
  // the run from one call to the next.
  switch (line.kind) {
    case calc::KIND_ITEM:
    case calc::KIND_SERVICE:
    case calc::KIND_LABOUR:
    case calc::KIND_SPECIAL: print_priced(run, line); break;
    case calc::KIND_ITEM + calc::KIND_ALTERNATIVE_OFFSET:
    case calc::KIND_SERVICE + calc::KIND_ALTERNATIVE_OFFSET:
    case calc::KIND_LABOUR + calc::KIND_ALTERNATIVE_OFFSET: print_alternative(run, line); break;
    case calc::KIND_TEXT: print_text_position(run, line); break;
    case calc::KIND_ALT: print_alt_heading(run, line); break;
    case calc::KIND_TITLE:
    case calc::KIND_ALT_TITLE:
      // The name is recorded before print_title, which returns at once in kinds without printed
      // titles, so that the handed positions still find it.
      run.result.title_names[size_t(calc::title_slot(line.title_number))] =
          print::trimmed_field(line_text(line).c_str(), calc::TEXT_BLOCK_WIDTH);
      print_title(run, line);
      break;
    case calc::KIND_BLOCK_START:
      run.in_bracket = true;
      run.base_material = run.base_labour = run.bracket_material = run.bracket_labour = 0;
      break;
    case calc::KIND_BLOCK_END: print_bracket_end(run, line); break;
    case calc::KIND_BLOCK_RESET:
      run.base_open = true;
      // The bracket sums are left alone, so a surcharge base can start inside an open bracket
      // without losing what the bracket has gathered.
      run.base_material = run.base_labour = 0;
      break;
    case calc::KIND_GROUP_START:
      run.in_bracket = true;
      // The fresh memory removes the last group's position, so an empty group cannot print with an
      // old quantity.
      run.group = GroupMemory{};
      run.group.armed = true;
      run.base_material = run.base_labour = run.bracket_material = run.bracket_labour = 0;
      break;
    case calc::KIND_GROUP_END: print_group_end(run, line); break;
    // The percentage is kept as a whole number, so 12.5 works as 12. It applies to every position
    // priced until the end position sets it to 0.
    case calc::KIND_INCLUSIVE_START: run.percent_surcharge = int16_t(line.quantity); break;
    case calc::KIND_INCLUSIVE_END: run.percent_surcharge = 0; break;
    case calc::KIND_SUBTOTAL_NET:
    case calc::KIND_SUBTOTAL: print_subtotal(run, line); break;
    // Nothing is ejected here; the next page check finds the raised count and changes the page.
    case calc::KIND_PAGE: run.ps.line_no = int16_t(run.ps.line_no + 70); break;
    case calc::KIND_PAGE_NUMBER: page_number_position(run, line); break;
    case calc::KIND_SURCHARGE: print_net_surcharge(run, line); break;
    case calc::KIND_BLOCK_SURCHARGE:
    case calc::KIND_BLOCK_MATERIAL_SURCHARGE:
    case calc::KIND_BLOCK_SURCHARGE_W: print_base_surcharge(run, line); break;
    default: break;  // the alternative SOND position and unknown kinds print nothing
  }
}

}  // namespace layouts
