#pragma once
// Orders and quotations on file: the header is one record of aufdat, the
// lines one chain of the linked-record store. A save writes the new chain
// beside the old one, then the order record, then frees the old chain, all
// in one store transaction: after a crash or a full disk the document is
// the old version or the new one, never a mix.
#include <cstdint>
#include <vector>

#include "calc/order_document.h"

namespace documents {

// Where the calculation and the measurement module plug in.
struct OrderStoreHooks {
  // Prices a loaded line again in restore mode (lines of kinds below 20;
  // see load_order_lines).
  void (*price_restored)(calc::OrderHeader& h, calc::OrderLine& line) = nullptr;
  // The measurement module's own handling of each loaded line (variant 2).
  void (*measurement_line)(calc::OrderHeader& h, calc::OrderLine& line) = nullptr;
  // Shows a store error of aufdat (the file error box); tests replace it.
  void (*file_error)(int file) = nullptr;
};
struct OrderStoreState {
  OrderStoreHooks hooks;
  bool quiet = false;  // no "Einen Moment bitte" window (batch use, tests)
};
OrderStoreState& order_store_state();
void reset_order_store_state();

constexpr int LOAD_FOR_ORDERS = 1;
constexpr int LOAD_FOR_MEASUREMENT = 2;

// Results beside 0 and the store's errors.
constexpr int ORDER_NUMBER_REFUSED = 210;  // no number could be taken (message shown)
constexpr int ORDER_CHAIN_FAILED = 211;    // the line chain could not be written

// Takes the next free order number for a new document, reserved at once:
// no other workstation gets it and no stored order holds it. Sets
// order_number and keep_number. 0, or ORDER_NUMBER_REFUSED with the
// message shown (counter at its end or damaged), or the store's error.
int reserve_order_number(calc::OrderHeader& h);

// Saves header and lines. The lines are summed with their prices kept
// (calc::sum_kept_line) and net, VAT, gross and the minutes stored as
// calc::store_totals gives them, the fixed price included. 0, or an error
// with the message shown; on any error the stored document is as it was
// before the save.
int save_order(calc::OrderDocument& doc, const char* wait_text = nullptr);
// The texts of the wait window of a stand-alone invoice.
constexpr const char* INVOICE_SAVING = "Die Rechnung wird gespeichert.";
constexpr const char* INVOICE_LOADING = "Die Rechnung wird eingelesen.";

// The header values of the order record in the working record of aufdat.
void header_from_record(calc::OrderHeader& h);
// The lines of the document whose order record is in the working record
// of aufdat (its chain ends are slots 43 and 44). Lines read before a
// stop are kept; ends with the empty line. 0, or -1 when the chain ended
// early (a foreign record, a read error, a broken link).
int load_order_lines(calc::OrderDocument& doc, int variant = LOAD_FOR_ORDERS, const char* wait_text = nullptr);
// Looks the order up by number and loads header and lines (`variant` and
// `wait_text` as for load_order_lines). 0, the store's error (101: no such
// order) or -1 as load_order_lines.
int load_order(calc::OrderDocument& doc, const char* order_number6, int variant = LOAD_FOR_ORDERS,
               const char* wait_text = nullptr);

// The one reader of stored chains (order overview, printing, closing):
// the lines of the chain first..last of owner `tag`, with their
// continuation blocks, as far as the chain holds (calc::read_order_chain
// tells the stops). Opens the line store when it is not open.
calc::ChainEnd read_stored_lines(int32_t first, int32_t last, int32_t tag, std::vector<calc::OrderLine>& out);
// The same for the order record image `record` of aufdat.
calc::ChainEnd read_stored_lines(const uint8_t* record, std::vector<calc::OrderLine>& out);

// Inserts the lines of the document whose order record image is `other`
// before line `at` of `doc` (the trailing empty line stays last),
// renumbers all lines and copies the Jumbo compositions of the copied
// Jumbo lines to this document's number. The number of lines copied, or
// -1 when nothing could be read.
int copy_order_lines(calc::OrderDocument& doc, size_t at, const uint8_t* other);

}  // namespace documents
