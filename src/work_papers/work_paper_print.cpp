// The working papers as the document printer reaches them: the order's
// lines from its stored chain, the printer of the kind, the layout, and
// the job delivered (or discarded after ESC).
#include <vector>

#include "documents/order_store.h"
#include "layouts/document_print.h"
#include "personnel/bonus_settlement.h"
#include "platform/cp437.h"
#include "print/page_model.h"
#include "print/print_engine.h"
#include "slots/aufdat.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "ui/messages.h"
#include "work_papers/work_papers.h"

namespace work_papers {

namespace {

constexpr int DELIVERY_NOTE_PRINTER = 2;  // the firm's letter paper
constexpr int WORK_PAPER_PRINTER = 1;

// Holds the hook that was installed before ours; hook() falls back on it.
WorkPapersState g_state;

// Finds the order's record by its six-character number and follows the chain of lines from that
// record. Only a failed read of the record itself is returned, so 0 can also come with few lines
// or none.
int stored_lines(const calc::OrderHeader& order, std::vector<calc::OrderLine>& lines) {
  std::vector<uint8_t> image(size_t(store::WORK_RECORD_SIZE), ' ');
  int rc = store::read_by_fields(store::F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, order.order_number, 6}},
                                 image.data());
  if (rc != 0) return rc;
  // A chain that ends early prints what could be read.
  (void)documents::read_stored_lines(image.data(), lines);
  return 0;
}

// The default stands for both delivery notes. The labour evaluation does not get here, since
// print_work_paper handles it before a job title is needed.
const char* job_name(int16_t kind) {
  switch (kind) {
    case print::kind::SITE_DESCRIPTION: return "Baustellenbeschreibung";
    case print::kind::PRE_CALCULATION: return "Vorkalkulation";
    case print::kind::BONUS_EVALUATION: return "Prämienauswertung"_cp;
    case print::kind::MATERIAL_USAGE: return "Materialeinsatz-Liste";
    default: return "Lieferschein";
  }
}

// Fits the header and lines into the document that the personnel module prints from. The caller's
// lines are moved away and must not be used afterwards. Only the site sums and the net total are
// copied back to the order, also when the printout was cancelled.
int bonus_evaluation(calc::OrderHeader& order, std::vector<calc::OrderLine>& lines) {
  calc::OrderDocument doc;
  doc.header = order;
  doc.lines = std::move(lines);  // valued on this copy
  print::PageState ps = print::start_page_state(print::kind::BONUS_EVALUATION, 0);
  print::print_page_head(doc.header, ps);
  double target = 0;
  int rc = personnel::print_bonus_evaluation(doc, ps, target);
  order.title_sums[0] = doc.header.title_sums[0];
  order.net_total = doc.header.net_total;
  return rc == 0 ? PAPER_PRINTED : PAPER_CANCELLED;
}

// The bonus evaluation empties `lines` and the site description gets a copy of them, so the caller
// should treat the vector as used up after this call.
int layout_of(calc::OrderHeader& order, int16_t kind, std::vector<calc::OrderLine>& lines) {
  switch (kind) {
    case print::kind::SITE_DESCRIPTION: return print_site_description(order, lines);
    case print::kind::PRE_CALCULATION: return print_precalculation(order, lines);
    case print::kind::BONUS_EVALUATION: return bonus_evaluation(order, lines);
    case print::kind::MATERIAL_USAGE: return print_material_usage(order, lines);
    default: return print_delivery_note(order, kind, lines);
  }
}

// The function the document printer calls. Kinds that are not work papers go to the earlier hook;
// without one they count as cancelled.
int hook(calc::OrderHeader& order, int16_t kind) {
  if (is_work_paper(kind)) return print_work_paper(order, kind);
  auto previous = g_state.previous_other_layout;
  return previous ? previous(order, kind) : PAPER_CANCELLED;
}

}  // namespace

WorkPapersState& work_papers_state() { return g_state; }
// Forgets only the saved earlier hook; the entry in the document printer's own hooks is not
// touched.
void reset_work_papers_state() { g_state = WorkPapersState{}; }

// Decides which kinds hook() keeps for itself. A kind added here also needs its case in job_name
// and layout_of, or it is printed as a delivery note.
bool is_work_paper(int16_t kind) {
  switch (kind) {
    case print::kind::SITE_DESCRIPTION: case print::kind::DELIVERY_NOTE: case print::kind::PRE_CALCULATION:
    case print::kind::BONUS_EVALUATION: case print::kind::MATERIAL_USAGE: case print::kind::LABOUR_EVALUATION:
    case print::kind::DELIVERY_NOTE_2: return true;
    default: return false;
  }
}

// Reads the lines before it selects a printer, so an order that cannot be read opens no job. From
// select_printer on, every way out passes through finish_printout, with true only after a complete
// layout.
int print_work_paper(calc::OrderHeader& order, int16_t kind) {
  if (kind == print::kind::LABOUR_EVALUATION) {
    // The settlement prints the evaluation first and reads the time records.
    int rc = personnel::print_bonus_settlement(std::string(order.order_number, 6));
    // Missing time records still count as printed, because the evaluation is already on paper by
    // then.
    return rc == personnel::SETTLEMENT_PRINTED || rc == personnel::SETTLEMENT_NO_TIMES ? PAPER_PRINTED
                                                                                        : PAPER_CANCELLED;
  }
  std::vector<calc::OrderLine> lines;
  int rc = stored_lines(order, lines);
  if (rc == store::ERR_NOT_FOUND) {
    (void)ui::show_error_text("Auftrag nicht vorhanden !");
    return PAPER_CANCELLED;
  }
  if (rc != 0) {
    (void)ui::report_file_error(store::F_AUFDAT);
    return PAPER_CANCELLED;
  }
  const bool delivery = kind == print::kind::DELIVERY_NOTE || kind == print::kind::DELIVERY_NOTE_2;
  const print::JobTitle title{job_name(kind), print::trimmed_field(order.order_number, 6),
                              print::print_engine().print_date};
  // A failed selection is also closed with finish_printout(false), like a layout that was broken
  // off.
  if (print::select_printer(delivery ? DELIVERY_NOTE_PRINTER : WORK_PAPER_PRINTER, title) != print::PRINT_OK) {
    (void)print::finish_printout(false);
    return PAPER_CANCELLED;
  }
  if (layout_of(order, kind, lines) != PAPER_PRINTED) {
    (void)print::finish_printout(false);  // what a printer has been given stays given
    return PAPER_CANCELLED;
  }
  // Delivering the job can still fail after a complete layout, and that too is reported as
  // cancelled.
  return print::finish_printout(true) == print::PRINT_OK ? PAPER_PRINTED : PAPER_CANCELLED;
}

void install_work_paper_hooks() {
  layouts::DocumentPrintHooks& hooks = layouts::document_print_state().hooks;
  // A second call must change nothing: it would save our own hook as the earlier one, and any
  // other kind would then make hook() call itself without end.
  if (hooks.other_layout == hook) return;
  g_state.previous_other_layout = hooks.other_layout;
  hooks.other_layout = hook;
}

}  // namespace work_papers
