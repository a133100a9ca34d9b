#pragma once
// The document kinds of the invoice run and the rules that follow from a
// kind alone: the status a print leaves, the receivable's kind letter,
// which kinds take an invoice number and when the stock is booked.
namespace invoicing {

constexpr int KIND_QUOTATION = 0;
constexpr int KIND_CONFIRMATION = 2;
constexpr int KIND_INVOICE = 3;           // invoice from an order
constexpr int KIND_REPAIR = 4;            // repair invoice
constexpr int KIND_CANCELLATION = 5;      // with printout
constexpr int KIND_DELIVERY_NOTE = 6;
constexpr int KIND_PRECALCULATION = 7;
constexpr int KIND_BLANK_FORM = 8;
constexpr int KIND_DELIVERY_INVOICE = 13;
constexpr int KIND_MAINTENANCE = 14;
constexpr int KIND_CREDIT_NOTE = 15;
constexpr int KIND_SILENT_CANCELLATION = 16;  // without printout
constexpr int KIND_DEPOSIT = 17;              // the receivable of a deposit request
constexpr int KIND_DEPOSIT_REQUEST = 18;
constexpr int KIND_MAINTENANCE_INVOICE = 19;
constexpr int KIND_LUMP_SUM_DEPOSIT = 20;
constexpr int KIND_DELETE_INVOICES = 98;  // repair and deposit invoices
constexpr int KIND_DELETE_ORDERS = 99;    // orders and quotations

bool is_cancellation(int kind);
// Kinds whose printout records a receivable (all invoice kinds and the
// cancellations; the deposit request has its own recording).
bool records_invoice(int kind);
// Invoice from an order, delivery invoice and credit note: a new number
// is given at the first print, later prints are reprints under it.
bool takes_invoice_number(int kind);
// Kinds printed under their invoice date instead of the day's date.
bool prints_under_invoice_date(int kind);
// The number field of the print screen holds an invoice number.
bool asks_invoice_number(int kind);

// The status letter after printing `kind` on an order of status `before`;
// `before` itself for kinds that leave it.
char status_after(int kind, char before);
// A status some invoice kind leaves (the document is on the books).
bool invoiced_status(char status);
bool cancelled_status(char status);
// The receivable's kind letter, or 0 when the kind sets none.
char receivable_kind_letter(int kind);

// Whether printing `kind` on an order of status `before` books stock:
// exactly once per invoice. An invoice books unless an invoice is on the
// books already (a reprint), a cancellation only what an invoice booked,
// a credit note unless it was booked before or the invoice is cancelled.
bool books_stock(int kind, char before);

// Why printing `kind` on an order of status `before` must not be
// recorded: 0 when it may, else one of the refusals below. A cancellation
// once only and only of an invoice on the books; a credit note not under
// the number of an invoice on the books, nor an invoice under the number
// of a credit note (one number, one document).
constexpr int REFUSED_ALREADY_CANCELLED = 1;
constexpr int REFUSED_NOT_INVOICED = 2;
constexpr int REFUSED_INVOICE_ON_BOOKS = 3;
constexpr int REFUSED_CREDIT_NOTE_ON_BOOKS = 4;
int refusal(int kind, char before);
// What the refusal tells the user (code page 437).
const char* refusal_text(int refused);

}  // namespace invoicing
