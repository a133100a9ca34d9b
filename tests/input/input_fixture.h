#pragma once
// Scripted keys for the field editor and the boxes: keys are characters,
// extended keys 0x100 + scan code, and SNAP captures the screen at the
// point where the script ran dry (a box waiting for its key), then goes on
// with the rest of the script.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../ui/screen_fixture.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace input_test {

constexpr int SNAP = -1;
constexpr int ENTER = 13, ESC = 27, BACKSPACE = 8, TAB = 9;
constexpr int ext(int scan) { return 0x100 + scan; }
constexpr int LEFT = ext(platform::SCAN_LEFT), RIGHT = ext(platform::SCAN_RIGHT);
constexpr int UP = ext(platform::SCAN_UP), DOWN = ext(platform::SCAN_DOWN);
constexpr int INS = ext(platform::SCAN_INSERT), DEL = ext(platform::SCAN_DELETE);
constexpr int F1 = ext(platform::SCAN_F1), F2 = ext(platform::SCAN_F2), F10 = ext(platform::SCAN_F10);
constexpr int ALT_T = ext(platform::SCAN_ALT_T), ALT_K = ext(platform::SCAN_ALT_K);
constexpr int SHIFT_TAB = ext(platform::SCAN_TAB);
constexpr int SHIFT_F7 = ext(platform::SCAN_SHIFT_F1 + 6), SHIFT_F8 = ext(platform::SCAN_SHIFT_F1 + 7);

// Pushes the keys up to the first SNAP; each time the script runs dry the
// screen is captured and the next part pushed. `at_snap` may look at
// more than the screen.
class Script {
 public:
  explicit Script(std::vector<int> keys, std::function<void()> at_snap = {}) : at_snap_(std::move(at_snap)) {
    std::vector<int> part;
    for (int k : keys) {
      if (k == SNAP) {
        parts_.push_back(part);
        part.clear();
      } else {
        part.push_back(k);
      }
    }
    parts_.push_back(part);
    push(parts_[0]);
    next_ = 1;
    platform::set_idle_hook([this] {
      if (next_ >= parts_.size()) return false;
      snapshots.push_back(platform::screen_text());
      if (at_snap_) at_snap_();
      push(parts_[next_++]);
      return true;
    });
  }
  ~Script() { platform::set_idle_hook(nullptr); }
  std::vector<std::string> snapshots;

 private:
  static void push(const std::vector<int>& keys) {
    for (int k : keys) {
      if (k >= 0x100) platform::push_scan(uint8_t(k - 0x100));
      else platform::push_char(uint8_t(k));
    }
  }
  std::vector<std::vector<int>> parts_;
  size_t next_ = 0;
  std::function<void()> at_snap_;
};

// Typed text as keys (CP437 for umlauts).
inline std::vector<int> typed(const std::string& cp437) {
  std::vector<int> k;
  for (unsigned char c : cp437) k.push_back(c);
  return k;
}

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  for (int k : b) a.push_back(k);
  return a;
}

// A fixed wall clock for tests: 5 May 1990.
inline platform::WallTime may_5_1990(int hour = 10, int minute = 0, int second = 0) {
  return platform::WallTime{1990, 5, 5, hour, minute, second};
}

}  // namespace input_test
