/*
 * Sorts document kinds by paper and derives from that the page length with which a new PageState
 * starts.
 */
#include "print/page_state.h"

#include "slots/aparams.h"
#include "store/dictionary.h"
#include "store/file_table.h"

namespace print {

// The ranges cover kinds 2 to 6 and 13 to 15 by number, so renumbering a kind can change its paper
// and page length.
bool is_form_document(int16_t k) {
  return k == kind::QUOTATION || (k >= kind::ORDER_CONFIRMATION && k <= kind::DELIVERY_NOTE) ||
         k == kind::PRICE_RECORD || (k >= kind::DELIVERY_INVOICE && k <= kind::CREDIT_NOTE) ||
         k == kind::MAINTENANCE_RUN_INVOICE || k == kind::DEPOSIT_INVOICE;
}

bool takes_head_form(int16_t k) { return is_form_document(k) || k == kind::DELIVERY_NOTE_2; }

int16_t page_length_for(int16_t k, int configured) {
  if (!is_form_document(k)) return DEFAULT_PAGE_LENGTH;
  if (configured < 1 || configured > MAX_PAGE_LENGTH) return DEFAULT_PAGE_LENGTH;
  return int16_t(configured);
}

PageState start_page_state(int16_t k, int16_t carry_over) {
  PageState ps;
  ps.kind = k;
  ps.carry_over = carry_over;
  ps.page_length = page_length_for(k, store::get_int16(store::F_APARAMS, slots::aparams::SEITENLAENGE));
  return ps;
}

}  // namespace print
