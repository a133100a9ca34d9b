#include "supplier_import/recent_texts.h"

#include <functional>

namespace supplier_import {

RecentTexts::RecentTexts(size_t capacity) : ring_(capacity < 1 ? 1 : capacity) {
  size_t n = 2;
  while (n < 2 * ring_.size()) n *= 2;  // at most half full: probes stay short
  table_.assign(n, 0);
  mask_ = n - 1;
}

size_t RecentTexts::home(std::string_view number) const { return std::hash<std::string_view>{}(number) & mask_; }

size_t RecentTexts::slot_of(std::string_view number) const {
  size_t i = home(number);
  while (table_[i] != 0 && ring_[table_[i] - 1] != number) i = (i + 1) & mask_;
  return i;
}

bool RecentTexts::contains(std::string_view number) const { return table_[slot_of(number)] != 0; }

// Entries after the freed slot move up where their probe would pass it,
// so that every entry stays reachable from its home slot.
void RecentTexts::remove_slot(size_t slot) {
  size_t j = slot;
  for (;;) {
    j = (j + 1) & mask_;
    if (table_[j] == 0) break;
    size_t k = home(ring_[table_[j] - 1]);
    bool stays = slot <= j ? (slot < k && k <= j) : (slot < k || k <= j);
    if (stays) continue;
    table_[slot] = table_[j];
    slot = j;
  }
  table_[slot] = 0;
}

void RecentTexts::add(std::string_view number) {
  if (contains(number)) return;
  if (count_ == ring_.size()) remove_slot(slot_of(ring_[next_]));  // the oldest goes
  else ++count_;
  ring_[next_].assign(number);
  table_[slot_of(number)] = uint32_t(next_ + 1);
  next_ = (next_ + 1) % ring_.size();
}

}  // namespace supplier_import
