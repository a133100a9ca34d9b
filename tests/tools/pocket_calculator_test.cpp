// The pocket calculator through its keys: what the display shows, what F1
// stores into the calling field, and the memory that outlives the window.
#include <cstdint>

#include "tools_fixture.h"
#include "ui/input.h"

namespace tools_test {

namespace {

constexpr int DISPLAY_ROW = 6, DISPLAY_COL = 60, MEMORY_COL = 53;

class Calculator : public ToolsTest {
 protected:
  // Runs the calculator over `keys`, then ESC; returns the display as it
  // was when the keys had been taken.
  std::string display_after(const std::string& keys, void* target = nullptr, int type = 0) {
    Script s(typed(keys) + std::vector<int>{SNAP, ESC});
    tools::pocket_calculator(target, type);
    EXPECT_EQ(s.snapshots.size(), 1u);
    return s.snapshots.empty() ? "" : cells(s.snapshots[0], DISPLAY_ROW, DISPLAY_COL, 17);
  }
  static std::string shown(const char* value) {
    std::string v = value;
    return std::string(17 - v.size(), ' ') + v;
  }
};

TEST_F(Calculator, Arithmetic) {
  struct Case {
    const char* keys;
    const char* display;
  } cases[] = {
      {"12+3=", "15.000"},
      {"12+3==", "18.000"},       // "=" again repeats the last operation
      {"200*10%", "20.000"},
      {"200*10%=", "20.000"},     // "=" after "%" keeps its result
      {"200*10%+5=", "25.000"},   // and an operator goes on with it
      {"7/0=", "0.000"},          // division by 0 gives 0
      {"12+", "0.000"},           // the first operator clears the display
      {"2+3*4=", "20.000"},       // a chain computes from left to right
      {"12+3=*2=", "30.000"},     // an operator after "=" goes on with its result
      {"12+3=5=", "5.000"},       // a number after "=" starts anew
      {"1,5*2=", "3.000"},        // comma as decimal point
      {"1o.5", "10.500"},         // o counts as 0
      {"12.3456", "12.345"},      // only three decimals are taken
      {"99+1C", "0.000"},
      {"10-4=", "6.000"},
      {"8/3=", "2.667"},
  };
  for (const Case& c : cases) EXPECT_EQ(display_after(c.keys), shown(c.display)) << c.keys;
}

TEST_F(Calculator, BackspaceAndTooLongEntry) {
  EXPECT_EQ(display_after(std::string("123") + char(8)), shown("12.000"));
  // Fourteen integer digits do not fit: the last is refused with a box.
  int beeps = platform::beep_count();
  EXPECT_EQ(display_after("12345678901234"), shown("1234567890123.000"));
  EXPECT_GT(platform::beep_count(), beeps);
}

TEST_F(Calculator, TransferIntoTheCallingField) {
  int16_t i = 99;
  Script s(typed("7.9=") + std::vector<int>{F1});
  tools::pocket_calculator(&i, ui::FIELD_INT);
  EXPECT_EQ(i, 7);  // cut toward zero

  int16_t negative = 0;
  Script s2(typed("0-7.9=") + std::vector<int>{F1});
  tools::pocket_calculator(&negative, ui::FIELD_INT);
  EXPECT_EQ(negative, -7);

  int16_t big = 0;
  Script s3(typed("100000=") + std::vector<int>{F1});
  tools::pocket_calculator(&big, ui::FIELD_INT);
  EXPECT_EQ(big, INT16_MAX);  // no wrap-around into a negative number

  float f = 0;
  Script s4(typed("1.5*3=") + std::vector<int>{F1});
  tools::pocket_calculator(&f, ui::FIELD_FLOAT);
  EXPECT_FLOAT_EQ(f, 4.5f);

  double d = 0;
  Script s5(typed("2/8=") + std::vector<int>{F1});
  tools::pocket_calculator(&d, ui::FIELD_DOUBLE);
  EXPECT_DOUBLE_EQ(d, 0.25);
}

TEST_F(Calculator, NumberTypedWithoutEqualsIsTheResult) {
  double d = 0;
  Script s(typed("42") + std::vector<int>{F1});
  tools::pocket_calculator(&d, ui::FIELD_DOUBLE);
  EXPECT_DOUBLE_EQ(d, 42);
}

TEST_F(Calculator, EscAndF9LeaveWithoutStoring) {
  for (int leave : {ESC, F9}) {
    double d = 3;
    Script s(typed("5=") + std::vector<int>{leave});
    tools::pocket_calculator(&d, ui::FIELD_DOUBLE);
    EXPECT_DOUBLE_EQ(d, 3);
  }
}

TEST_F(Calculator, MemorySurvivesClosing) {
  Script s(typed("5=M+") + std::vector<int>{ESC, SNAP, 'M', 'R', SNAP, ESC});
  tools::pocket_calculator(nullptr, 0);
  tools::pocket_calculator(nullptr, 0);
  ASSERT_EQ(s.snapshots.size(), 2u);
  EXPECT_EQ(cells(s.snapshots[0], DISPLAY_ROW, MEMORY_COL, 1), "M");
  EXPECT_EQ(cells(s.snapshots[1], DISPLAY_ROW, DISPLAY_COL, 17), shown("5.000"));
  EXPECT_TRUE(tools::tools_state().memory_set);

  // M- and MC; the flag goes with MC.
  Script s2(typed("2=m-") + std::vector<int>{SNAP, 'M', 'R', SNAP, 'M', 'C', SNAP, ESC});
  tools::pocket_calculator(nullptr, 0);
  ASSERT_EQ(s2.snapshots.size(), 3u);
  EXPECT_EQ(cells(s2.snapshots[1], DISPLAY_ROW, DISPLAY_COL, 17), shown("3.000"));
  EXPECT_EQ(cells(s2.snapshots[2], DISPLAY_ROW, MEMORY_COL, 1), " ");
}

TEST_F(Calculator, WindowsGoAndScreenComesBack) {
  fill_pattern();
  std::vector<uint8_t> before = display_copy();
  Script s(typed("1+1=") + std::vector<int>{ESC});
  tools::pocket_calculator(nullptr, 0);
  EXPECT_EQ(display_copy(), before);
  EXPECT_EQ(platform::display().cursor_size, 7);
}

TEST_F(Calculator, AltTInAFieldTakesTheResult) {
  // Through the field editor: the result is stored and shown in the field.
  int16_t value = 1;
  ui::FieldSpec field_input;
  field_input.data = &value;
  field_input.row = 20;
  field_input.column = 10;
  field_input.type = ui::FIELD_INT;
  field_input.width = 5;
  Script s(std::vector<int>{ALT_T} + typed("6*7=") + std::vector<int>{F1, ENTER});
  EXPECT_EQ(ui::edit_field(field_input), ui::EDIT_ENTER);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(text_at(20, 10, 5), "   42");
}

TEST_F(Calculator, AResultTheFieldCannotHoldIsRefusedAsTypingItWouldBe) {
  struct Case {
    int type, width, decimals;
    const char* keys;
    double stored;  // what the field holds afterwards (it held 1)
    bool refused;
  } cases[] = {
      {ui::FIELD_INT, 3, 0, "99999=", 1, true},      // shown as *** and cut to 32767 before
      {ui::FIELD_INT, 5, 0, "99999=", 1, true},      // beyond the 16 bits
      {ui::FIELD_INT, 3, 0, "-99=", -99, false},     // the minus takes a place, as typed
      {ui::FIELD_INT, 3, 0, "-100=", 1, true},
      {ui::FIELD_DOUBLE, 6, 2, "999.99=", 999.99, false},
      {ui::FIELD_DOUBLE, 6, 2, "999.996=", 1, true},  // shown with two decimals it is 1000.00
      {ui::FIELD_FLOAT, 6, 2, "1000=", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SCOPED_TRACE(c.width);
    int16_t i = 1;
    float f = 1;
    double d = 1;
    ui::FieldSpec field_input;
    field_input.data = c.type == ui::FIELD_INT ? static_cast<void*>(&i) : c.type == ui::FIELD_FLOAT ? static_cast<void*>(&f) : &d;
    field_input.row = 20;
    field_input.column = 10;
    field_input.type = int16_t(c.type);
    field_input.width = int16_t(c.width);
    field_input.decimals = int16_t(c.decimals);
    Script s(std::vector<int>{ALT_T} + typed(c.keys) + std::vector<int>{F1, SNAP, ENTER});
    EXPECT_EQ(ui::edit_field(field_input), ui::EDIT_ENTER);
    ASSERT_EQ(s.snapshots.size(), 1u);
    EXPECT_EQ(s.snapshots[0].find("Eingabe zu lang !") != std::string::npos, c.refused) << s.snapshots[0];
    double held = c.type == ui::FIELD_INT ? i : c.type == ui::FIELD_FLOAT ? f : d;
    EXPECT_NEAR(held, c.stored, 1e-3);
    EXPECT_EQ(field_input.changed, c.refused ? 0 : 1);
  }
}

TEST_F(Calculator, FunctionKeysWithoutMeaningSound) {
  int beeps = platform::beep_count();
  display_after(std::string(1, '1'));
  int quiet = platform::beep_count() - beeps;
  Script s(std::vector<int>{ext(platform::SCAN_F5), F10, ESC});
  beeps = platform::beep_count();
  tools::pocket_calculator(nullptr, 0);
  EXPECT_EQ(platform::beep_count() - beeps, quiet + 1);  // F5 sounds, F10 does not
}

}  // namespace

}  // namespace tools_test
