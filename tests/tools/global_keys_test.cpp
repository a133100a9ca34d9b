// The tools reached through the program-wide keys once they are
// registered: F9 in a menu, Alt+K and Shift+F8 in a field, and every item
// of the special-functions popup.
#include "tools_fixture.h"
#include "ui/menu.h"

namespace tools_test {

namespace {

const char* const MENU[] = {"Titel", "Eins", "Zwei"};

class GlobalKeys : public ToolsTest {
 protected:
  static ui::FieldSpec text_field(uint8_t* data) {
    ui::FieldSpec f;
    f.data = data;
    f.row = 20;
    f.column = 5;
    f.type = ui::FIELD_TEXT;
    f.width = 5;
    return f;
  }
};

TEST_F(GlobalKeys, F9InAMenuOpensTheSpecialFunctions) {
  Script s({F9, SNAP, ESC, ESC});
  int r = ui::pull_down_menu(MENU, 2, 1, 2, 0, 0, 0);
  ui::close_window();
  EXPECT_EQ(r, ui::MENU_CANCEL);
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("Sonderfunktionen"), std::string::npos);
  EXPECT_NE(s.snapshots[0].find("Kunden Informationen"), std::string::npos);
}

TEST_F(GlobalKeys, AltKInAFieldOpensTheCalendar) {
  uint8_t data[5] = {'a', 'b', 'c', 'd', 'e'};
  ui::FieldSpec f = text_field(data);
  Script s({ALT_K, SNAP, ESC, ENTER});
  EXPECT_EQ(ui::edit_field(f), ui::EDIT_ENTER);
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("Datum    Zeit  Terminbezeichnung"), std::string::npos);
}

TEST_F(GlobalKeys, ShiftF8InAFieldShowsTheOpenItems) {
  uint8_t data[5] = {};
  ui::FieldSpec f = text_field(data);
  Script s({SHIFT_F8, SNAP, ESC});
  EXPECT_EQ(ui::edit_field(f), ui::EDIT_LEFT_BY_GLOBAL);
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("Kunden offene Posten"), std::string::npos);
}

TEST_F(GlobalKeys, EveryItemOfThePopup) {
  // The items begin with T, T, L, K, K: a hot key moves on to the next
  // item with that letter, Enter chooses.
  struct Case {
    std::vector<int> hot_keys;
    const char* seen;
  } cases[] = {
      {{}, "Datum    Zeit  Terminbezeichnung"},
      {{'t'}, "Taschenrechner"},
      {{'K'}, "Kunden offene Posten"},
      {{'k', 'k'}, "Kunden Informationen"},
  };
  for (const Case& c : cases) {
    std::vector<int> keys = c.hot_keys;
    keys.insert(keys.end(), {ENTER, SNAP, ESC});
    int depth = 0;
    Script s(keys, [&] { depth = ui::window_depth(); });
    tools::special_functions_menu();
    ASSERT_EQ(s.snapshots.size(), 1u) << c.seen;
    EXPECT_NE(s.snapshots[0].find(c.seen), std::string::npos) << c.seen;
    // The popup is closed before the function runs.
    EXPECT_EQ(s.snapshots[0].find("Sonderfunktionen"), std::string::npos) << c.seen;
  }
}

TEST_F(GlobalKeys, FourItemsLeaveOutTheCustomerInformation) {
  Script s({SNAP, ESC});
  tools::special_functions_menu(4);
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_EQ(s.snapshots[0].find("Kunden Informationen"), std::string::npos);
}

}  // namespace

}  // namespace tools_test
