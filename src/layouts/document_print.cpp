// The dispatcher: positions from the stored chain, the layout of the kind
// on the document printer, and what a print records, in this order:
// output delivered first, recording afterwards, so that a cancelled or
// failed printout leaves the order record as it was.
#include "layouts/document_print.h"

#include <vector>

#include "documents/order_store.h"
#include "layouts/layout_run.h"
#include "layouts/order_sheets.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace layouts {

namespace {

namespace O = slots::aufdat;

DocumentPrintState g_state;

constexpr int DOCUMENT_PRINTER = 2;

const char* ORDER_MISSING = "Auftrag nicht vorhanden !";

// The order record as stored now, by its number, into `image`.
int read_order_record(const calc::OrderHeader& order, std::vector<uint8_t>& image) {
  image.assign(size_t(store::WORK_RECORD_SIZE), ' ');
  return store::read_by_fields(store::F_AUFDAT, 1, {{O::AUFTRAGSNR, order.order_number, 6}}, image.data());
}

// The status letter into the order record, re-read by the order number
// and rewritten at once (only the status field is merged).
int write_status(const calc::OrderHeader& order, char letter) {
  store::LockScope lock(2);
  int rc = store::read_by_fields(store::F_AUFDAT, 1, {{O::AUFTRAGSNR, order.order_number, 6}},
                                 store::record_of(store::F_AUFDAT));
  if (rc != 0) return rc;
  store::take_before_image(store::F_AUFDAT);
  store::set_text(store::F_AUFDAT, O::STATUS, std::string(1, letter));
  return store::save_working_record(store::F_AUFDAT);
}

print::JobTitle job_title_of(const calc::OrderHeader& order, int16_t kind) {
  print::PageState ps;
  ps.kind = kind;
  std::string title = print::document_title(order, ps);
  size_t cut = title.find(" - Nr.");
  if (cut != std::string::npos) title.resize(cut);
  bool by_invoice = is_invoice_kind(kind);
  return print::JobTitle{title, print::trimmed_field(by_invoice ? order.invoice_number : order.order_number, 6),
                         print::print_engine().print_date};
}

}  // namespace

DocumentPrintState& document_print_state() { return g_state; }
void reset_document_print_state() { g_state = DocumentPrintState{}; }

char status_letter_of(int16_t kind) {
  switch (kind) {
    case 0: return 'A';
    case 2: return 'B';
    case 8: return 'C';
    default: return ' ';
  }
}

int read_stored_positions(const calc::OrderHeader& order, std::vector<calc::OrderLine>& lines) {
  std::vector<uint8_t> image;
  int rc = read_order_record(order, image);
  if (rc == store::ERR_NOT_FOUND) {
    (void)ui::show_error_text(ORDER_MISSING);
    return DOCUMENT_NOT_PRINTED;
  }
  if (rc != 0) {
    (void)ui::report_file_error(store::F_AUFDAT);
    return DOCUMENT_NOT_PRINTED;
  }
  // A chain that ends early prints what could be read; the totals follow
  // from those positions.
  (void)documents::read_stored_lines(image.data(), lines);
  return 0;
}

namespace {

// The blank form on the first printer; its status letter once delivered.
int print_stored_blank_form(calc::OrderHeader& order) {
  std::vector<calc::OrderLine> lines;
  if (read_stored_positions(order, lines) != 0) return DOCUMENT_NOT_PRINTED;
  if (print::select_printer(1, job_title_of(order, 8)) != print::PRINT_OK) {
    (void)print::finish_printout(false);
    return DOCUMENT_NOT_PRINTED;
  }
  if (print_blank_form(order, lines) != DOCUMENT_PRINTED) {
    (void)print::finish_printout(false);
    return DOCUMENT_NOT_PRINTED;
  }
  if (print::finish_printout(true) != print::PRINT_OK) return DOCUMENT_NOT_PRINTED;
  if (write_status(order, status_letter_of(8)) != 0) {
    (void)ui::report_file_error(store::F_AUFDAT);
    return DOCUMENT_NOT_PRINTED;
  }
  order.state = status_letter_of(8);
  return DOCUMENT_PRINTED;
}

}  // namespace

int print_document(calc::OrderHeader& order, int16_t kind, DocumentResult* out) {
  DocumentPrintHooks& hooks = g_state.hooks;
  g_state.last = DocumentResult{};
  if (kind == 8) return print_stored_blank_form(order);
  if (!kind_in_common_layout(kind)) {
    int rc = hooks.other_layout ? hooks.other_layout(order, kind) : DOCUMENT_NOT_PRINTED;
    return rc == 0 ? DOCUMENT_PRINTED : DOCUMENT_NOT_PRINTED;
  }

  std::vector<calc::OrderLine> lines;
  if (read_stored_positions(order, lines) != 0) return DOCUMENT_NOT_PRINTED;

  bool invoice = is_invoice_kind(kind);
  if (invoice && hooks.check_invoice && hooks.check_invoice(order, kind) != 0) return DOCUMENT_NOT_PRINTED;
  if (invoice && hooks.before_invoice && hooks.before_invoice(order, kind) != 0) return DOCUMENT_NOT_PRINTED;

  bool silent = kind == 16;
  if (!silent && print::select_printer(DOCUMENT_PRINTER, job_title_of(order, kind)) != print::PRINT_OK) {
    (void)print::finish_printout(false);
    return DOCUMENT_NOT_PRINTED;
  }
  DocumentResult& result = g_state.last;
  int layout = print_order_document(order, kind, lines, result);
  if (out) *out = result;
  if (layout != DOCUMENT_PRINTED) {
    (void)print::finish_printout(false);  // what a printer has been given stays given
    return DOCUMENT_NOT_PRINTED;
  }
  if (!silent && print::finish_printout(true) != print::PRINT_OK) return DOCUMENT_NOT_PRINTED;

  if (invoice) {
    if (hooks.record_invoice && hooks.record_invoice(order, kind, result) != 0) return DOCUMENT_NOT_PRINTED;
    if (hooks.after_invoice) hooks.after_invoice(order, kind, result);
    return DOCUMENT_PRINTED;
  }
  char letter = status_letter_of(kind);
  if (letter == ' ') return DOCUMENT_PRINTED;
  if (write_status(order, letter) != 0) {
    (void)ui::report_file_error(store::F_AUFDAT);
    return DOCUMENT_NOT_PRINTED;
  }
  order.state = letter;
  return DOCUMENT_PRINTED;
}

}  // namespace layouts
