#include "documents/order_delete.h"

#include <cstring>
#include <string>
#include <vector>

#include "calc/order_document.h"
#include "documents/order_store.h"
#include "slots/aufdat.h"
#include "slots/aufjum.h"
#include "slots/aufkalk.h"
#include "slots/aufmat.h"
#include "slots/auftext.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/linked_records.h"
#include "store/record_access.h"
#include "ui/messages.h"

namespace documents {

namespace {

using store::F_AUFDAT;
namespace A = slots::aufdat;

// The first failure, noted while the store still tells what failed and
// shown once everything is undone.
struct Failure {
  int rc = 0, file = 0, error = 0, error_file = 0;
  int note(int f, int code) {
    if (code != 0 && rc == 0) {
      rc = code;
      file = f;
      error = store::last_error() ? store::last_error() : code;
      error_file = store::last_error() ? store::last_error_file() : f;
    }
    return code;
  }
};

// Deletes every record of `file` whose key 1 begins with the number.
int delete_by_number(Failure& why, int file, int number_slot, const char* number, int length = 6) {
  uint8_t key[store::KEY_BUFFER_SIZE] = {};
  int prefix = store::key_of_fields(file, 1, {{number_slot, number, length}}, key);
  int key_no = store::key_number(file, 1);
  if (prefix <= 0 || key_no <= 0) return 0;
  std::vector<uint8_t> record(size_t(store::record_length(file)) + 16);
  // Each deletion starts the scan again: what is left of the prefix is
  // what is still to go.
  for (;;) {
    int rc = store::set_first(key_no, key, record.data(), prefix);
    if (rc == store::ERR_NOT_FOUND) return 0;
    if (rc == 0) rc = store::delete_record(file);  // texts too: the store deletes every kind alike
    if (rc != 0) return why.note(file, rc);
  }
}

int delete_all(const char* number, Failure& why) {
  store::LockScope lock(2);
  if (int rc = store::begin_batch()) return why.note(F_AUFDAT, rc);
  auto fail = [&](int rc) {
    store::abandon_link_chain(store::ORDER_LINE_STORE);
    (void)store::cancel_batch();  // undoes the deletions so far; its own failure changes nothing more
    return rc;
  };
  uint8_t order[store::WORK_RECORD_SIZE] = {};
  // Read under lock mode 2: a workstation that has the order open holds it.
  int rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, order);
  if (rc == store::ERR_NOT_FOUND) {
    (void)store::cancel_batch();  // nothing was written
    return rc;
  }
  if (rc != 0) return fail(why.note(F_AUFDAT, rc));
  auto at = [&](int slot) { return order + store::field_descriptor(F_AUFDAT, slot)->offset; };
  int32_t first = 0, last = 0;
  std::memcpy(&first, at(A::KETTE_ANFANG), 4);
  std::memcpy(&last, at(A::KETTE_ENDE), 4);
  const char* invoice = reinterpret_cast<const char*>(at(A::RECHNUNGSNR));
  // A stand-alone invoice ("R…") owns its lines by its invoice number.
  const int32_t tag = calc::owner_tag_of(number, invoice);
  if (first > 0) {
    if (store::open_link_store(store::ORDER_LINE_STORE) != 0) return fail(why.note(F_AUFDAT, store::ERR_IO));
    if (store::free_link_chain(store::ORDER_LINE_STORE, first, last, tag) != 0)
      return fail(why.note(F_AUFDAT, store::last_error() ? store::last_error() : store::ERR_IO));
  }
  if (delete_by_number(why, store::F_AUFJUM, slots::aufjum::AUFTRAGSNR, number) ||
      delete_by_number(why, store::F_AUFTEXT, slots::auftext::SCHLUESSEL, number) ||
      delete_by_number(why, store::F_AUFKALK, slots::aufkalk::AUFTRAGSNR, number) ||
      delete_by_number(why, store::F_AUFMAT, slots::aufmat::AUFTRAGSNR, number))
    return fail(why.rc);
  // The texts of a stand-alone invoice are kept under "R" and the digits
  // of its invoice number.
  if (number[0] == 'R' && invoice[0] > ' ') {
    char own[6];
    std::memcpy(own, invoice, 6);
    own[0] = 'R';
    if (std::memcmp(own, number, 6) != 0 &&
        delete_by_number(why, store::F_AUFTEXT, slots::auftext::SCHLUESSEL, own))
      return fail(why.rc);
  }
  // The order record last, current again after the scans.
  rc = store::read_by_fields(F_AUFDAT, 1, {{A::AUFTRAGSNR, number, 6}}, order);
  if (rc == 0) rc = store::delete_record(F_AUFDAT);
  if (rc != 0) return fail(why.note(F_AUFDAT, rc));
  if ((rc = store::end_batch()) != 0) return why.note(F_AUFDAT, rc);
  return 0;
}

}  // namespace

int delete_order(const char* number) {
  Failure why;
  int rc = delete_all(number, why);
  if (rc == store::ERR_NOT_FOUND && why.rc == 0) return rc;
  if (rc != 0) {
    if (order_store_state().hooks.file_error) order_store_state().hooks.file_error(why.file);
    else (void)ui::report_file_error(why.file, why.error, why.error_file);
    return rc;
  }
  (void)store::flush_disk_buffers();  // committed by end_batch; a failure here shows with the next write
  return 0;
}

bool state_is_invoiced(char s) {
  return s == 'R' || s == 'L' || s == 'T' || s == 'G' || s == 'S' || s == 'U';
}

const char* invoiced_state_name(char s) {
  switch (s) {
    case 'R': return "Rechnung";
    case 'L': return "Lieferrechnung";
    case 'T': return "Reparatur-/Akontorechnung";
    case 'G': return "Gutschrift";
    case 'S':
    case 'U': return "Storno";
    default: return "";
  }
}

}  // namespace documents
