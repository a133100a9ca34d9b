/*
 * Stores and loads invoices as order documents, filed under a key made from the invoice number. A
 * new invoice works under a temporary key of this process until save_invoice gives it a number,
 * files it and moves its extra records from the temporary key to the final one. Because different
 * invoice numbers can lead to the same key, check_invoice_key looks at who holds it before a save
 * or a load. Callers of load_invoice and discard_temporary_records have to report errors
 * themselves.
 */
#include "invoice_entry/invoice_storage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "documents/order_delete.h"
#include "documents/order_store.h"
#include "orders/order_document_flow.h"
#include "platform/cp437.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
#include "slots/aufjum.h"
#include "slots/auftext.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace invoice_entry {

namespace {

namespace A = slots::aufdat;

bool has_number(const calc::OrderHeader& h) { return static_cast<unsigned char>(h.invoice_number[0]) > ' '; }

}  // namespace

// The first character of the number is replaced, not kept, so 123456 and 223456 both give R23456.
void invoice_document_key(const char* invoice_number6, char* out6) {
  out6[0] = 'R';
  std::memcpy(out6 + 1, invoice_number6 + 1, 5);
}

// The fields are six characters without a terminator, so the precision in the format stops the
// reading after six.
std::string key_taken_text(const char* key6, const char* holder6) {
  char text[80];
  std::snprintf(text, sizeof text, "Unter %6.6s ist die Rechnung %6.6s gespeichert !", key6, holder6);
  return text;
}

// Gives 0 when the key is free, held by this same invoice or held by a record without an invoice
// number. holder6 is filled only when the result is INVOICE_KEY_TAKEN; other results are store
// errors.
int check_invoice_key(const char* invoice_number6, char* holder6) {
  char key[6];
  invoice_document_key(invoice_number6, key);
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_by_fields(store::F_AUFDAT, 1, {{A::AUFTRAGSNR, key, 6}}, rec);
  if (rc == store::ERR_NOT_FOUND) return 0;
  if (rc != 0) return rc;
  const uint8_t* holder = rec + store::field_descriptor(store::F_AUFDAT, A::RECHNUNGSNR)->offset;
  // A record without an invoice number is a document this invoice may take.
  if (holder[0] <= ' ' || std::memcmp(holder, invoice_number6, 6) == 0) return 0;
  std::memcpy(holder6, holder, 6);
  return INVOICE_KEY_TAKEN;
}

namespace {

// The next invoice number whose key is free; the counter moves only when
// one is found.
int take_invoice_number(calc::OrderHeader& h) {
  char number[8] = {}, holder[6] = {};
  int refused = 0;
  store::NumberInUse in_use{store::F_AREBU, 1, slots::arebu::RECHNUNGSNR};
  // The callback keeps its own result and the rejected number outside, since the message below
  // names both the key and its holder.
  int rc = store::take_free_running_number(slots::aparams::RECHNUNGSNR, in_use, number, [&](const char* taken) {
    refused = check_invoice_key(taken, holder);
    if (refused == INVOICE_KEY_TAKEN) std::memcpy(number, taken, 6);
    return refused;
  });
  if (refused == INVOICE_KEY_TAKEN) {
    char key[6];
    invoice_document_key(number, key);
    (void)ui::show_error_text(key_taken_text(key, holder).c_str());
    return INVOICE_KEY_TAKEN;
  }
  if (rc == store::NUMBER_RANGE_EXHAUSTED || rc == store::NUMBER_COUNTER_DAMAGED) {
    (void)ui::show_error_text(store::running_number_message(rc));
    return INVOICE_NUMBER_REFUSED;
  }
  if (rc != 0) {
    (void)ui::report_file_error(store::F_APARAMS);
    return rc;
  }
  std::memcpy(h.invoice_number, number, 6);
  return 0;
}

}  // namespace

// Process 42 gives N00042 and process 123456 gives N23456; the key stays the same throughout one
// run.
void temporary_invoice_key(char* out6) {
  char b[8];
  std::snprintf(b, sizeof b, "N%05ld", long(getpid() % 100000));
  std::memcpy(out6, b, 6);
}

bool is_temporary_invoice_key(const char* key6) {
  char own[6];
  temporary_invoice_key(own);
  return std::memcmp(own, key6, 6) == 0;
}

int discard_temporary_records() {
  char key[6];
  temporary_invoice_key(key);
  store::LockScope lock(0);
  if (int rc = store::begin_batch()) return rc;
  int rc = documents::delete_numbered_records(store::F_AUFJUM, slots::aufjum::AUFTRAGSNR, key);
  if (rc == 0) rc = documents::delete_numbered_records(store::F_AUFTEXT, slots::auftext::SCHLUESSEL, key);
  if (rc != 0) {
    (void)store::cancel_batch();  // nothing half removed; the caller tells the error
    return rc;
  }
  return store::end_batch();
}

int save_invoice(calc::OrderDocument& doc) {
  calc::OrderHeader& h = doc.header;
  char before[6];
  // Kept because order_number is overwritten below, and the old key decides whether there are
  // temporary records to move.
  std::memcpy(before, h.order_number, 6);
  if (!has_number(h)) {
    if (int rc = take_invoice_number(h)) return rc;
  } else {
    char holder[6];
    // A number that is already set is checked too, since saving under its key could otherwise
    // overwrite another invoice.
    int rc = check_invoice_key(h.invoice_number, holder);
    if (rc == INVOICE_KEY_TAKEN) {
      char key[6];
      invoice_document_key(h.invoice_number, key);
      (void)ui::show_error_text(key_taken_text(key, holder).c_str());
      return rc;
    }
    if (rc != 0) {
      (void)ui::report_file_error(store::F_AUFDAT);
      return rc;
    }
  }
  invoice_document_key(h.invoice_number, h.order_number);
  h.keep_number = true;
  if (int rc = documents::save_order(doc, documents::INVOICE_SAVING)) return rc;
  // What the new invoice stored before it had its number goes with it.
  if (!is_temporary_invoice_key(before)) return 0;
  // Copied before the discard, so a failed copy leaves the temporary records in place. The invoice
  // itself is already saved by then.
  int rc = orders::copy_jumbo_records(before, h.order_number);
  if (rc == 0) rc = discard_temporary_records();
  if (rc != 0) (void)ui::report_file_error(store::F_AUFJUM);
  return rc;
}

int load_invoice(calc::OrderDocument& doc, const char* invoice_number6) {
  char key[6], holder[6];
  invoice_document_key(invoice_number6, key);
  int rc = check_invoice_key(invoice_number6, holder);
  // Asking for 223456 while R23456 holds invoice 123456 counts as not found, instead of opening
  // the other invoice.
  if (rc == INVOICE_KEY_TAKEN) return store::ERR_NOT_FOUND;
  if (rc != 0) return rc;
  return documents::load_order(doc, key, documents::LOAD_FOR_ORDERS, documents::INVOICE_LOADING);
}

}  // namespace invoice_entry
