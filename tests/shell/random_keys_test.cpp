// The whole program under a long run of random keys: every menu, module,
// box and field it reaches must survive whatever is typed (no crash, no
// memory fault under the sanitizers, no window left on the stack), and the
// data files must still be consistent afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/exit.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "master/master_editor.h"
#include "master/single_record.h"
#include "master/text_files.h"
#include "documents/order_search.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "shell/start_up.h"
#include "shell/status_line.h"
#include "store/keyed_store.h"
#include "support/test_env.h"
#include "tools/tools.h"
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

// Runs `body` again and again on the prepared program under random keys
// until the keys are used up; returns how often the program was ended.
int run_under_random_keys(unsigned seed, int default_keys, const std::function<void()>& body) {
  platform::terminal_open_headless();
  platform::headless_reset();
  platform::set_time_source([] { return platform::WallTime{2026, 12, 22, 10, 30, 0}; });
  platform::set_terminator([](int code) { throw ProgramEnded{code}; });
  ui::reset_screen_state();
  shell::reset_shell_state();
  shell::reset_status_line();

  const char* offset = std::getenv("AUFTRAG_RANDOM_SEED");  // other seeds by hand
  std::mt19937 rng(seed + (offset ? unsigned(std::atoi(offset)) : 0u));
  std::vector<uint16_t> pool = key_pool();
  const char* env = std::getenv("AUFTRAG_RANDOM_KEYS");  // longer runs
  int left = env ? std::atoi(env) : default_keys;
  platform::set_idle_hook([&] {
    if (left <= 0) throw ScriptDone{};
    for (int i = 0; i < 50 && left > 0; ++i, --left) platform::push_key(pool[rng() % pool.size()]);
    return true;
  });

  int ends = 0, idle_returns = 0;
  bool started = false, done = false;
  while (!done) {
    try {
      if (!started) {
        start_program();
        started = true;
      }
      size_t before = platform::pending_keys() + size_t(left);
      body();
      // A module with nothing to do (no customer chosen, say) may return
      // without reading a key: then there is nothing more to try.
      idle_returns = platform::pending_keys() + size_t(left) == before ? idle_returns + 1 : 0;
      if (idle_returns > 100) done = true;
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.code, 0);
      started = false;
      ++ends;
    } catch (const ScriptDone&) {
      done = true;
    }
  }
  platform::set_idle_hook(nullptr);
  platform::set_terminator(nullptr);
  platform::set_time_source(nullptr);
  platform::clear_exit_actions();
  return ends;
}

void expect_consistent_store() {
  if (!store::file_set_open()) {
    ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  }
  EXPECT_EQ(store::check_file_set(), 0) << "store inconsistent after the run";
  (void)store::close_file_set();
}

class RandomKeys : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomKeys, ProgramSurvivesAndDataStaysConsistent) {
  testenv::CompanyDir dir;
  run_under_random_keys(GetParam(), 4000, [] { shell::run_main_menu(); });
  expect_consistent_store();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, ::testing::Values(1u, 2u, 3u));

// Each module entered directly, so that random keys reach its inner
// screens instead of spending themselves in the menus.
struct Module {
  const char* name;
  std::function<void()> run;
};

const Module MODULES[] = {
    {"customers_new", [] { master::edit_master_file(0, 19, 0); }},
    {"customers_change", [] { master::edit_master_file(0, 19, 1); }},
    {"articles_new", [] { master::edit_master_file(1, 5, 0); }},
    {"articles_delete", [] { master::edit_master_file(1, 5, 2); }},
    {"jumbo_new", [] { master::edit_master_file(2, 0, 0); }},
    {"receivables_new", [] { master::edit_master_file(4, 0, 0); }},
    {"product_groups_new", [] { master::edit_master_file(14, 0, 0); }},
    {"discount_groups_new", [] { master::edit_master_file(15, 0, 0); }},
    {"suppliers_new", [] { master::edit_master_file(17, 0, 0); }},
    {"company_parameters", [] { master::edit_single_record(7); }},
    {"text_assignments", [] { master::edit_single_record(11); }},
    {"head_and_foot_texts", [] { master::text_file_menu(8); }},
    {"calendar", [] { tools::appointment_calendar("     "); }},
    {"open_items", [] { tools::customer_open_items(); }},
    {"customer_information", [] { tools::customer_information(); }},
    {"order_search", [] { documents::search_order(); }},
    {"invoice_search", [] { documents::search_invoice(); }},
};

class RandomKeysInModule : public ::testing::TestWithParam<Module> {};

TEST_P(RandomKeysInModule, ModuleSurvivesAndLeavesNoWindowOpen) {
  testenv::CompanyDir dir;
  const Module& m = GetParam();
  run_under_random_keys(7, 3000, [&] {
    int depth = ui::window_depth();
    m.run();
    EXPECT_EQ(ui::window_depth(), depth) << m.name << " left a window open";
  });
  expect_consistent_store();
}

INSTANTIATE_TEST_SUITE_P(Modules, RandomKeysInModule, ::testing::ValuesIn(MODULES),
                         [](const ::testing::TestParamInfo<Module>& p) { return std::string(p.param.name); });

}  // namespace
