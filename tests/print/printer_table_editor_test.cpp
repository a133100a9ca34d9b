// The printer table screen: what is typed is checked like the file and
// written to DRUCKER.TAB; a bad entry is refused with its reason and keeps
// what was typed.
#include "print/printer_table_editor.h"

#include <string>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "print/print_fixture.h"
#include "print/printer_table.h"

namespace {

using namespace print;

void clear_and_type(const char* text) {
  platform::push_scan(platform::SCAN_F1 + 1);  // F2 empties the field
  platform::push_text(text);
}

TEST_F(PrintTest, EditorWritesTheTable) {
  platform::push_scan(platform::SCAN_DOWN);
  platform::push_scan(platform::SCAN_DOWN);  // LPT2, kind
  clear_and_type("datei");
  platform::push_scan(platform::SCAN_DOWN);  // LPT2, target
  clear_and_type("aus/lpt2.prn");
  platform::push_scan(platform::SCAN_F1);
  edit_printer_table();
  PrinterTable t;
  std::string error;
  ASSERT_TRUE(load_printer_table(t, error)) << error;
  EXPECT_EQ(t.target[1].kind, TargetKind::BYTE_FILE);
  EXPECT_EQ(t.target[1].where, "aus/lpt2.prn");
  EXPECT_EQ(t.target[0].where, "druck");
  EXPECT_EQ(platform::pending_keys(), 0u);
}

TEST_F(PrintTest, EditorRefusesAHostileQueueAndKeepsTheInput) {
  write_table("LPT3 lp buero\n");
  for (int i = 0; i < 5; ++i) platform::push_scan(platform::SCAN_DOWN);  // LPT3, target
  clear_and_type("x;rm");
  platform::push_scan(platform::SCAN_F1);
  bool refused = false;
  int wanted = 0;
  platform::set_idle_hook([&] {
    if (++wanted == 1) {
      refused = platform::screen_contains("LPT3: Warteschlange \"x;rm\" unzulässig");
      platform::push_char(0x1B);  // leave: typed changes are asked about
      platform::push_char('J');
      platform::push_char('\r');
      return true;
    }
    return false;
  });
  edit_printer_table();
  EXPECT_TRUE(refused) << platform::screen_text();
  PrinterTable t;
  std::string error;
  ASSERT_TRUE(load_printer_table(t, error)) << error;
  EXPECT_EQ(t.target[2].where, "buero") << "nothing written";
}

}  // namespace
