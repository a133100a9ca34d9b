#include "invoice_entry/invoice_storage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "documents/order_store.h"
#include "platform/cp437.h"
#include "slots/aparams.h"
#include "slots/arebu.h"
#include "slots/aufdat.h"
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

void invoice_document_key(const char* invoice_number6, char* out6) {
  out6[0] = 'R';
  std::memcpy(out6 + 1, invoice_number6 + 1, 5);
}

std::string key_taken_text(const char* key6, const char* holder6) {
  char text[80];
  std::snprintf(text, sizeof text, "Unter %6.6s ist die Rechnung %6.6s gespeichert !", key6, holder6);
  return text;
}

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

int save_invoice(calc::OrderDocument& doc) {
  calc::OrderHeader& h = doc.header;
  if (!has_number(h)) {
    if (int rc = take_invoice_number(h)) return rc;
  } else {
    char holder[6];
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
  return documents::save_order(doc, documents::INVOICE_SAVING);
}

int load_invoice(calc::OrderDocument& doc, const char* invoice_number6) {
  char key[6], holder[6];
  invoice_document_key(invoice_number6, key);
  int rc = check_invoice_key(invoice_number6, holder);
  if (rc == INVOICE_KEY_TAKEN) return store::ERR_NOT_FOUND;
  if (rc != 0) return rc;
  return documents::load_order(doc, key, documents::LOAD_FOR_ORDERS, documents::INVOICE_LOADING);
}

}  // namespace invoice_entry
