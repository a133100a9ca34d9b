// The calculation menu and its scheme screens. Each scheme is run as the
// calculation core wants it: a sums-only run shows the state the last
// calculation left, accepting the screen (F1) runs the scheme's code and
// shows the result again, until the screen is left with ESC. A typed
// percentage is taken into the header only when the core accepts it, so
// a divisor of zero or below never reaches a calculation; a figure that
// came out 0 for a divisor within ±0.009 is told on the screen.
#include "orders/calculation_menu.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "calc/article_prices.h"
#include "calc/order_calculation.h"
#include "documents/order_defaults.h"
#include "documents/order_store.h"
#include "orders/price_updates.h"
#include "orders/f9_functions.h"
#include "store/company_settings.h"
#include "tools/tool_windows.h"
#include "ui/box_scope.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

using calc::OrderDocument;
using calc::OrderHeader;
using calc::PercentField;

constexpr int FIELD_FG = 0, FIELD_BG = 3, TEXT_FG = 0, TEXT_BG = 7;
// An 11-character label from column 55 ends at column 65, so the values at 67 stay one blank apart
// from it.
constexpr int LABEL_COL = 55, VALUE_COL = 67, LUMP_COL = 68;
// The message fills columns 0 to 54 and so stops right before the labels at column 55.
constexpr int REASON_ROW = 5, REASON_COL = 0, REASON_WIDTH = 55;
constexpr const char* RECALCULATE_PRICES = " Sollen die Verkaufspreise neu berechnet werden (J/N) : ";
// The trailing blanks hold the text at the left, since draw_figures prints the title with %45.45s,
// which sets shorter texts to the right.
constexpr const char* WHOLE_ORDER_TEXT = "Auftrag kalkulieren (alle Titel)            ";

// The values are the item numbers of the scheme menus: calculation_menu casts the choice straight
// to Scheme. A new scheme therefore needs the same place here and in ORDER_SCHEMES and
// TITLE_SCHEMES.
enum Scheme { BASIC = 1, SURCHARGE, PROFIT, COST, SHARE, FIXED };

// The code a scheme runs when its screen is accepted.
int code_of(Scheme s) {
  switch (s) {
    case BASIC: return calc::CODE_BASIC;
    case SURCHARGE: return calc::MODE_SURCHARGE;
    case PROFIT: return calc::MODE_PROFIT;
    case SHARE: return calc::MODE_SHARE;
    // COST only changes the minute rate and the material cost, which a sums-only run picks up.
    // FIXED does not come here: run_scheme chooses its code itself.
    default: return calc::CODE_SUMS_ONLY;
  }
}

// The two profit fields are refused for reaching 100 %, the share with a sentence of its own. The
// default serves the surcharges of the title and of the scheme as well as the material cost.
const char* refusal_of(PercentField f) {
  switch (f) {
    case PercentField::PROFIT_MATERIAL:
    case PercentField::PROFIT_LABOUR: return "Ein Gewinn von 100 % oder mehr ist nicht möglich !"_cp;
    case PercentField::SHARE: return "Dieser Anteil ist nicht möglich !";
    default: return "Ein Zuschlag von -100 % oder weniger ist nicht möglich !"_cp;
  }
}

// One input row of a scheme screen. Either `value` or `basis` is set, and `basis` decides how the
// row is drawn, edited and checked. The pointers lead straight to the live figure, so an accepted
// entry needs no copying back.
struct SchemeField {
  const char* label;            // 11 characters at column 55
  double* value = nullptr;      // a double, or
  int16_t* basis = nullptr;     // the price basis
  int width = 7, decimals = 2;
  const char* unit = " %";      // after the value
  std::optional<PercentField> check;
  unsigned help = 0;
};

// Builds the rows of a scheme with pointers into the header's current title and the shared
// calculation state. The list must not outlive `h`, and it keeps pointing at the old title if
// current_title changes while it is in use.
std::vector<SchemeField> fields_of(Scheme s, OrderHeader& h) {
  calc::TitleParams& t = h.titles[calc::title_slot(h.current_title)];
  calc::SchemeParameters& p = calc::calc_state().scheme;
  // The time surcharge is a value of the header and not of a title, so it is offered only when the
  // whole order is calculated.
  const bool order_level = h.calculation_level != 2;
  const SchemeField lump{"Pauschal DM", &h.lump_sum, nullptr, 9, 2, "", std::nullopt, HELP_SCHEME_FIELDS + 1};
  const SchemeField time{"Zuschl.Zeit", &h.time_surcharge_percent, nullptr, 7, 2, " %", std::nullopt,
                         HELP_SCHEME_FIELDS + 2};
  const SchemeField rate{"Lohnminute ", &t.minute_rate, nullptr, 6, 2, " DM", std::nullopt, HELP_SCHEME_FIELDS + 5};
  const SchemeField cost{"Mat.Kosten ", &t.material_cost, nullptr, 7, 2, " %", PercentField::MATERIAL_COST,
                         HELP_SCHEME_FIELDS + 7};
  // The lump sum comes first in every scheme, because the index in the list is also the screen row
  // and row 0 belongs to it. scheme_screen relies on this when it starts at index 1.
  std::vector<SchemeField> f{lump};
  switch (s) {
    case BASIC:
      if (order_level) f.push_back(time);
      f.push_back({"Zuschl.Mat.", &t.material_surcharge, nullptr, 7, 2, " %", PercentField::TITLE_MATERIAL,
                   HELP_SCHEME_FIELDS + 3});
      f.push_back({"Zuschl.Lohn", &t.labour_surcharge, nullptr, 7, 2, " %", PercentField::TITLE_LABOUR,
                   HELP_SCHEME_FIELDS + 4});
      f.push_back(rate);
      // The basis is the one whole number among the fields: it fills `basis` and leaves `value`
      // null, and acceptable checks it without a PercentField.
      f.push_back({"Basis(0-4) ", nullptr, &h.price_basis, 1, 0, "", std::nullopt, HELP_SCHEME_FIELDS + 6});
      f.push_back(cost);
      break;
    case SURCHARGE:
      if (order_level) f.push_back(time);
      f.push_back({"Zuschl.Mat.", &p.surcharge_material, nullptr, 7, 2, " %", PercentField::SURCHARGE_MATERIAL,
                   HELP_SCHEME_FIELDS + 8});
      f.push_back({"Zuschl.Lohn", &p.surcharge_labour, nullptr, 7, 2, " %", PercentField::SURCHARGE_LABOUR,
                   HELP_SCHEME_FIELDS + 9});
      break;
    case PROFIT:
      f.push_back({"Gewinn Mat.", &p.profit_material, nullptr, 7, 2, " %", PercentField::PROFIT_MATERIAL,
                   HELP_SCHEME_FIELDS + 10});
      f.push_back({"Gewinn Lohn", &p.profit_labour, nullptr, 7, 2, " %", PercentField::PROFIT_LABOUR,
                   HELP_SCHEME_FIELDS + 11});
      break;
    case COST:
      f.push_back(rate);
      f.push_back(cost);
      break;
    case SHARE:
      f.push_back({"+- Material", &p.share_material, nullptr, 7, 2, " %", PercentField::SHARE, HELP_SCHEME_FIELDS + 12});
      f.push_back({"+- Lohn    ", &p.share_labour, nullptr, 7, 2, " %", PercentField::SHARE, HELP_SCHEME_FIELDS + 13});
      break;
    case FIXED: break;
  }
  return f;
}

int row_of(size_t i) { return int(i); }  // Pauschal DM on row 0, the scheme's fields below
int col_of(size_t i) { return i == 0 ? LUMP_COL : VALUE_COL; }

// Shows the stored value, not what is being typed. The unit is written in the text colours right
// after the field, so its column follows from the printed width.
void draw_value(const SchemeField& f, int row, int col) {
  ui::save_attribute();
  ui::set_colours(FIELD_FG, FIELD_BG);
  ui::set_cursor(row, col);
  if (f.basis) ui::print_at_cursor("%d", int(*f.basis));
  else ui::print_at_cursor("%*.*f", f.width, f.decimals, *f.value);
  ui::set_colours(TEXT_FG, TEXT_BG);
  ui::write_text(f.unit);
  ui::restore_attribute();
}

void draw_fields(const std::vector<SchemeField>& fields) {
  ui::save_attribute();
  ui::set_colours(TEXT_FG, TEXT_BG);
  // Rows 1 to 6 are blanked because the schemes differ in length: the basic one at order level
  // fills all six below the lump sum, the cost scheme just two.
  for (int r = 1; r <= 6; ++r) {
    ui::set_cursor(r, LABEL_COL);
    ui::repeat_char(' ', 78 - LABEL_COL);
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    ui::set_cursor(row_of(i), LABEL_COL);
    ui::write_text(fields[i].label);
    draw_value(fields[i], row_of(i), col_of(i));
  }
  ui::restore_attribute();
}

void print_time(int col, double minutes) {
  // Rounding to whole minutes comes before the split, so 119.6 becomes 120 and prints as 2:00, not
  // as 1:60. The sign is dropped.
  long m = std::lround(std::fabs(minutes));
  ui::set_cursor(7, col);
  ui::print_at_cursor("%4ld:%02ld", m / 60, m % 60);
}

void draw_figures(const OrderHeader& h, const std::string& title, const calc::CalcFigures& f) {
  ui::save_attribute();
  ui::set_colours(FIELD_FG, FIELD_BG);
  ui::set_cursor(0, 9);
  ui::print_at_cursor("%45.45s", title.c_str());
  const calc::FigureRow* rows[3] = {&f.material, &f.labour, &f.total};
  for (int r = 0; r < 3; ++r) {
    ui::set_cursor(2 + r, 11);
    ui::print_at_cursor("%9.2f", rows[r]->sales);
    ui::set_cursor(2 + r, 23);
    ui::print_at_cursor("%9.2f", rows[r]->cost);
    ui::set_cursor(2 + r, 35);
    ui::print_at_cursor("%9.2f", calc::round_cents(rows[r]->profit()));
    ui::set_cursor(2 + r, 46);
    ui::print_at_cursor("%8.2f", rows[r]->margin);
  }
  print_time(11, f.work_minutes);
  print_time(28, f.travel_minutes);
  print_time(46, f.all_minutes());
  // Why a figure is 0 where a quotient was due.
  ui::set_colours(15, 4);
  ui::set_cursor(REASON_ROW, REASON_COL);
  std::string reason;
  // Several reasons can be set at once, but there is one row: the lowest set bit that has a text
  // wins. The shift past bit 31 gives 0 and ends the loop.
  for (uint32_t bit = 1; bit != 0 && reason.empty(); bit <<= 1)
    if (calc::calc_reasons() & bit) reason = calc::calc_reason_text(bit);
  if (reason.empty()) ui::set_colours(TEXT_FG, TEXT_BG);
  // Padding to the full width wipes a longer message of the run before, and gives write_text_n the
  // 55 characters it is told to read. With no reason the row is blanked in the normal text
  // colours.
  reason.resize(REASON_WIDTH, ' ');
  ui::write_text_n(reason.data(), REASON_WIDTH);
  (void)h;
  ui::restore_attribute();
}

// "Info aus Parameterdatei": the company's calculation parameters, taken
// into the current title when confirmed.
void company_parameters_info(OrderHeader& h) {
  const calc::OrderDefaults d = documents::company_order_defaults();
  const double rate = calc::labour_minute_rate(d.base_minute_rate, d.overhead1, d.overhead2);
  ui::BoxScope box;
  if (!box.open(9, 14, 16, 65, 0, 7, 1, false, ui::SHADOW_ON)) return;
  ui::write_window_title(" Info aus Parameterdatei ", 0, 7);
  ui::set_cursor(0, 2);
  ui::print_at_cursor("Zuschlag Material : %8.2f %%", d.material_surcharge);
  ui::set_cursor(1, 2);
  ui::print_at_cursor("Zuschlag Lohn     : %8.2f %%", d.labour_surcharge);
  ui::set_cursor(2, 2);
  // The text from currency_in is used as the format, so its percent signs must stay doubled. The
  // temporary string lives until the print call has returned.
  ui::print_at_cursor(store::currency_in("Lohnminute        : %8.2f DM (%.2f + %.2f %% + %.2f %%)").c_str(), rate, d.base_minute_rate, d.overhead1,
                      d.overhead2);
  ui::set_cursor(3, 2);
  ui::print_at_cursor("Materialkosten    : %8.2f %%", d.material_cost);
  if (ui::ask_yes_no(" Werte in den Titel übernehmen (J/N) : "_cp, 'N') != 'J') return;
  calc::TitleParams& t = h.titles[calc::title_slot(h.current_title)];
  t.material_surcharge = d.material_surcharge;
  t.labour_surcharge = d.labour_surcharge;
  // The title gets the rate worked out from the base rate and both overheads; those three are
  // shown only for information.
  t.minute_rate = rate;
}

// Tells the user itself why a value is refused, so the caller just keeps the cursor in place. A
// field without a check, such as the lump sum or the minute rate, takes what was typed.
bool acceptable(const SchemeField& f, double v) {
  if (f.basis) {
    if (calc::price_basis_acceptable(int(v))) return true;
    (void)ui::show_error_text("Die Basis geht nur von 0 bis 4 !");
    return false;
  }
  if (!f.check || calc::percent_acceptable(*f.check, v)) return true;
  (void)ui::show_error_text(refusal_of(*f.check));
  return false;
}

// The screen of one scheme over the figures; ui::EDIT_F1 (accepted) or
// ui::EDIT_ESC.
int scheme_screen(Scheme s, OrderHeader& h, const std::string& title, const calc::CalcFigures& figures) {
  // The shares start from 0 each time the screen opens. run_scheme has already recalculated with
  // the accepted ones by then, so a second F1 does not apply the same share again.
  if (s == SHARE) calc::calc_state().scheme.share_material = calc::calc_state().scheme.share_labour = 0;
  std::vector<SchemeField> fields = fields_of(s, h);
  const size_t first = s == FIXED ? 0 : 1;  // the fixed price is edited only on its own screen
  draw_figures(h, title, figures);
  draw_fields(fields);
  size_t current = fields.size() > first ? first : 0;
  for (;;) {
    SchemeField& f = fields[current];
    // The editor works on copies, so neither ESC nor a refused entry reaches the header or the
    // calculation state.
    double entry = f.basis ? double(*f.basis) : *f.value;
    int16_t basis_entry = f.basis ? *f.basis : 0;
    ui::FieldSpec input;
    input.row = int16_t(row_of(current));
    input.column = int16_t(col_of(current));
    input.width = int16_t(f.width);
    input.decimals = int16_t(f.decimals);
    if (f.basis) {
      input.type = ui::FIELD_INT;
      input.data = &basis_entry;
    } else {
      input.type = ui::FIELD_DOUBLE;
      input.data = &entry;
    }
    int result = ui::edit_field(input);
    if (f.basis) entry = basis_entry;
    // ESC leaves before the check, so an unacceptable entry cannot hold the user on the screen.
    // Other keys act only once the value has passed.
    if (result == ui::EDIT_ESC) return ui::EDIT_ESC;
    // A refused entry stays out of the header and the cursor stays; a
    // value the last calculation derived is checked as well, since F1
    // would run the scheme with it.
    draw_value(f, row_of(current), col_of(current));
    if (!acceptable(f, entry)) continue;
    if (f.basis) *f.basis = basis_entry;
    else *f.value = entry;
    switch (result) {
      case ui::EDIT_ENTER:
      case ui::EDIT_DOWN:
        if (current + 1 < fields.size()) ++current;
        break;
      case ui::EDIT_UP:
        // Stopping at `first` keeps the lump sum on row 0 out of reach in every scheme but the
        // fixed price.
        if (current > first) --current;
        break;
      case ui::EDIT_HELP: (void)ui::show_help(uint16_t(f.help)); break;
      case ui::EDIT_F9:
        if (special_functions_with("Info aus Parameterdatei", HELP_CALCULATION_FUNCTIONS)) {
          company_parameters_info(h);
          // The rows point into the title that was just changed, so drawing them again is enough
          // and the list need not be rebuilt.
          draw_fields(fields);
        }
        break;
      case ui::EDIT_F1: return ui::EDIT_F1;
      default: break;
    }
  }
}

// The core's recalculation behind "Einen Moment bitte".
calc::CalcFigures recalculate(OrderDocument& doc, int code) {
  ui::BoxScope box;
  // The box is only a notice: in quiet mode, or when it cannot be opened, the calculation still
  // runs.
  if (!documents::order_store_state().quiet && box.open(9, 20, 12, 59, 0, 7, 1, false, ui::SHADOW_ON)) {
    ui::set_cursor(0, 1);
    ui::write_text("    Einen Moment bitte !");
    ui::set_cursor(1, 1);
    ui::write_text("Auftrag wird neu kalkuliert.");
  }
  // Reasons are cleared before the run, so that draw_figures explains the figures of this run and
  // not of an earlier one.
  calc::clear_calc_reasons();
  return calc::recalculate_order(doc.header, doc.lines, code);
}

// Codes 15 and 98 change the sale prices only when the user says so.
int confirmed(int code) {
  // A refusal turns the code into a sums-only run, so the screen still gets fresh figures. Other
  // codes pass without a question.
  if (code != calc::CODE_BASIC && code != calc::MODE_SHARE) return code;
  return ui::ask_yes_no(RECALCULATE_PRICES, 'N') == 'J' ? code : calc::CODE_SUMS_ONLY;
}

// Each pass calculates first and then shows the screen, so the code chosen after F1 takes effect
// at the top of the next pass. The first pass only sums, and ESC ends the loop without another
// run.
void run_scheme(OrderDocument& doc, Scheme s) {
  OrderHeader& h = doc.header;
  if (!tools::open_window_image(CALCULATION_WINDOW)) return;
  int code = calc::CODE_SUMS_ONLY;
  for (;;) {
    calc::CalcFigures figures = recalculate(doc, confirmed(code));
    const std::string title = h.calculation_level == 2 ? calc::title_text_of(h, doc.lines) : WHOLE_ORDER_TEXT;
    if (scheme_screen(s, h, title, figures) != ui::EDIT_F1) break;
    if (s == FIXED) {
      // The fixed price splits the sales; the line prices follow the
      // profit percentages it gives when the user wants them to.
      (void)recalculate(doc, calc::CODE_SUMS_ONLY);
      // The question is put here because confirmed lets MODE_PROFIT through unasked. The sums-only
      // run above must come first, as it supplies the percentages that MODE_PROFIT then works
      // with.
      code = ui::ask_yes_no(RECALCULATE_PRICES, 'N') == 'J' ? calc::MODE_PROFIT : calc::CODE_SUMS_ONLY;
    } else {
      code = code_of(s);
      // Accepting any other scheme gives up a fixed price, which would otherwise still stand in
      // the header for the next run.
      h.lump_sum = 0;
    }
  }
  ui::close_window();
}

// Entry 0 is the heading of the menu, so item n stands at index n and equals the Scheme value n.
const char* const ORDER_SCHEMES[] = {
    "Auftrags-Kalkulation",    "Grundeinstellung",        "Zuschlagkalkulation", "Gewinnkalkulation",
    "Selbstkostenkalkulation", "Gewinnanteilkalkulation", "Festpreis (Pauschal)",
};
const char* const TITLE_SCHEMES[] = {
    "Titel-Kalkulation",       "Grundeinstellung",        "Zuschlagkalkulation", "Gewinnkalkulation",
    "Selbstkostenkalkulation", "Gewinnanteilkalkulation",
};

const char* const COMMANDS[] = {
    "Kalkulation",
    "Auftrag      kalkulieren",
    "Titel        kalkulieren",
    "Zeile        kalkulieren",
    "Preisänderungen einlesen"_cp,
    "Objektpreise    einlesen",
};

}  // namespace

void calculation_menu(OrderDocument& doc, int level) {
  OrderHeader& h = doc.header;
  // Any level but 2 counts as the whole order. run_scheme and fields_of read the level from the
  // header, so it has to be set before a scheme runs.
  h.calculation_level = int16_t(level == 2 ? 2 : 1);
  if (h.calculation_level == 1) h.current_title = 0;
  ui::MenuTable table = h.calculation_level == 1 ? ORDER_SCHEMES : TITLE_SCHEMES;
  // Titles have no fixed price, so the sixth item is missing there and FIXED cannot be chosen.
  const int items = h.calculation_level == 1 ? 6 : 5;
  int choice = 1;
  for (;;) {
    int r = ui::pull_down_menu(table, items, choice, 3, 30, 0, HELP_CALCULATION_SCHEMES);
    ui::close_window();
    if (r == ui::MENU_CANCEL) break;
    if (r < 1 || r > items) continue;  // no neighbour menus here
    choice = r;
    run_scheme(doc, Scheme(choice));
  }
  // On leaving the menu, the lines whose kind lies between empty and text are priced again with
  // the header as the schemes left it; empty lines and those from KIND_TEXT upwards are passed
  // over.
  for (calc::OrderLine& line : doc.lines)
    if (line.kind > calc::KIND_EMPTY && line.kind < calc::KIND_TEXT) calc::price_line(h, line);
  h.changed = true;
}

// The menu closes before the chosen command opens its own windows. Both price imports ask first
// with N as the default, and ESC or any other result changes nothing.
void calculation_commands(OrderDocument& doc, size_t& current) {
  int choice = ui::pull_down_menu(COMMANDS, 5, 1, 3, 20, 0, HELP_CALCULATION_COMMANDS);
  ui::close_window();
  switch (choice) {
    case 1: calculation_menu(doc, 1); break;
    case 2: calculation_menu(doc, 2); break;
    case 3: line_calculation(doc, current); break;
    case 4:
      if (ui::ask_yes_no("Wirklich neue Preise einlesen (J/N) ", 'N') == 'J') {
        (void)update_line_prices(doc);
        doc.header.changed = true;
      }
      break;
    case 5:
      if (ui::ask_yes_no("Wirklich Objektpreise einlesen (J/N) ", 'N') == 'J') {
        (void)update_object_prices(doc);
        doc.header.changed = true;
      }
      break;
    default: break;
  }
}

}  // namespace orders
