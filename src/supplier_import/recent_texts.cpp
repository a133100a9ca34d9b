#include "supplier_import/recent_texts.h"

#include <functional>

namespace supplier_import {

RecentTexts::RecentTexts(size_t capacity) : ring_(capacity < 1 ? 1 : capacity) {
  size_t n = 2;
  while (n < 2 * ring_.size()) n *= 2;  // at most half full: probes stay short
  table_.assign(n, Entry{});
  mask_ = n - 1;
}

uint32_t RecentTexts::hash_of(std::string_view number) {
  return uint32_t(std::hash<std::string_view>{}(number));
}

size_t RecentTexts::slot_of(std::string_view number, uint32_t hash) const {
  size_t i = hash & mask_;
  while (table_[i].index != 0 && (table_[i].hash != hash || ring_[table_[i].index - 1] != number)) i = (i + 1) & mask_;
  return i;
}

bool RecentTexts::contains(std::string_view number) const {
  return table_[slot_of(number, hash_of(number))].index != 0;
}

// Entries after the freed slot move up where their probe would pass it,
// so that every entry stays reachable from its home slot.
void RecentTexts::remove_slot(size_t slot) {
  size_t j = slot;
  for (;;) {
    j = (j + 1) & mask_;
    if (table_[j].index == 0) break;
    size_t k = table_[j].hash & mask_;
    bool stays = slot <= j ? (slot < k && k <= j) : (slot < k || k <= j);
    if (stays) continue;
    table_[slot] = table_[j];
    slot = j;
  }
  table_[slot] = Entry{};
}

void RecentTexts::add(std::string_view number) {
  const uint32_t hash = hash_of(number);
  size_t slot = slot_of(number, hash);
  if (table_[slot].index != 0) return;
  if (count_ == ring_.size()) {
    // The oldest goes; entries may move into the slot found.
    const std::string& oldest = ring_[next_];
    remove_slot(slot_of(oldest, hash_of(oldest)));
    slot = slot_of(number, hash);
  } else {
    ++count_;
  }
  ring_[next_].assign(number);
  table_[slot] = Entry{uint32_t(next_ + 1), hash};
  next_ = (next_ + 1) % ring_.size();
}

}  // namespace supplier_import
