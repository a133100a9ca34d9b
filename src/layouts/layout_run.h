#pragma once
// The state of one printout of the common layout, shared by the position
// printers and the totals block. Everything here is reset at the start of
// a document; nothing outlives it but what it leaves in the order (title
// sums, net total, current title) and in the result.
#include <array>
#include <initializer_list>
#include <string>

#include "calc/order_document.h"
#include "layouts/document_print.h"
#include "print/page_state.h"

namespace layouts {

constexpr char RULE = char(0xC4);
constexpr char DOUBLE_RULE = char(0xCD);

inline bool in_kinds(int16_t k, std::initializer_list<int16_t> kinds) {
  for (int16_t x : kinds)
    if (x == k) return true;
  return false;
}
inline std::string blanks(size_t n) { return std::string(n, ' '); }
// A switch of the company parameters ("J" is on).
bool company_switch(int slot);

// Which kinds of document print what (the table of each position kind).
bool kind_in_common_layout(int16_t kind);  // 0, 2-5, 9, 13, 15, 16, 19, 20
bool is_invoice_kind(int16_t kind);         // the kinds the invoice run records

struct GroupMemory {
  bool armed = false;  // a GBA waits for its first position
  std::string position_text, text, unit;
  double quantity = 0;
  // The kind of the position remembered; a text kind while none is, so
  // that a group without a priced position prints and adds nothing.
  int16_t kind = calc::KIND_TEXT;
};

struct LayoutRun {
  calc::OrderHeader& order;
  int16_t kind;
  DocumentResult& result;
  print::PageState ps;
  bool silent = false;  // the cancellation without printout: computes, prints nothing
  bool lump = false;    // a fixed price is set
  int line_spacing = 0;
  int quantity_decimals = 2;
  bool long_texts = false;
  bool titles_printed = false;  // TIT and ATIT print in this kind
  bool totals_on_new_page = false;
  std::string text_match, text_replacement;  // invoices from orders: one long-text line replaced

  bool in_bracket = false, base_open = false;
  double bracket_material = 0, bracket_labour = 0, base_material = 0, base_labour = 0;
  int16_t percent_surcharge = 0;
  GroupMemory group;
  std::array<std::string, calc::MAX_TITLES> title_names{};
  // The page whose head a page-number position numbers; -1 when none waits.
  int override_page = -1;

  LayoutRun(calc::OrderHeader& o, int16_t k, DocumentResult& r) : order(o), kind(k), result(r) {}

  // Output helpers: nothing reaches the sink for a silent run.
  void line_start();  // margin and the line-start control
  void line_end_control();
  void control(int code);
  void text(const std::string& s);
  void newlines(int n);  // line ends, counted in line_no
  int page_check(int lines_needed);

  double quantity_of(const calc::OrderLine& line) const;
  double& title_material(int t) { return order.title_sums[calc::title_slot(t)].material_sales; }
  double& title_labour(int t) { return order.title_sums[calc::title_slot(t)].labour_sales; }
};

// Positions (position_print.cpp).
void print_position(LayoutRun& run, const calc::OrderLine& line);
// The totals block with the foot text and page foot (totals_block.cpp).
void print_totals_block(LayoutRun& run);

// M and L of a priced position as printed: the list-price adjustment (not
// for labour-only positions), then the percentage surcharge of an open IZA.
struct UnitPrices {
  double material = 0, labour = 0;
};
UnitPrices printed_prices(const LayoutRun& run, const calc::OrderLine& line, bool labour_only);

// Shared pieces of lines.
void print_title_total_line(LayoutRun& run, int t);
void print_rule_under_amount(LayoutRun& run, char c);  // 13 rule characters under the total column
std::string position_line(const LayoutRun& run, const calc::OrderLine& line, double quantity);
std::string line_text(const calc::OrderLine& line);  // the 50 characters of the first block
void print_long_text(LayoutRun& run, const calc::OrderLine& line, int indent = 21);
void print_spacing(LayoutRun& run);  // the quotation line spacing (quotations only)

}  // namespace layouts
