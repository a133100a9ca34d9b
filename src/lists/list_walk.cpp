#include "lists/list_walk.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "master/record_lookup.h"
#include "store/dictionary.h"
#include "store/field_keys.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/record_access.h"

namespace lists {
namespace {

constexpr int SUPPLIER_WIDTH = 5;

const ListDefinition::Order* chosen_order(const ListDefinition& list, int key_slot) {
  for (const auto& o : list.orders)
    if (o.key_slot == key_slot) return &o;
  return list.orders.empty() ? nullptr : &list.orders.front();
}

// Only an all-blank bound is open: customer numbers are stored right-aligned
// ("    2"), so a bound with leading blanks still bounds the range.
bool blank(const std::string& s) {
  for (char c : s)
    if (uint8_t(c) >= uint8_t('!')) return false;
  return true;
}

// `text` cut or blank padded to n bytes.
std::string padded(const std::string& text, size_t n) {
  std::string s = text.substr(0, std::min(n, text.size()));
  s.resize(n, ' ');
  return s;
}

}  // namespace

void walk_list_range(const ListDefinition& list, const ListSelection& selection, const std::function<bool()>& visit) {
  const int file = list.file;
  const ListDefinition::Order* order = chosen_order(list, selection.key_slot);
  if (!order) return;
  const int key_no = store::key_number(file, order->key_slot);
  const int key_len = store::key_length(key_no);
  const int field_len = store::field_length(file, order->field_slot);
  if (key_no < 0 || key_len <= 0 || field_len <= 0) return;
  const size_t width = size_t(order->width > 0 ? std::min(order->width, field_len) : field_len);
  const int scope_slot = store::supplier_slot(file);
  const bool scoped = scope_slot >= 0 && file != store::F_WARTUNG;
  const std::string supplier = scoped ? padded(master::current_supplier(), SUPPLIER_WIDTH) : "";

  // Bounds in the index: the first value from its start; the last value
  // over the compared width with every byte after it at its highest.
  std::string from = padded(blank(selection.first) ? "" : selection.first, size_t(field_len));
  std::string to(size_t(field_len), '\xff');
  if (!blank(selection.last)) to.replace(0, width, padded(selection.last, width));
  uint8_t start[store::KEY_BUFFER_SIZE] = {}, upper[store::KEY_BUFFER_SIZE] = {}, key[store::KEY_BUFFER_SIZE] = {};
  int built, bound;
  if (scoped) {
    built = store::key_of_fields(file, order->key_slot, {{scope_slot, supplier.data()}, {order->field_slot, from.data()}}, start);
    bound = store::key_of_fields(file, order->key_slot, {{scope_slot, supplier.data()}, {order->field_slot, to.data()}}, upper);
  } else {
    built = store::key_of_fields(file, order->key_slot, {{order->field_slot, from.data()}}, start);
    bound = store::key_of_fields(file, order->key_slot, {{order->field_slot, to.data()}}, upper);
  }
  if (built <= 0 || bound <= 0) return;
  // The bound covers the key's fields up to the compared one; bytes of
  // later segments (a number after a name) must not end the range early.
  for (int i = bound; i < key_len; ++i) upper[i] = 0xff;

  // Keys led by the supplier hold one supplier's records together: the
  // walk ends at the next supplier. Other keys (by name) mix suppliers, so
  // records of another supplier are passed by.
  bool supplier_leads = false;
  if (scoped) {
    uint8_t lead[store::KEY_BUFFER_SIZE] = {};
    supplier_leads = store::key_of_fields(file, order->key_slot, {{scope_slot, supplier.data()}}, lead) > 0;
  }
  uint8_t* rec = store::record_of(file);
  store::IndexWalk walk(key_no);
  walk.start(start, true, true);
  // The records come with the index entries, so the walk stays one open
  // statement unless `visit` reads: a read per record would close it and
  // every record would cost two seeks.
  while (walk.step(key, rec) > 0) {
    if (std::memcmp(key, upper, size_t(key_len)) > 0) break;
    if (scoped && std::memcmp(store::field_ptr(file, scope_slot), supplier.data(), SUPPLIER_WIDTH) != 0) {
      if (supplier_leads) break;
      continue;
    }
    if (!visit()) break;
  }
}

}  // namespace lists
