#pragma once
// Deleting an order or quotation with everything stored under its number:
// its line chain, its own Jumbo compositions (aufjum), its texts
// (auftext), its time records (aufkalk), its material records (aufmat) and
// finally the order record, all in one transaction: after a failure the
// document is stored as it was. Receivables and customer sums stay.
namespace documents {

// 0 when deleted; ERR_NOT_FOUND (101) when no order has the number
// (nothing shown: the caller says so); otherwise the store's error, shown
// once the store is free again (42: another workstation has the order
// open), with nothing deleted.
[[nodiscard]] int delete_order(const char* order_number6);

// The print states of a document that was invoiced (invoice, delivery
// invoice, stand-alone invoice, credit note, cancellations): deleting it
// is asked a second time.
bool state_is_invoiced(char state);
// What the second question calls the state ("Rechnung", "Gutschrift" ...).
const char* invoiced_state_name(char state);

}  // namespace documents
