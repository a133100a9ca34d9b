// Before a staff member is deleted: the open orders (not yet invoiced or
// cancelled) in which he still has hours booked are named, and the user
// decides. His hours stay with the orders; their bonus settlement then
// lists them as those of a deleted staff member, without pay.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "master/master_internal.h"
#include "platform/cp437.h"
#include "slots/aufdat.h"
#include "slots/aufkalk.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace master {

namespace {

using namespace store;


// An order counts as open until an invoice or a cancellation was printed
// for it: its print state is blank, "A" (quotation) or "B" (confirmation).
bool order_open(const std::string& order) {
  uint8_t rec[WORK_RECORD_SIZE] = {};
  if (read_by_fields(F_AUFDAT, 1, {{slots::aufdat::AUFTRAGSNR, order.data()}}, rec) != 0) return false;
  const FieldDescriptor* d = field_descriptor(F_AUFDAT, slots::aufdat::STATUS);
  if (!d) return true;
  char state = char(rec[d->offset]);
  return uint8_t(state) <= ' ' || state == 'A' || state == 'B';
}

std::vector<std::string> open_orders_of(const uint8_t* staff) {
  std::vector<std::string> orders;
  const FieldDescriptor* o = field_descriptor(F_AUFKALK, slots::aufkalk::AUFTRAGSNR);
  const FieldDescriptor* p = field_descriptor(F_AUFKALK, slots::aufkalk::PERSONALNR);
  int key_no = key_number(F_AUFKALK, 1);
  if (!o || !p || !key_no) return orders;
  uint8_t rec[WORK_RECORD_SIZE] = {};
  // Only looking: the bookings of the other workstations stay free.
  LockScope reading(0);
  std::vector<std::string> booked;
  for (int rc = read_first(key_no, rec); rc == 0; rc = read_next(key_no, rec))
    if (std::memcmp(rec + p->offset, staff, 3) == 0) booked.emplace_back(reinterpret_cast<char*>(rec + o->offset), 6);
  for (const std::string& order : booked)
    if (order_open(order)) orders.push_back(order);
  return orders;
}

}  // namespace

bool staff_may_be_deleted(const uint8_t* staff_number) {
  std::vector<std::string> orders = open_orders_of(staff_number);
  if (orders.empty()) return true;
  show_delete_row(DELETE_LIST_ROW, "Noch Stunden in offenen Aufträgen :"_cp);
  std::string list;
  for (size_t i = 0; i < orders.size(); ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%2.2s/%4.4s ", orders[i].c_str(), orders[i].c_str() + 2);
    if (list.size() + 12 > 80) {
      char more[24];
      std::snprintf(more, sizeof more, "+ %d weitere", int(orders.size() - i));
      list += more;
      break;
    }
    list += number;
  }
  show_delete_row(DELETE_ITEM_ROW, list.c_str());
  bool go = ui::ask_yes_no(" Trotzdem löschen  (J/N) : "_cp, 'N') == 'J';
  clear_delete_rows();
  return go;
}

}  // namespace master
