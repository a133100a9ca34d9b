#pragma once
// Where a stand-alone invoice lives: an order record under "R" and the
// invoice number's digits 2 to 6, the full invoice number in its invoice
// number field, its line chain tagged with the invoice number. No order
// number is taken for it. The key is five digits of six, so 160001 and
// 260001 share "R60001": a save that would put one invoice over another's
// document is refused.
#include "calc/order_document.h"

namespace invoice_entry {

// Results beside 0 and the store's errors.
constexpr int INVOICE_KEY_TAKEN = 240;    // another invoice's document is under the key (message shown)
constexpr int INVOICE_NUMBER_REFUSED = 241;  // the counter gives no number (message shown)

// "R" and characters 2 to 6 of the invoice number.
void invoice_document_key(const char* invoice_number6, char* out6);

// Until its first save a new invoice has no number; what is stored for it
// meanwhile (its own Jumbo compositions, texts) goes under a key of this
// program instance, "N" and five digits, which no other instance uses at
// the same time. The first save moves it to the invoice's own key.
void temporary_invoice_key(char* out6);
bool is_temporary_invoice_key(const char* key6);
// Removes what is stored under this instance's temporary key (a new
// invoice left unsaved, or one of an earlier run that ended abruptly). 0 or
// the store's error.
[[nodiscard]] int discard_temporary_records();

// The text of the refusal for the key `key6` held by invoice `holder6`.
std::string key_taken_text(const char* key6, const char* holder6);

// Whether the document under the key of `invoice_number6` belongs to
// another invoice; its number into `holder6` then. 0 free or its own,
// INVOICE_KEY_TAKEN, or the store's error.
[[nodiscard]] int check_invoice_key(const char* invoice_number6, char* holder6);

// Saves the invoice under its number. One without a number takes the next
// invoice number from the company's counter (passing over numbers a
// receivable holds, and refusing a number whose key holds another
// invoice's document with the counter left as it was). 0, or a result
// above with the message shown, or the store's error (shown).
[[nodiscard]] int save_invoice(calc::OrderDocument& doc);

// Loads the stand-alone invoice of that number. 0, ERR_NOT_FOUND (no such
// invoice: also when the key holds another invoice's document), the
// store's error, or -1 when its chain ended early (what was read is kept).
[[nodiscard]] int load_invoice(calc::OrderDocument& doc, const char* invoice_number6);

}  // namespace invoice_entry
