/*
 * Carries out the editor's line commands on the session and tells whether they were done, were
 * refused or belong to the flow. run_lines_command first ensures the trailing empty line and lets
 * each case change the document or the cursor. For its own commands it then beeps on a refusal,
 * pulls the cursor back into the list, returns to the first column and scrolls. Copying inserts
 * the lines of an order chosen in the search and settles their titles before the cursor moves past
 * them.
 */
#include "orders/lines_commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "documents/order_search.h"
#include "documents/order_store.h"
#include "orders/calculation_menu.h"
#include "orders/article_lookup.h"
#include "orders/line_operations.h"
#include "orders/line_rules.h"
#include "orders/lines_screen.h"
#include "orders/long_texts.h"
#include "slots/aufjum.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace orders {

namespace {

void beep() { ui::sound_tone(80, 10); }

// 0 for an empty list, where size() - 1 would wrap around.
size_t last_index(const OrderSession& s) { return s.doc.lines.empty() ? 0 : s.doc.lines.size() - 1; }

// The line's own Jumbo composition goes with it.
void delete_jumbo_record(const calc::OrderHeader& h, const DeletedLine& d) {
  if (d.jumbo_record <= 0 || d.article_number[0] != 'J') return;
  // The lock covers both the read and the delete: delete_record gets no key and works on the
  // record just read.
  store::LockScope lock(2);
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  int16_t number = d.jumbo_record;
  int rc = store::read_by_fields(store::F_AUFJUM, 1,
                                 {{slots::aufjum::AUFTRAGSNR, h.order_number, 6},
                                  {slots::aufjum::JUMBONR, d.article_number + 1, 14},
                                  {slots::aufjum::SATZNR, &number, 2}},
                                 rec);
  if (rc == store::ERR_NOT_FOUND) return;  // the master composition served
  if (rc == 0) rc = store::delete_record(store::F_AUFJUM);
  if (rc != 0) (void)ui::report_file_error(store::F_AUFJUM);
}

int next_line(OrderSession& s) {
  calc::OrderDocument& doc = s.doc;
  if (s.current >= doc.lines.size() || !doc.lines[s.current].completed) return COMMAND_REFUSED;
  // The cursor moves only after the append has succeeded, so a failed one leaves it on an existing
  // line.
  if (s.current + 1 >= doc.lines.size() && append_empty_line(doc) != 0) return COMMAND_REFUSED;
  ++s.current;
  return COMMAND_DONE;
}

}  // namespace

int copy_lines_from_other(OrderSession& s) {
  calc::OrderDocument& doc = s.doc;
  // The empty line at the end comes back after the copied lines.
  if (!doc.lines.empty() && s.current + 1 == doc.lines.size() && doc.lines.back().kind == calc::KIND_EMPTY &&
      doc.lines.size() > 1)
    doc.lines.pop_back();
  (void)lines_changed(doc);
  if (documents::search_order() != 0) {
    calc::ensure_trailing_empty_line(doc);
    return 0;
  }
  // A private copy of the chosen order's record, so that the copying does not depend on the shared
  // file buffer staying unchanged.
  std::vector<uint8_t> other(store::record_of(store::F_AUFDAT),
                             store::record_of(store::F_AUFDAT) + store::WORK_RECORD_SIZE);
  // Where copy_order_lines puts them: before the current line, and before
  // an empty line at the end.
  size_t at = s.current < doc.lines.size() ? s.current : doc.lines.size();
  if (at == doc.lines.size() && !doc.lines.empty() && doc.lines.back().kind == calc::KIND_EMPTY) --at;
  int n = documents::copy_order_lines(doc, at, other.data());
  if (n <= 0) {
    calc::ensure_trailing_empty_line(doc);
    return n;
  }
  take_copied_titles(doc, at, size_t(n));
  if (count_titles(doc) > MAX_DOCUMENT_TITLES) (void)ui::show_error_text(TOO_MANY_DOCUMENT_TITLES);
  // Four lines copied at 3 fill 3 to 6, so the cursor goes to 7, the line that stood at 3 before.
  s.current = at + size_t(n);
  if (s.current >= doc.lines.size()) s.current = doc.lines.size() - 1;
  doc.header.changed = true;
  return n;
}

int run_lines_command(OrderSession& s, int command) {
  calc::OrderDocument& doc = s.doc;
  calc::ensure_trailing_empty_line(doc);
  int result = COMMAND_DONE;
  switch (command) {
    case LINES_NEXT: result = next_line(s); break;
    case LINES_PREVIOUS:
      if (s.current == 0) result = COMMAND_REFUSED;
      else --s.current;
      break;
    case LINES_DELETE: {
      // `d` holds what the composition's key needs, because the line is gone once this returns.
      DeletedLine d = delete_line(doc, s.current);
      if (!d.deleted) result = COMMAND_REFUSED;
      else delete_jumbo_record(doc.header, d);
      break;
    }
    case LINES_INSERT:
      if (s.current >= doc.lines.size() || !doc.lines[s.current].completed || insert_line_before(doc, s.current) != 0)
        result = COMMAND_REFUSED;
      else doc.header.changed = true;
      break;
    case LINES_LONG_TEXTS: edit_long_texts(s); break;
    case LINES_FIRST_PAGE:
      s.current = 0;
      s.top = 0;
      break;
    case LINES_LAST_LINE: s.current = last_index(s); break;
    case LINES_PAGE_DOWN: {
      size_t step = std::min<size_t>(LINES_PER_PAGE, last_index(s) - std::min(s.current, last_index(s)));
      s.current += step;
      s.top += step;
      break;
    }
    case LINES_PAGE_UP: {
      size_t step = std::min<size_t>(LINES_PER_PAGE, s.current);
      s.current -= step;
      s.top = s.top > step ? s.top - step : 0;
      break;
    }
    case LINES_CALCULATE: calculation_commands(doc, s.current); break;
    case LINES_CHOOSE_SEARCH:
      (void)choose_search_mode();
      break;
    case LINES_COPY_LINES:
      if (copy_lines_from_other(s) < 0) result = COMMAND_REFUSED;
      break;
    default:
      if (take_search_mode_command(command)) break;
      // Returns before the steps below, so a flow command leaves cursor and column as they were.
      return COMMAND_NOT_LINES;
  }
  if (result == COMMAND_REFUSED) beep();
  if (s.current >= doc.lines.size()) s.current = last_index(s);
  s.column = 0;
  (void)keep_current_visible(s);
  return result;
}

}  // namespace orders
