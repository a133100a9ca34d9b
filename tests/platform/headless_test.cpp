#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/terminal.h"

namespace platform {
namespace {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    terminal_open_headless();
    headless_reset();
  }
  void TearDown() override { headless_reset(); }
};

TEST_F(Headless, ScriptedKeysInOrderAndPeekingKeepsThem) {
  push_char('a');
  push_scan(SCAN_F10);
  push_text("ä\r");
  EXPECT_EQ(pending_keys(), 4u);
  EXPECT_TRUE(key_waiting());
  EXPECT_TRUE(key_waiting());
  uint16_t k = 0;
  ASSERT_TRUE(poll_key(k, 50));
  EXPECT_EQ(k, key_word('a', 0));
  ASSERT_TRUE(poll_key(k, 0));
  EXPECT_EQ(k, key_word(0, SCAN_F10));
  ASSERT_TRUE(poll_key(k, 50));
  EXPECT_EQ(k, key_word(0x84, 0));
  ASSERT_TRUE(poll_key(k, 50));
  EXPECT_EQ(k, key_word(13, SCAN_ENTER));  // as the keyboard would give it
  EXPECT_EQ(pending_keys(), 0u);
  EXPECT_FALSE(key_waiting());
  EXPECT_FALSE(poll_key(k, 0));  // a check without waiting does not want a key
}

TEST_F(Headless, IdleHookFeedsTheWait) {
  int calls = 0;
  set_idle_hook([&] {
    ++calls;
    if (calls == 3) push_char('x');
    return true;
  });
  uint16_t k = 0;
  // Each wait that finds no key runs the hook once and returns at once,
  // so the caller's clock keeps going between keys.
  EXPECT_FALSE(poll_key(k, 50));
  EXPECT_FALSE(poll_key(k, 50));
  EXPECT_TRUE(poll_key(k, 50));
  EXPECT_EQ(key_char(k), 'x');
  EXPECT_EQ(calls, 3);
}

TEST_F(Headless, ResetForgetsKeysHookAndScreen) {
  push_char('a');
  set_idle_hook([] { return true; });
  *cell_ptr(3, 4) = 'Z';
  beep(440, 100);
  headless_reset();
  EXPECT_EQ(pending_keys(), 0u);
  EXPECT_EQ(screen_char(3, 4), ' ');
  EXPECT_EQ(screen_attr(3, 4), 0x07);
  EXPECT_EQ(beep_count(), 0);
  EXPECT_DEATH({ uint16_t k; poll_key(k, 50); }, "key script exhausted");
}

TEST_F(Headless, ScreenReadBack) {
  const char* text = "Aufträge ☺";
  std::string cp = "Auftr\x84ge \x01";
  for (size_t i = 0; i < cp.size(); ++i) {
    cell_ptr(24, int(70 + i))[0] = uint8_t(cp[i]);
    cell_ptr(24, int(70 + i))[1] = 0x1F;
  }
  EXPECT_TRUE(screen_contains(text));
  EXPECT_FALSE(screen_contains("Aufträge  ☺"));
  EXPECT_EQ(screen_row(24).substr(screen_row(24).size() - std::string(text).size()), text);
  EXPECT_EQ(screen_attr(24, 70), 0x1F);
  EXPECT_EQ(screen_char(24, 75), 0x84);
  EXPECT_EQ(screen_char(25, 0), 0);  // off the screen
  std::string all = screen_text();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 24);
}

TEST_F(Headless, BellOnlyCounts) {
  beep(1000, 5000);  // would block for five seconds on a speaker
  beep(1000, 5000);
  EXPECT_EQ(beep_count(), 2);
}

using HeadlessDeathTest = Headless;

TEST_F(HeadlessDeathTest, ExhaustedScriptAbortsWithTheScreen) {
  cell_ptr(0, 0)[0] = 'Q';
  EXPECT_DEATH({ uint16_t k; poll_key(k, 50); }, "headless: key script exhausted\nQ");
  set_idle_hook([] { return false; });
  EXPECT_DEATH({ uint16_t k; poll_key(k, 50); }, "key script exhausted");
}

// A loop that only checks for keys would spin forever; it ends the same way.
TEST_F(HeadlessDeathTest, EndlessCheckingCountsAsWaiting) {
  EXPECT_DEATH({ while (!key_waiting()) {} }, "key script exhausted");
  int calls = 0;
  set_idle_hook([&] {
    ++calls;
    push_char('q');
    return true;
  });
  while (!key_waiting()) {}
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform
