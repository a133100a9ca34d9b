// A text open in the editor stays locked against the other workstation
// while lists, lookups, tools, help and repaints run inside the editor.
#include "editor_fixture.h"
#include "master/text_editor.h"
#include "master/text_record.h"
#include "other_instance.h"
#include "shell/status_line.h"
#include "tools/tools.h"

namespace masterfiles_test {

namespace {

constexpr int F9 = ext(platform::SCAN_F9);
const std::string KEY = "GESPERRT";

// What the other workstation does: open the text as its editor would.
int open_there(int) {
  store::LockScope scope(2);
  master::TextRecord t;
  if (!master::init_text(t, F_LANGTEXT, KEY.data(), 8)) return -2;
  return master::open_text(t);
}

class NestedLocks : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    store_text_lines();
    add_supplier("00001", "Meier");
    add_customer(1, "Alt", "Weg 1");
  }
  static void store_text_lines() {
    master::TextRecord t;
    ASSERT_TRUE(master::init_text(t, F_LANGTEXT, KEY.data(), 8));
    std::memcpy(t.line(1), "Original", 8);
    ASSERT_EQ(add_variable_record(F_LANGTEXT, t.bytes.data(), t.length()), 0);
    ASSERT_EQ(flush_disk_buffers(), 0);
  }
  static std::string first_line() {
    master::TextRecord t;
    master::init_text(t, F_LANGTEXT, KEY.data(), 8);
    if (master::read_text(t) != 0) return {};
    return std::string(reinterpret_cast<const char*>(t.line(1)), 8);
  }
  static void wire_program_keys() {
    shell::init_status_line();
    shell::status_line().choose_supplier = master::choose_supplier;
    tools::init_special_functions();
    master::install_text_editors();
  }
};

TEST_F(NestedLocks, TextInTheEditorStaysLockedThroughEveryNestedListToolHelpAndRepaint) {
  ASSERT_EQ(close_file_set(), 0);
  OtherInstance other(open_there);
  ASSERT_EQ(open_file_set("AUFTRAG.CTP"), 0);
  wire_program_keys();
  struct Step {
    const char* what;
    std::vector<int> keys;
    void (*inside)();  // run in the editor once the keys are done
  } steps[] = {
      {"Shift+F7: the supplier list", {SHIFT_F7, ESC}, nullptr},
      {"F10: the help text editor", {F10, ESC}, nullptr},
      {"F9: the appointment calendar", {F9, ENTER, ESC}, nullptr},
      {"the clock repaints the supplier status", {}, [] { shell::show_supplier_status("00001"); }},
      {"a customer looked up and saved",
       {},
       [] {
         clear_record(F_AKUNDEN);
         set_text(F_AKUNDEN, 0, customer_no(1));
         if (master::lookup_record(F_AKUNDEN, 1, 5) != 0) return;
         set_text(F_AKUNDEN, 9, "222");
         (void)master::store_record(F_AKUNDEN);  // checked below
       }},
  };
  std::vector<int> keys;
  for (const Step& s : steps) keys = keys + s.keys + std::vector<int>{SNAP};
  keys.push_back(ESC);
  size_t at = 0;
  std::vector<std::string> released;
  {
    Script script(keys, [&] {
      const Step& s = steps[at++];
      if (s.inside) s.inside();
      if (other.run(0) != ERR_LOCKED) released.push_back(s.what);
    });
    ASSERT_EQ(master::edit_text(F_LANGTEXT, KEY.data(), 8, master::HEAD_FOOT_WINDOW), 0);
  }
  EXPECT_EQ(at, std::size(steps));
  EXPECT_TRUE(released.empty()) << "the other workstation could open the text after: " << ::testing::PrintToString(released);
  // Once the editor has ended the text is free again, and nobody changed it.
  EXPECT_EQ(other.run(0), 0);
  EXPECT_EQ(other.finish(), 0);
  EXPECT_EQ(first_line(), "Original");
  ASSERT_EQ(find(F_AKUNDEN, {{0, customer_no(1)}}), 0);
  EXPECT_EQ(trimmed(F_AKUNDEN, 9), "222");
}

}  // namespace

}  // namespace masterfiles_test
