#pragma once
// Printing a document of an order: the dispatcher that picks the layout
// for a document kind and records afterwards what was printed, and the
// common layout of quotations, order confirmations, the invoices printed
// from an order's positions and price records.
//
// What a print records happens only after its output was delivered: a
// cancelled or failed printout records nothing (the in-memory totals of
// what was printed so far are all it leaves). The invoice run plugs its
// own recording in through the hooks below; it is then its one store
// transaction, done after the output succeeded.
#include <cstdint>
#include <string>
#include <vector>

#include "calc/order_document.h"
#include "print/page_state.h"

namespace layouts {

// Results of print_document / print_order_document.
constexpr int DOCUMENT_PRINTED = 0;
constexpr int DOCUMENT_NOT_PRINTED = 1;  // cancelled with ESC, failed output or refused by a hook

// What the totals block computed; read by the invoice run after the print.
struct DocumentTotals {
  double net_before_discount = 0;   // the positions' net (the fixed price when one is set)
  double discount_amount = 0;       // D
  double net_after_discount = 0;    // the VAT base
  double vat_amount = 0;            // V
  double gross_before_deposits = 0; // net_after_discount + V
  double deposit_paid = 0;          // deposits deducted (negative on a cancellation)
  double payable = 0;               // gross less deposits
  double cash_discount_amount = 0;  // S (0 when none is taken)
  // The last amount the block printed: payable less the cash discount
  // (this is "gross_total" as the totals block leaves it).
  double gross_total = 0;
};

// A priced position (kinds 1, 2 and 4) as printed, for the stock booking
// of the invoice kinds; handed over whether it printed or not.
struct StockPosition {
  char article_number[15];
  char supplier_number[5];
  int16_t kind = 0;
  int16_t jumbo_record = 0;
  double quantity = 0;  // as printed (measured on invoices, negative on cancellations)
  double total = 0;     // G
};

// A position with its own amount as it stands on paper (an article,
// service, labour or special position, a group's or a bracket's total),
// for the electronic invoice of the same document. Texts are CP437.
struct PrintedPosition {
  std::string position_text, text, long_text, unit, title;
  double quantity = 0, unit_price = 0, total = 0;
};
// A surcharge line added to the net ("ZU  ", "BZU ", "BZM ", "BZW ").
struct PrintedCharge {
  std::string text;
  double percent = 0, base = 0, amount = 0;
};

struct DocumentResult {
  DocumentTotals totals;
  std::vector<StockPosition> stock_positions;
  std::vector<PrintedPosition> positions;
  std::vector<PrintedCharge> charges;
  // The text of each title as the lines name it, printed or not.
  std::vector<std::string> title_names = std::vector<std::string>(calc::MAX_TITLES);
  bool completed = false;  // the layout ran to its end (no ESC)
};

// Where other parts plug in. None of them is needed for quotations, order
// confirmations and price records.
struct DocumentPrintHooks {
  // Invoice kinds (3, 4, 5, 13, 15, 16, 19, 20), before the layout: the
  // invoice number and print date. Non-zero: nothing is printed, 1.
  int (*before_invoice)(calc::OrderHeader& order, int16_t kind) = nullptr;
  // Invoice kinds, after the output was delivered: the whole recording.
  // Non-zero: print_document returns 1.
  int (*record_invoice)(calc::OrderHeader& order, int16_t kind, const DocumentResult& result) = nullptr;
  // Kinds whose layout lives elsewhere (1, 6, 7, 10, 11, 12, 18, 21):
  // prints the document (and records it, e.g. the blank form's status);
  // 0 or 1. Without it such a kind prints nothing and gives 1.
  int (*other_layout)(calc::OrderHeader& order, int16_t kind) = nullptr;
  // After the foot of a quotation: the cover sheet (it decides itself
  // whether the company prints one).
  void (*cover_sheet)(const calc::OrderHeader& order, const DocumentTotals& totals, print::PageState& ps) = nullptr;
  // After the foot of an invoice from an order: the architect's summary
  // sheet (it asks itself whether one is wanted).
  void (*summary_sheet)(const calc::OrderHeader& order, const DocumentTotals& totals, print::PageState& ps) = nullptr;
  // Invoice kinds, before anything else: whether the invoice can be
  // issued as the customer's format needs (the data it requires), and
  // what the customer's tax status sets in the order (no VAT under
  // reverse charge). Non-zero: nothing is printed, 1.
  int (*check_invoice)(calc::OrderHeader& order, int16_t kind) = nullptr;
  // Invoice kinds, after the recording: the electronic invoice of the
  // document as the customer's format asks.
  void (*after_invoice)(const calc::OrderHeader& order, int16_t kind, const DocumentResult& result) = nullptr;
  // Invoice kinds, in the totals block before the foot text: the lines the
  // tax law asks for (CP437), e.g. the company's tax number.
  std::vector<std::string> (*legal_lines)(const calc::OrderHeader& order, int16_t kind,
                                          const DocumentTotals& totals) = nullptr;
};
struct DocumentPrintState {
  DocumentPrintHooks hooks;
  DocumentResult last;  // of the last print_document
};
DocumentPrintState& document_print_state();
void reset_document_print_state();

// The dispatcher: reads the order's positions from its stored chain
// (re-reading the order record by its number), prints the kind's layout
// on printer 2 and records the outcome: the status letter ('A' quotation,
// 'B' order confirmation) written into the order record at once, or the
// invoice hook. 0 when printed and recorded, 1 otherwise. `result` (when
// given) receives the totals and the priced positions; so does
// document_print_state().last.
int print_document(calc::OrderHeader& order, int16_t kind, DocumentResult* result = nullptr);

// The order's positions from its stored chain, re-reading the order record
// by its number; 0, or DOCUMENT_NOT_PRINTED with the message shown.
int read_stored_positions(const calc::OrderHeader& order, std::vector<calc::OrderLine>& lines);

// Puts the cover sheet behind every quotation and offers the summary
// sheet after every invoice from an order.
void install_sheet_hooks();

// The common layout over given positions (kinds 0, 2, 3, 4, 5, 9, 13, 15,
// 16, 19, 20; 16 computes without output). Output goes to the job that is
// open (the caller selects the printer and finishes the printout). Fills
// the order's title sums, net total and current title as printed.
// DOCUMENT_PRINTED, or DOCUMENT_NOT_PRINTED when cancelled with ESC.
int print_order_document(calc::OrderHeader& order, int16_t kind, const std::vector<calc::OrderLine>& lines,
                         DocumentResult& result);

// The totals block alone (fixed price, discount, VAT, deposits, cash
// discount) without output: what the printed block shows for that net.
DocumentTotals compute_totals(const calc::OrderHeader& order, int16_t kind, double net_total);

// The status letter a successful print of the kind writes into the order
// record ('A', 'B', 'C'), or ' ' when the kind writes none here.
char status_letter_of(int16_t kind);

}  // namespace layouts
