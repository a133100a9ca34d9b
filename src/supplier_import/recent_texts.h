#pragma once
// The numbers of the texts stored last: at most a given count, the oldest
// forgotten first. Asked for every article, told of every text, so it
// takes no memory per text once full.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace supplier_import {

class RecentTexts {
 public:
  explicit RecentTexts(size_t capacity);
  // A number known already keeps its place (and its age).
  void add(std::string_view number);
  [[nodiscard]] bool contains(std::string_view number) const;

 private:
  struct Entry {
    uint32_t index = 0;  // ring index + 1, 0 for a free slot
    uint32_t hash = 0;   // of the number: probes and moves need not read it
  };
  [[nodiscard]] static uint32_t hash_of(std::string_view number);
  // The number's slot, or the free one it would take.
  [[nodiscard]] size_t slot_of(std::string_view number, uint32_t hash) const;
  void remove_slot(size_t slot);

  std::vector<std::string> ring_;  // by age; once full, next_ is the oldest
  size_t next_ = 0, count_ = 0;
  std::vector<Entry> table_;  // open addressing with linear probing
  size_t mask_ = 0;
};

}  // namespace supplier_import
