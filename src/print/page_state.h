#pragma once
// The page model every printed document carries through the engine: which
// page it is on, how many body lines that page holds so far, how many it may
// hold, what kind of document it is and whether page changes carry amounts.
#include <cstdint>

namespace print {

// Document kinds: what the page head prints and how pages change.
namespace kind {
constexpr int16_t QUOTATION = 0, SITE_DESCRIPTION = 1, ORDER_CONFIRMATION = 2, INVOICE = 3, REPAIR_INVOICE = 4,
                  CANCELLATION = 5, DELIVERY_NOTE = 6, PRE_CALCULATION = 7, BLANK_FORM = 8, PRICE_RECORD = 9,
                  BONUS_EVALUATION = 10, MATERIAL_USAGE = 11, LABOUR_EVALUATION = 12, DELIVERY_INVOICE = 13,
                  MAINTENANCE_INVOICE = 14, CREDIT_NOTE = 15, SILENT_CANCELLATION = 16, JOB_TICKET = 17,
                  DEPOSIT_REQUEST = 18, MAINTENANCE_RUN_INVOICE = 19, DEPOSIT_INVOICE = 20, DELIVERY_NOTE_2 = 21;
// Kinds from here on are lists, not documents: no reference block.
constexpr int16_t FIRST_LIST = 90;
}  // namespace kind

constexpr int16_t DEFAULT_PAGE_LENGTH = 55;
constexpr int16_t MAX_PAGE_LENGTH = 70;

struct PageState {
  int16_t page_no = 1;
  int16_t line_no = 0;  // body lines of the current page
  int16_t page_length = DEFAULT_PAGE_LENGTH;
  int16_t kind = kind::QUOTATION;
  int16_t carry_over = 0;  // 1: carry-over and brought-forward lines at page changes
  // A page-number position of the order: the heads print this number and
  // page changes carry nothing while it is set.
  bool page_number_override = false;
  int16_t override_no = 0;
  // Set by an alternative title, cleared by a title: title carry-over
  // lines then carry no amount.
  bool no_price_carry = false;
  int16_t request_count = 0;  // the title of a deposit request counts them
};

// Kinds printed on the firm's letter paper: top margin, head form and the
// configured page length.
bool is_form_document(int16_t kind);
// Kinds whose pages start with the top margin and the head form: the
// letter-paper documents and the second delivery note.
bool takes_head_form(int16_t kind);
// Body lines of a page: the configured length for the form documents,
// replaced by 55 when below 1 or above 70; 55 for every other kind.
int16_t page_length_for(int16_t kind, int configured);
// A fresh page state for one printout (the page-length parameter read
// from the company parameters).
PageState start_page_state(int16_t kind, int16_t carry_over);

}  // namespace print
