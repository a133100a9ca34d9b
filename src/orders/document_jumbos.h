#pragma once
// "Jumbo    anzeigen/ändern": the composition of a document's Jumbo line,
// the document's own copy in aufjum (or the master's when it has none),
// edited and stored with the document's number.
#include "orders/order_session.h"

namespace orders {

// Offered for a completed line whose article number begins with 'J'.
bool document_jumbo_line(const calc::OrderLine& line);
// Edits the composition of line `s.current`; PgDn/PgUp go to the next or
// previous Jumbo line (s.current follows). The caller redraws the rows.
void edit_document_jumbos(OrderSession& s);

}  // namespace orders
