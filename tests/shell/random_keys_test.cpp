// The whole program under a long run of random keys: every menu, module,
// box and field it reaches must survive whatever is typed (no crash, no
// memory fault under the sanitizers, no window left on the stack), and the
// data files must still be consistent afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/exit.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "shell/start_up.h"
#include "shell/status_line.h"
#include "store/keyed_store.h"
#include "support/test_env.h"
#include "ui/screen.h"

namespace {

struct ScriptDone {};
struct ProgramEnded {
  int code;
};

// Keys a user might press anywhere, weighted towards the ones that move
// between fields and windows.
std::vector<uint16_t> key_pool() {
  using namespace platform;
  std::vector<uint16_t> k;
  for (uint8_t c : {'1', '2', '5', '0', 'a', 'J', 'N', 'e', 'x', ' ', '.', ',', '-', '+', '*', '='})
    k.push_back(key_word(c, 0));
  for (uint8_t c : {uint8_t(0x84), uint8_t(0xE1)}) k.push_back(key_word(c, 0));  // ä ß
  for (int i = 0; i < 4; ++i) {
    k.push_back(key_word(13, SCAN_ENTER));
    k.push_back(key_word(27, SCAN_ESC));
    k.push_back(key_word(0, SCAN_DOWN));
  }
  for (uint8_t s : {SCAN_UP, SCAN_LEFT, SCAN_RIGHT, SCAN_PGUP, SCAN_PGDN, SCAN_HOME, SCAN_END, SCAN_INSERT,
                    SCAN_DELETE, SCAN_F1, SCAN_F2, SCAN_F3, SCAN_F4, SCAN_F5, SCAN_F6, SCAN_F7, SCAN_F8, SCAN_F9,
                    SCAN_F10, SCAN_ALT_K, SCAN_ALT_T, SCAN_CTRL_PGDN, SCAN_CTRL_PGUP, SCAN_TAB})
    k.push_back(key_word(0, s));
  k.push_back(key_word(0, uint8_t(SCAN_SHIFT_F1 + 6)));  // Shift+F7
  k.push_back(key_word(0, uint8_t(SCAN_SHIFT_F1 + 7)));  // Shift+F8
  k.push_back(key_word(0, uint8_t(SCAN_SHIFT_F1 + 9)));  // Shift+F10
  k.push_back(key_word(9, 15));                          // Tab
  k.push_back(key_word(8, SCAN_BACKSPACE));
  return k;
}

void start_program() {
  platform::push_key(platform::key_word(13, platform::SCAN_ENTER));  // today's date
  char prog[] = "auftrag";
  char* argv[] = {prog, nullptr};
  shell::prepare_program(1, argv);
}

class RandomKeys : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomKeys, ProgramSurvivesAndDataStaysConsistent) {
  testenv::CompanyDir dir;
  platform::terminal_open_headless();
  platform::headless_reset();
  platform::set_time_source([] { return platform::WallTime{2026, 12, 22, 10, 30, 0}; });
  platform::set_terminator([](int code) { throw ProgramEnded{code}; });
  ui::reset_screen_state();
  shell::reset_shell_state();
  shell::reset_status_line();

  const char* offset = std::getenv("AUFTRAG_RANDOM_SEED");  // other seeds by hand
  std::mt19937 rng(GetParam() + (offset ? unsigned(std::atoi(offset)) : 0u));
  std::vector<uint16_t> pool = key_pool();
  // AUFTRAG_RANDOM_KEYS=n runs longer.
  const char* env = std::getenv("AUFTRAG_RANDOM_KEYS");
  int left = env ? std::atoi(env) : 4000;
  platform::set_idle_hook([&] {
    if (left <= 0) throw ScriptDone{};
    for (int i = 0; i < 50 && left > 0; ++i, --left) platform::push_key(pool[rng() % pool.size()]);
    return true;
  });

  int ends = 0;
  bool done = false;
  while (!done) {
    try {
      start_program();
      shell::run_main_menu();
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.code, 0);
      ++ends;
    } catch (const ScriptDone&) {
      done = true;
    }
  }
  platform::set_idle_hook(nullptr);
  platform::set_terminator(nullptr);
  platform::set_time_source(nullptr);
  platform::clear_exit_actions();
  if (!store::file_set_open()) {
    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  }
  EXPECT_EQ(store::check_file_set(), 0) << "store inconsistent after the run (" << ends << " program ends)";
  store::close_file_set();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, ::testing::Values(1u, 2u, 3u));

}  // namespace
