// The one wiring of the module hooks and the one reset of all process-wide
// state: after the wiring every hook points at its module; after the reset
// nothing of a previous case is left, however much of it there was.
#include <gtest/gtest.h>

#include <cstring>

#include "master/record_lookup.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/sound.h"
#include "platform/terminal.h"
#include "shell/process_wiring.h"
#include "shell/shell_state.h"
#include "shell/status_line.h"
#include "store/dictionary.h"
#include "store/file_table.h"
#include "store/keyed_store.h"
#include "store/linked_records.h"
#include "store/record_access.h"
#include "support/test_env.h"
#include "tools/tools.h"
#include "tools/tools_state.h"
#include "ui/global_keys.h"
#include "ui/input_state.h"
#include "ui/message_state.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "ui/screen_state.h"
#include "ui/selection_list.h"

namespace shell_test {

namespace {

// Checks the two calls that set up and clear the process: one test wires the hooks and tries some
// of them out, the other dirties as much state as it can and looks at what the reset leaves. The
// company directory is a member, so it exists before SetUp and is removed after TearDown. TearDown
// resets once more, which closes an open file set before its directory goes, even when an ASSERT
// ended the test early.
class ProcessWiring : public ::testing::Test {
 protected:
  testenv::CompanyDir dir;
  void SetUp() override {
    shell::reset_process_state();
    platform::terminal_open_headless();
    platform::headless_reset();
  }
  void TearDown() override { shell::reset_process_state(); }
};

TEST_F(ProcessWiring, EveryHookPointsAtItsModule) {
  shell::wire_module_hooks();
  const ui::GlobalFunctions& g = ui::global_functions();
  EXPECT_NE(g.special_functions, nullptr);
  EXPECT_NE(g.special_functions_menu, nullptr);
  EXPECT_NE(g.appointment_calendar, nullptr);
  EXPECT_NE(g.pocket_calculator, nullptr);
  EXPECT_NE(g.customer_open_items, nullptr);
  // Where the target has a public name the pointer itself is compared; a check against nullptr
  // shows just that the hook is filled.
  EXPECT_EQ(g.change_current_supplier, shell::change_current_supplier);
  EXPECT_EQ(ui::selection_list_state().customer_search_dialog, tools::customer_search_dialog);
  EXPECT_EQ(shell::status_line().choose_supplier, master::choose_supplier);
  EXPECT_NE(ui::message_state().help_editor, nullptr);
  EXPECT_NE(ui::input_state().clock_hook, nullptr);
  EXPECT_NE(ui::screen_state().hooks.stamp_page, nullptr);
  EXPECT_NE(store::link_store_messages().store_full, nullptr);
  EXPECT_NE(store::link_store_messages().status, nullptr);
  // The order line store's report stands at the top left until a key,
  // then the screen is as before.
  platform::headless_reset();
  // Static, so the lambda can use it without a capture; it is cleared because a static keeps its
  // value when the test is repeated in one process.
  static std::string shown;
  shown.clear();
  // Called while the report waits for a key. It copies exactly the 33 and 12 characters of the two
  // lines, then pushes the key that lets status() return.
  platform::set_idle_hook([] {
    shown = platform::screen_row(0).substr(0, 33) + "|" + platform::screen_row(1).substr(0, 12);
    platform::push_char('x');
    return true;
  });
  store::link_store_messages().status("status bei read link 0 reclen 152", "zweite Zeile");
  platform::set_idle_hook(nullptr);
  EXPECT_EQ(shown, "status bei read link 0 reclen 152|zweite Zeile");
  // These columns held "status" and, one row below, "zweite"; blanks show that the screen
  // underneath was put back.
  EXPECT_EQ(platform::screen_row(0).substr(0, 6), std::string(6, ' '));
  EXPECT_EQ(platform::screen_row(1).substr(0, 6), std::string(6, ' '));
  // Record access sees the status line's supplier.
  shell::set_current_supplier("00042");
  EXPECT_EQ(std::memcmp(master::current_supplier(), "00042", 5), 0);
}

TEST_F(ProcessWiring, ResetLeavesNothingOfTheCaseBefore) {
  shell::wire_module_hooks();
  // The dictionaries come first, as set_text below needs the field descriptors, and the null
  // descriptor after the reset proves something only if they were loaded.
  for (int f = 0; f < store::FILE_COUNT; ++f) ASSERT_EQ(store::load_dictionary(f), 0);
  ASSERT_EQ(store::open_file_set("AUFTRAG.CTP"), 0);
  store::set_text(store::F_AKUNDEN, 5, "Meier");
  // A number is five characters, right-aligned with blanks.
  store::set_current_customer(reinterpret_cast<const uint8_t*>("   12"));
  shell::set_current_supplier("00042");
  shell::set_clock(true);
  shell::shell_state().current_bar = 5;
  tools::tools_state().calculator_memory = 7;
  tools::tools_state().calendar_open = true;
  ASSERT_EQ(ui::open_window(2, 2, 10, 40, 0, 7, 1, false, ui::SHADOW_ON), 0);
  ui::set_colours(14, 4);
  platform::set_time_source([] { return platform::WallTime{1999, 12, 31, 23, 59, 0}; });
  platform::push_char('x');
  ui::sound_tone(10, 1);
  // Makes sure there was a beep to forget, so that the zero after the reset means something.
  ASSERT_GT(platform::beep_count(), 0);

  shell::reset_process_state();

  EXPECT_FALSE(store::file_set_open());
  EXPECT_EQ(store::field_descriptor(store::F_AKUNDEN, 5), nullptr) << "dictionaries released";
  // No customer is five blanks, not an empty string; master::current_supplier() below likewise
  // gives five blanks, although the status line's own text is empty.
  EXPECT_STREQ(store::record_access().current_customer, "     ");
  EXPECT_STREQ(shell::status_line().current_supplier, "");
  EXPECT_FALSE(shell::clock_is_on());
  EXPECT_EQ(shell::shell_state().current_bar, 1);
  EXPECT_EQ(shell::status_line().choose_supplier, nullptr);
  EXPECT_EQ(tools::tools_state().calculator_memory, 0);
  EXPECT_FALSE(tools::tools_state().calendar_open);
  EXPECT_EQ(ui::window_depth(), 0);
  // Compared with a freshly built ScreenState, so the test follows the default colour if that
  // changes.
  EXPECT_EQ(ui::current_attribute(), ui::ScreenState().attribute);
  EXPECT_EQ(ui::global_functions().special_functions, nullptr);
  EXPECT_EQ(ui::selection_list_state().customer_search_dialog, nullptr);
  EXPECT_EQ(ui::message_state().help_editor, nullptr);
  EXPECT_EQ(ui::input_state().clock_hook, nullptr);
  EXPECT_EQ(ui::screen_state().hooks.stamp_page, nullptr);
  EXPECT_EQ(store::link_store_messages().status, nullptr);
  EXPECT_STREQ(master::current_supplier(), "     ");
  EXPECT_EQ(platform::beep_count(), 0);
  // The source set above would still answer 1999 if it had survived.
  EXPECT_NE(platform::now().year, 1999) << "the real clock again";
  // The window was opened at (2, 2), so a blank here shows that its picture went along with its
  // stack entry.
  EXPECT_EQ(platform::screen_char(2, 2), ' ');
}

}  // namespace

}  // namespace shell_test
