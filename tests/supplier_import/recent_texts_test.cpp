// The recent texts against the plain model of them: a set and the order
// the numbers came in, the oldest dropped past the capacity.
#include "supplier_import/recent_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

namespace {

struct Model {
  size_t capacity;
  std::deque<std::string> order;
  std::unordered_set<std::string> set;
  void add(const std::string& n) {
    if (!set.insert(n).second) return;
    order.push_back(n);
    if (order.size() > capacity) {
      set.erase(order.front());
      order.pop_front();
    }
  }
};

TEST(RecentTexts, KnowsWhatTheModelKnowsThroughManyEvictions) {
  // Few numbers against a small capacity: numbers come again while known
  // and after they were dropped, and probe runs wrap around the table.
  for (auto [capacity, numbers] : {std::pair<size_t, uint32_t>{1, 3}, {8, 20}, {8, 2000}, {100, 150}, {4096, 9000}}) {
    supplier_import::RecentTexts recent(capacity);
    Model model{capacity, {}, {}};
    uint32_t seed = 12345;
    for (int step = 0; step < 40000; ++step) {
      seed = seed * 1103515245u + 12345u;
      std::string n = std::to_string((seed >> 8) % numbers);
      if (step % 3 == 0) {
        ASSERT_EQ(recent.contains(n), model.set.count(n) == 1) << capacity << " " << n << " at " << step;
      } else {
        recent.add(n);
        model.add(n);
      }
    }
    for (uint32_t i = 0; i < numbers; ++i)
      EXPECT_EQ(recent.contains(std::to_string(i)), model.set.count(std::to_string(i)) == 1) << capacity << " " << i;
  }
}

}  // namespace
