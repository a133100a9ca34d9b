#include "orders/order_document_flow.h"

#include <cstring>
#include <vector>

#include "documents/order_defaults.h"
#include "documents/order_store.h"
#include "slots/aufdat.h"
#include "slots/aufjum.h"
#include "slots/auftext.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace orders {

namespace {

using calc::OrderHeader;
using store::F_AUFDAT;
using store::F_AUFJUM;
namespace A = slots::aufdat;

void settled(OrderSession& s, bool stored) {
  s.stored = stored;
  s.number_chosen = true;
  s.saved_jumbo_records = stored ? s.doc.header.counters[0] : 0;
  s.current = s.top = 0;
  s.column = 0;
  calc::ensure_trailing_empty_line(s.doc);
}

// The number's records of aufjum, in key order.
std::vector<std::vector<uint8_t>> jumbo_records_of(const char* number) {
  std::vector<std::vector<uint8_t>> out;
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  int prefix = store::key_of_fields(F_AUFJUM, 1, {{slots::aufjum::AUFTRAGSNR, number, 6}}, key);
  int key_no = store::key_number(F_AUFJUM, 1);
  if (prefix <= 0 || key_no <= 0) return out;
  std::vector<uint8_t> rec(store::WORK_RECORD_SIZE);
  for (int rc = store::set_first(key_no, key, rec.data(), prefix); rc == 0; rc = store::set_next(key_no, rec.data()))
    out.push_back(rec);
  return out;
}

}  // namespace

// Copies of the Jumbo records of `from` under `to`, with their record
// numbers, so that the copy's lines find them. 0 or the store's error.
int copy_jumbo_records(const char* from, const char* to) {
  std::vector<std::vector<uint8_t>> records = jumbo_records_of(from);
  if (records.empty()) return 0;
  if (int rc = store::begin_batch()) return rc;
  for (std::vector<uint8_t>& rec : records) {
    std::memcpy(rec.data() + store::field_descriptor(F_AUFJUM, slots::aufjum::AUFTRAGSNR)->offset, to, 6);
    if (int rc = store::add_record(F_AUFJUM, rec.data())) {
      (void)store::cancel_batch();  // no half set of copies; the cancel's own failure changes nothing more
      return rc;
    }
  }
  return store::end_batch();
}

namespace {

// Deletes the records of `file` under key 1 beginning with the number for
// which `doomed` holds. 0 or the store's error.
template <typename Doomed>
int delete_records_of(int file, int number_slot, const char* number, Doomed doomed) {
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  int prefix = store::key_of_fields(file, 1, {{number_slot, number, 6}}, key);
  int key_no = store::key_number(file, 1);
  if (prefix <= 0 || key_no <= 0) return 0;
  std::vector<uint8_t> rec(size_t(store::record_length(file)) + 16);
  int rc = store::set_first(key_no, key, rec.data(), prefix);
  while (rc == 0) {
    if (doomed(rec.data()) && (rc = store::delete_record(file)) != 0) return rc;
    rc = store::set_next(key_no, rec.data());
  }
  return rc == store::ERR_NOT_FOUND ? 0 : rc;
}

}  // namespace

void start_new_document(OrderSession& s) {
  s.doc.lines.clear();
  // The counter as it stands now: other workstations may have taken numbers.
  if (store::read_single_record(store::F_APARAMS) != 0) (void)ui::report_file_error(store::F_APARAMS);
  documents::init_company_order_header(s.doc.header);
  s.stored = false;
  s.number_chosen = false;
  s.saved_jumbo_records = 0;
  s.jumbo_multiplier = 0;
  s.current = s.top = 0;
  s.column = 0;
  calc::ensure_trailing_empty_line(s.doc);
}

int choose_document(OrderSession& s, bool typed) {
  OrderHeader& h = s.doc.header;
  char number[6];
  std::memcpy(number, h.order_number, sizeof number);
  if (number[0] <= ' ') {
    ui::sound_tone(50, 10);  // a document needs a number that begins with something
    return DOCUMENT_REFUSED;
  }
  uint8_t rec[store::WORK_RECORD_SIZE] = {};
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, rec);
  if (rc == 0) {
    std::memcpy(store::record_of(F_AUFDAT), rec, size_t(store::record_length(F_AUFDAT)));
    return load_chosen_document(s);
  }
  if (rc != store::ERR_NOT_FOUND) {
    (void)ui::report_file_error(F_AUFDAT);
    return DOCUMENT_REFUSED;
  }
  if (typed) {
    h.keep_number = true;  // the number the user gave it
  } else if (documents::reserve_order_number(h) != 0) {
    return DOCUMENT_REFUSED;  // shown
  }
  h.changed = true;
  settled(s, false);
  return DOCUMENT_NEW;
}

int load_chosen_document(OrderSession& s) {
  OrderHeader& h = s.doc.header;
  documents::init_company_order_header(h);  // what the record does not hold starts as in a new one
  store::take_before_image(F_AUFDAT);
  documents::header_from_record(h);
  // A chain that ends early keeps the lines read so far; the store told why.
  (void)documents::load_order_lines(s.doc);
  h.changed = false;
  settled(s, true);
  return DOCUMENT_LOADED;
}

int start_from_stored(OrderSession& s) {
  // Cleared in the record buffer: what makes the stored document itself.
  for (int slot : {A::RECHNUNGSNR, A::BESTELLNR, A::BESTELLDATUM, A::REFERENZ, A::RECHNUNGSDATUM, A::STATUS})
    store::set_text(F_AUFDAT, slot, "");
  for (int slot : {A::BRUTTO, A::GESAMTMINUTEN, A::AKONTO_SUMME, A::TEILRECHNUNG, A::PROZENT47})
    store::set_double(F_AUFDAT, slot, 0);
  for (int slot : {A::ZAEHLER1, A::AKONTO_ANZAHL, A::ZAEHLER3}) store::set_int16(F_AUFDAT, slot, 0);
  for (int slot : {A::ZEILEN, A::KETTE_ANFANG, A::KETTE_ENDE}) store::set_int32(F_AUFDAT, slot, 0);
  OrderHeader& h = s.doc.header;
  documents::init_company_order_header(h);
  documents::header_from_record(h);
  h.state = ' ';
  s.doc.lines.clear();
  if (documents::reserve_order_number(h) != 0) {
    start_new_document(s);  // shown; nothing of the stored one is kept under its number
    return DOCUMENT_REFUSED;
  }
  h.changed = true;
  settled(s, false);
  return DOCUMENT_NEW;
}

int save_document(OrderSession& s, int command) {
  OrderHeader& h = s.doc.header;
  if (int rc = documents::save_order(s.doc)) return rc;  // shown; the document stays as it is in memory
  settled(s, true);
  if (command != HEADER_SAVE_AS_NEW) return 0;
  char old_number[6];
  std::memcpy(old_number, h.order_number, sizeof old_number);
  if (int rc = documents::reserve_order_number(h)) return rc;  // shown; the saved one stays open
  calc::fill_text(h.invoice_number, sizeof h.invoice_number, "");
  h.state = ' ';
  // Without the copies the copy's Jumbo lines fall back to the master
  // compositions; the user is told.
  if (copy_jumbo_records(old_number, h.order_number) != 0) (void)ui::report_file_error(F_AUFJUM);
  h.changed = true;
  settled(s, false);
  return 0;
}

void leave_document(OrderSession& s) {
  OrderHeader& h = s.doc.header;
  if (s.number_chosen) {
    char number[6];
    std::memcpy(number, h.order_number, sizeof number);
    uint8_t rec[store::WORK_RECORD_SIZE] = {};
    int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, rec);
    const bool exists = rc == 0;
    int16_t kept = 0;
    if (exists)
      std::memcpy(&kept, rec + store::field_descriptor(F_AUFDAT, A::ZAEHLER1)->offset, sizeof kept);
    if (exists || rc == store::ERR_NOT_FOUND) {
      const int satz = store::field_descriptor(F_AUFJUM, slots::aufjum::SATZNR)->offset;
      store::LockScope lock(0);
      int error = store::begin_batch();
      if (error == 0)
        error = delete_records_of(F_AUFJUM, slots::aufjum::AUFTRAGSNR, number, [&](const uint8_t* r) {
          int16_t n = 0;
          std::memcpy(&n, r + satz, sizeof n);
          return n > kept;
        });
      if (error == 0 && !exists)
        error = delete_records_of(store::F_AUFTEXT, slots::auftext::SCHLUESSEL, number,
                                  [](const uint8_t*) { return true; });
      if (error == 0) error = store::end_batch();
      if (error != 0) {
        // Told once the store is free again; what stays is only left over.
        const int code = store::last_error() ? store::last_error() : error, file = store::last_error_file();
        (void)store::cancel_batch();  // nothing half removed
        (void)ui::report_file_error(F_AUFJUM, code, file);
      }
    } else {
      (void)ui::report_file_error(F_AUFDAT);  // not knowing what is stored, nothing is removed
    }
  }
  s.doc.lines.clear();
  s.number_chosen = false;
  s.stored = false;
}

}  // namespace orders
