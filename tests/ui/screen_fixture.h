#pragma once
// A fresh headless screen for every test: blank display, no windows, no
// pages, identity colours, empty key script, no global functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/terminal.h"
#include "shell/process_wiring.h"
#include "ui/global_keys.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "ui/screen_state.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::reset_process_state();
    platform::terminal_open_headless();
    platform::headless_reset();
  }

  static std::vector<uint8_t> display_copy() {
    const uint8_t* v = platform::display().vram;
    return {v, v + platform::PAGE_BYTES};
  }

  // Every cell different in character and attribute, so that a cell put
  // back in the wrong place or with the wrong colour shows.
  static void fill_pattern() {
    for (int i = 0; i < platform::PAGE_BYTES / 2; ++i) {
      platform::display().vram[2 * i] = uint8_t('A' + i % 26);
      platform::display().vram[2 * i + 1] = uint8_t(i % 251 + 1);
    }
  }

  // CP437 characters of n cells; compare with "..."_cp texts.
  static std::string text_at(int row, int col, int n) {
    std::string t;
    for (int c = col; c < col + n; ++c) t += char(platform::screen_char(row, c));
    return t;
  }
};
