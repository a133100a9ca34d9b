#include "ui/box_scope.h"

#include <algorithm>

#include "platform/display.h"
#include "ui/screen.h"
#include "ui/screen_state.h"

namespace ui {

BoxScope::BoxScope() {
  const ScreenState& s = screen_state();
  row_ = s.cursor_row;
  col_ = s.cursor_col;
  attribute_ = s.attribute;
  depth_ = window_depth();
}

BoxScope::~BoxScope() {
  // Only the windows of this scope: one left open by a nested routine is
  // that routine's to close.
  for (; windows_ > 0 && window_depth() > depth_; --windows_) close_window();
  restore_now();
}

bool BoxScope::open(int top, int left, int bottom, int right, int fg, int bg, int style, bool explode, int shadow) {
  if (open_window(top, left, bottom, right, fg, bg, style, explode, shadow) != 0) return false;
  ++windows_;
  return true;
}

void BoxScope::adopt_window() { ++windows_; }

void BoxScope::restore_now() const {
  ScreenState& s = screen_state();
  s.cursor_row = row_;
  s.cursor_col = col_;
  platform::set_hw_cursor(std::min(row_, platform::SCREEN_ROWS - 1), std::min(col_, platform::SCREEN_COLS - 1));
  set_colours(attribute_ & 15, attribute_ >> 4);
}

}  // namespace ui
