#pragma once
// The life of the document the order entry has open: a fresh one, the
// choice of its number (load what is stored, or start a new one), a copy
// of a stored one, saving with or without a new number, and leaving.
#include "orders/order_session.h"

namespace orders {

// A clean new document with the company defaults; its number is the one
// offered (the next free one), not yet chosen.
void start_new_document(OrderSession& s);

// Settles the number in the header: a stored document under it is loaded
// (never overwritten); otherwise a new document starts, under the number
// the user typed (`typed`), or, for the offered one, under the next free
// number, reserved at once so that no other workstation gets it and the
// document's texts and Jumbo records stay its own. DOCUMENT_LOADED,
// DOCUMENT_NEW, or DOCUMENT_REFUSED (the reason was shown).
constexpr int DOCUMENT_LOADED = 1, DOCUMENT_NEW = 2, DOCUMENT_REFUSED = -1;
int choose_document(OrderSession& s, bool typed);

// The document whose order record is in the working record of aufdat
// (chosen in the order search list).
int load_chosen_document(OrderSession& s);

// A new document from the stored one in the working record of aufdat: its
// header without what identifies that document (invoice number, reference
// texts and dates, stored amounts and counters, print state, lines), under
// the next free number.
int start_from_stored(OrderSession& s);

// Commands 99 (save) and 98 (save, then go on with a copy under the next
// free number, with copies of the Jumbo records). Afterwards the editor
// stands on the first line. 0, or the error (shown).
int save_document(OrderSession& s, int command);

// Leaving the document: the Jumbo records added beyond what its stored
// order record counts are deleted, and, when it was never saved, its own
// texts. Only records under its number are touched. The lines are freed.
void leave_document(OrderSession& s);

// Copies of the Jumbo composition records of document `from` under `to`
// (6 characters each), with their record numbers, in one transaction. 0
// or the store's error.
int copy_jumbo_records(const char* from, const char* to);

}  // namespace orders
