// The field editor through scripted keys: a table of typed sequences per
// field type with the stored bytes, the result code and the messages shown.
#include <cstring>

#include "input_fixture.h"
#include "platform/cp437.h"
#include "ui/field_internal.h"

using namespace ui;
using namespace input_test;

namespace {

// Zero-based position of the field's first cell. COL has to leave at least one column free on the
// left, because the editor draws a marker at COL - 1 while the field is open.
constexpr int ROW = 5, COL = 10;

// What one editing session leaves behind, copied out so that a test can compare it after the
// script and its key hook are gone. Messages holds one entry per SNAP reached, and a SNAP taken
// while no box was open adds an empty string.
struct Outcome {
  int result = -1;
  std::string data;  // text types: the bytes; numbers: the stored bytes
  int changed = 0, entered = 0;
  std::vector<std::string> messages;  // error boxes seen, in order
  std::string shown;                  // the field's cells afterwards
};

// The text of the error box (top left, row 1) in a captured screen: after
// the frame and a blank, up to " !".
std::string message_in(const std::string& screen) {
  // Skips row 0. If the text has no newline, find gives npos and the + 1 wraps to 0, so the search
  // then runs over the whole text instead of failing.
  size_t a = screen.find('\n') + 1;
  std::string row = screen.substr(a, screen.find('\n', a) - a);
  // Looks for the first blank rather than a fixed offset, since a frame character may take several
  // bytes in UTF-8. In "| Eingabe zu lang ! |" the blank is at 1, the text starts at 2 and " !" is
  // found at 17.
  size_t start = row.find_first_not_of(' ', row.find(' '));
  size_t end = row.find(" !");
  // Without a box on the screen one of the two searches normally fails, and the result is an empty
  // string. The check on end < start keeps the length below from wrapping round to a huge number.
  if (start == std::string::npos || end == std::string::npos || end < start) return "";
  return row.substr(start, end + 2 - start);
}

// Runs one field per call: text() prepares a padded buffer and a drawn field and hands over to
// run(), while the number tests fill their own bytes, call fresh_screen() and then run() directly.
class FieldEditor : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Fixes today, because dates left incomplete are filled from it: "12" followed by Enter
    // becomes 12.05.90. Expected dates in the tables depend on this value.
    set_today_source([] { return "05.05.90"; });
  }

  static Outcome run(int type, int width, int decimals, int mode, void* data, size_t bytes, std::vector<int> keys) {
    // Has to exist before edit_field is called: its constructor queues the keys up to the first
    // SNAP and installs the idle hook that supplies the rest. It is destroyed on return, which
    // removes the hook again.
    Script script(std::move(keys));
    FieldSpec f;
    f.data = data;
    f.row = ROW;
    f.column = COL;
    f.type = int16_t(type);
    f.width = int16_t(width);
    f.decimals = int16_t(decimals);
    f.mode = int16_t(mode);
    Outcome o;
    o.result = edit_field(f);
    // The length is passed explicitly because the bytes of a number may contain zeros, which would
    // end a plain C string early.
    o.data.assign(static_cast<const char*>(data), bytes);
    o.changed = f.changed;
    o.entered = f.entered;
    for (const auto& s : script.snapshots) o.messages.push_back(message_in(s));
    // Read after edit_field has returned, so this is the field as it stays on the screen, not as
    // it looked during typing.
    o.shown = text_at(ROW, COL, width);
    return o;
  }

  // SetUp runs once per test, but the tables run many sessions inside one test, so this is called
  // before each of them to keep one case's screen out of the next.
  static void fresh_screen() {
    platform::headless_reset();
    reset_screen_state();
  }

  static Outcome text(int type, int width, int mode, std::string initial, std::vector<int> keys) {
    std::string buf = initial;
    // The editor works in place on exactly width bytes, so the buffer is padded or cut to that
    // size: "ab" with width 5 becomes "ab" and three blanks. The text must already be CP437, one
    // byte per cell.
    buf.resize(size_t(width), ' ');
    fresh_screen();
    field::show_bytes(ROW, COL, reinterpret_cast<const uint8_t*>(buf.data()), width);  // as the form shows it
    return run(type, width, 0, mode, buf.data(), buf.size(), std::move(keys));
  }
};

// Both build the expected message list of a table row. The texts are UTF-8 because they are
// compared with the captured screen, which is UTF-8 as well.
std::vector<std::string> none() { return {}; }
std::vector<std::string> msg(const char* utf8) { return {utf8}; }

// One row of the table below. Initial and data are written in UTF-8 and converted for the
// comparison, whereas the keys are CP437 codes, which is why umlauts appear there as escapes such
// as \x84.
struct TextCase {
  const char* name;
  int type, width, mode;
  std::string initial;
  std::vector<int> keys;
  int result;
  std::string data;  // UTF-8
  std::vector<std::string> messages;
};

std::string utf8(const std::string& cp437) { return platform::cp437_to_utf8(cp437); }

}  // namespace

// The keys after a refusal matter as much as the message, since they show where the cursor stayed.
// In "32 refused" the 2 is rejected and the following 1 still lands on the second digit, giving
// 31, which Enter completes to 31.05.90.
TEST_F(FieldEditor, TextDateAndTimeFields) {
  // Some rows need counting. The cursor stops of a date are offsets 0, 1, 3, 4, 6 and 7, so in
  // mode 8 five RIGHT keys reach the last digit and the sixth leaves. A 3 typed first in a time
  // can only be the unit of the hour, so "33" gives 03:3 and Enter fills up to 03:30. ESC is no
  // general undo: typed text stays and 01 still becomes 01.05.90, while an impossible date gives
  // way to the earlier content.
  const TextCase cases[] = {
      // Text and capitals.
      {"typed text stays left", FIELD_TEXT, 5, 0, "", typed("ab") + std::vector<int>{ENTER}, EDIT_ENTER, "ab   ", none()},
      {"sixth character refused", FIELD_TEXT, 5, 0, "", typed("abcde") + std::vector<int>{'f', SNAP, ENTER},
       EDIT_ENTER, "abcde", msg("Eingabe zu lang !")},
      {"capitals with umlauts", FIELD_UPPER, 5, 0, "", typed("\x84" "bc\xE1") + std::vector<int>{ESC}, EDIT_ESC,
       "ÄBCß ", none()},
      {"backspace blanks", FIELD_TEXT, 5, 0, "", typed("abc") + std::vector<int>{BACKSPACE, 'x', ENTER}, EDIT_ENTER,
       "abx  ", none()},
      {"backspace at the start", FIELD_TEXT, 5, 0, "abc", {BACKSPACE, SNAP, ENTER}, EDIT_ENTER, "abc  ",
       msg("Ich kann nicht weiter löschen !")},
      {"left at the start", FIELD_TEXT, 5, 0, "abc", {LEFT, SNAP, ENTER}, EDIT_ENTER, "abc  ",
       msg("Ich kann nicht weiter nach links !")},
      {"right at the end", FIELD_TEXT, 3, 0, "abc", {RIGHT, RIGHT, RIGHT, SNAP, 'x', ENTER}, EDIT_ENTER, "abx",
       msg("Ich kann nicht weiter nach rechts !")},
      {"insert pushes the rest right", FIELD_TEXT, 5, 0, "abcde", {RIGHT, INS, 'x', ENTER}, EDIT_ENTER, "axbcd",
       none()},
      {"delete pulls the rest left", FIELD_TEXT, 5, 0, "abcde", {RIGHT, DEL, ENTER}, EDIT_ENTER, "acde ", none()},
      {"F2 clears and typing starts at the front", FIELD_TEXT, 5, 0, "abcde", {RIGHT, RIGHT, F2, 'z', ENTER},
       EDIT_ENTER, "z    ", none()},
      {"tab to the next word", FIELD_TEXT, 8, 0, "ab  cd", {TAB, 'X', ENTER}, EDIT_ENTER, "ab  Xd  ", none()},
      {"shift+tab to the previous word", FIELD_TEXT, 8, 0, "ab  cd", {TAB, RIGHT, SHIFT_TAB, 'X', ENTER},
       EDIT_ENTER, "ab  Xd  ", none()},
      {"mode 7 right-justifies", FIELD_TEXT, 5, 7, "", typed("12") + std::vector<int>{ENTER}, EDIT_ENTER, "   12",
       none()},
      {"control character refused", FIELD_TEXT, 5, 0, "", {1, SNAP, ENTER}, EDIT_ENTER, "     ",
       msg("Unzulässige Taste !")},
      {"insert in a date refused", FIELD_DATE, 8, 0, "", {INS, SNAP, ESC}, EDIT_ESC, "        ",
       msg("Unzulässige Taste !")},
      // Dates, today being 05.05.90.
      {"31 accepted, cursor on the month", FIELD_DATE, 8, 0, "", typed("31") + std::vector<int>{'1', '2', ENTER},
       EDIT_ENTER, "31.12.90", none()},
      {"32 refused", FIELD_DATE, 8, 0, "", {'3', '2', SNAP, '1', ENTER}, EDIT_ENTER, "31.05.90",
       msg("Ungültiges Datum !")},
      {"day tens above 3 refused", FIELD_DATE, 8, 0, "", {'4', SNAP, '0', '4', ENTER}, EDIT_ENTER, "04.05.90",
       msg("Ungültiges Datum !")},
      {"12 completed from today", FIELD_DATE, 8, 0, "", typed("12") + std::vector<int>{ENTER}, EDIT_ENTER,
       "12.05.90", none()},
      {"month 00 refused", FIELD_DATE, 8, 0, "", {'0', '1', '0', '0', SNAP, '5', '9', '0', ENTER}, EDIT_ENTER,
       "01.05.90", msg("Ungültiges Datum !")},
      {"day 00 refused", FIELD_DATE, 8, 0, "", {'0', '0', SNAP, '7', ENTER}, EDIT_ENTER, "07.05.90",
       msg("Ungültiges Datum !")},
      // A whole date that is no day of the calendar stays in the field,
      // the cursor back at the day.
      {"31.02. refused on leaving", FIELD_DATE, 8, 0, "", typed("310227") + std::vector<int>{ENTER, SNAP} + typed("28") +
       std::vector<int>{ENTER}, EDIT_ENTER, "28.02.27", msg("Ungültiges Datum !")},
      {"31 completed into June refused", FIELD_DATE, 8, 0, "  .06.90", typed("31") + std::vector<int>{DOWN, SNAP} +
       typed("30") + std::vector<int>{DOWN}, EDIT_DOWN, "30.06.90", msg("Ungültiges Datum !")},
      {"29.02.00 is a leap day (2000)", FIELD_DATE, 8, 0, "", typed("290200") + std::vector<int>{ENTER}, EDIT_ENTER,
       "29.02.00", none()},
      {"29.02.90 refused, ESC puts back what was there", FIELD_DATE, 8, 0, "12.05.90", typed("2902") +
       std::vector<int>{F1, SNAP, ESC}, EDIT_ESC, "12.05.90", msg("Ungültiges Datum !")},
      {"mode 8: no leaving sideways with an impossible date", FIELD_DATE, 8, 8, "31.01.27",
       {RIGHT, RIGHT, RIGHT, '2', RIGHT, RIGHT, SNAP, ESC}, EDIT_ESC, "31.01.27", msg("Ungültiges Datum !")},
      {"month 13 refused", FIELD_DATE, 8, 0, "", {'0', '1', '1', '3', SNAP, '2', ENTER}, EDIT_ENTER, "01.12.90",
       msg("Ungültiges Datum !")},
      {"month tens 2 refused", FIELD_DATE, 8, 0, "", {'0', '1', '2', SNAP, ESC}, EDIT_ESC, "01.05.90",
       msg("Ungültiges Datum !")},
      {"letter O counts as zero", FIELD_DATE, 8, 0, "", {'O', '1', 'o', '9', ENTER}, EDIT_ENTER, "01.09.90", none()},
      {"letter refused", FIELD_DATE, 8, 0, "", {'x', SNAP, ENTER}, EDIT_ENTER, "        ",
       msg("Unzulässige Taste !")},
      {"empty date not completed", FIELD_DATE, 8, 0, "", {ENTER}, EDIT_ENTER, "        ", none()},
      {"ninth digit too long", FIELD_DATE, 8, 0, "", typed("010190") + std::vector<int>{'1', SNAP, ENTER},
       EDIT_ENTER, "01.01.90", msg("Eingabe zu lang !")},
      {"cursor keys step over the points", FIELD_DATE, 8, 0, "12.05.90", {RIGHT, RIGHT, '0', '6', LEFT, '2', ENTER},
       EDIT_ENTER, "12.02.90", none()},
      {"backspace steps over the point and writes 0", FIELD_DATE, 8, 0, "", {'1', '2', '0', BACKSPACE, BACKSPACE,
       '3', ENTER}, EDIT_ENTER, "13.05.90", none()},
      {"left at the start refused outside mode 8", FIELD_DATE, 8, 0, "12.05.90", {LEFT, SNAP, ENTER}, EDIT_ENTER,
       "12.05.90", msg("Unzulässige Taste !")},
      {"mode 8: left at the start leaves", FIELD_DATE, 8, 8, "12.05.90", {LEFT}, EDIT_F5, "12.05.90", none()},
      {"mode 8: right at the end leaves", FIELD_DATE, 8, 8, "12.05.90", {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT},
       EDIT_RIGHT_OUT, "12.05.90", none()},
      // Times.
      {"7 becomes 07:", FIELD_TIME, 5, 0, "", {'7', ENTER}, EDIT_ENTER, "07:00", none()},
      {"3 becomes 03:", FIELD_TIME, 5, 0, "", {'3', '3', ENTER}, EDIT_ENTER, "03:30", none()},
      {"2 then 9 refused at the 9", FIELD_TIME, 5, 0, "", {'2', '9', SNAP, '3', '1', '5', ENTER}, EDIT_ENTER,
       "23:15", msg("Ungültiges Datum !")},
      {"hour 24 refused", FIELD_TIME, 5, 0, "", {'2', '4', SNAP, '3', '5', '9', ENTER}, EDIT_ENTER, "23:59",
       msg("Ungültiges Datum !")},
      {"minute tens 6 refused", FIELD_TIME, 5, 0, "", {'1', '2', '6', SNAP, '0', '0', ENTER}, EDIT_ENTER, "12:00",
       msg("Ungültiges Datum !")},
      {"a 2 typed over 15:30 refused on leaving", FIELD_TIME, 5, 0, "15:30", {'2', ENTER, SNAP, '1', ENTER},
       EDIT_ENTER, "15:30", msg("Ungültiges Datum !")},
      {"empty time not completed", FIELD_TIME, 5, 0, "", {ESC}, EDIT_ESC, "     ", none()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the initial text is converted here. The keys go in unchanged, since typed() and the
    // literals already hold CP437 codes.
    Outcome o = text(c.type, c.width, c.mode, platform::utf8_to_cp437(c.initial), c.keys);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(utf8(o.data), c.data);
    // The buffer and the screen are checked against the same expectation, so an edit that changes
    // the bytes without repainting the cells fails here.
    EXPECT_EQ(utf8(o.shown), c.data) << "the field shows what it holds";
    EXPECT_EQ(o.messages, c.messages);
  }
}

// Checks the state in the middle of typing, which the tables can't see because they read the field
// after it was left.
TEST_F(FieldEditor, DateTypingShowsThePointsAsItGoes) {
  std::string data(8, ' ');
  // The callback runs when the editor has used up "31" and waits. Offsets 0 and 1 hold the day and
  // 2 the point, so the cursor belongs at offset 3, the tens of the month.
  Script s({'3', '1', SNAP, ESC}, [] { EXPECT_EQ(platform::display().cursor_col, COL + 3) << "cursor on the month"; });
  FieldSpec f;
  f.data = data.data();
  f.row = ROW;
  f.column = COL;
  f.type = FIELD_DATE;
  f.width = 8;
  // The script runs dry while the editor waits after "31": a SNAP without a box.
  edit_field(f);
  // Stops the test if the script never ran dry. Without a snapshot the cursor check in the
  // callback would not have run either, and the index below would be out of range.
  ASSERT_EQ(s.snapshots.size(), 1u);
  EXPECT_NE(s.snapshots[0].find("31."), std::string::npos);
}

namespace {

// Initial and value are doubles for all three number types and are converted to the stored type in
// the loop. A shown text of blanks means that the editor left nothing on the screen: the number
// was not typed over, and the initial value isn't drawn beforehand as it is in text().
struct NumberCase {
  const char* name;
  int type, width, decimals;
  double initial;
  std::vector<int> keys;
  double value;
  const char* shown;  // the field after it was left
  int changed;
  std::vector<std::string> messages;
};

// Reads the raw bytes back through memcpy, as a string's buffer may not be cast to a number type.
// The string must hold at least 2, 4 or 8 bytes according to the type. Widening an int16_t or a
// float to double loses nothing.
double stored(int type, const std::string& bytes) {
  if (type == FIELD_INT) {
    int16_t v;
    std::memcpy(&v, bytes.data(), 2);
    return v;
  }
  if (type == FIELD_FLOAT) {
    float v;
    std::memcpy(&v, bytes.data(), 4);
    return v;
  }
  double v;
  std::memcpy(&v, bytes.data(), 8);
  return v;
}

}  // namespace

TEST_F(FieldEditor, NumberFields) {
  // The limits follow from the width. A float of width 8 with 2 decimals has 8 - 2 - 1 = 5 places
  // before the point, so the 6 after 12345 is refused. In an integer, 3276 followed by 8 would be
  // 32768, one more than int16_t holds, so 3276 stays. Integers skip a wrong character silently
  // ("1x-2" gives 12), while a float shows a box for it.
  const NumberCase cases[] = {
      {"Enter without typing keeps an integer", FIELD_INT, 6, 0, 42, {ENTER}, 42, "      ", 0, none()},
      {"F2 then Enter stores 0", FIELD_INT, 6, 0, 42, {F2, ENTER}, 0, "     0", 1, none()},
      {"integer right-aligned", FIELD_INT, 6, 0, 0, typed("123") + std::vector<int>{ENTER}, 123, "   123", 1, none()},
      {"minus first", FIELD_INT, 6, 0, 0, typed("-5") + std::vector<int>{ENTER}, -5, "    -5", 1, none()},
      {"other keys ignored silently", FIELD_INT, 6, 0, 0, typed("1x-2") + std::vector<int>{ENTER}, 12, "    12", 1,
       none()},
      {"o as zero", FIELD_INT, 6, 0, 0, typed("1o") + std::vector<int>{ENTER}, 10, "    10", 1, none()},
      {"backspace removes the last digit", FIELD_INT, 6, 0, 0, typed("12") + std::vector<int>{BACKSPACE, ENTER}, 1,
       "     1", 1, none()},
      {"full integer field", FIELD_INT, 3, 0, 0, typed("123") + std::vector<int>{'4', SNAP, ENTER}, 123, "123", 1,
       msg("Eingabe zu lang !")},
      {"beyond 16 bits refused", FIELD_INT, 6, 0, 0, typed("3276") + std::vector<int>{'8', SNAP, ENTER}, 3276,
       "  3276", 1, msg("Eingabe zu lang !")},
      {"backspace with nothing typed", FIELD_INT, 6, 0, 7, {BACKSPACE, SNAP, ESC}, 7, "      ", 0,
       msg("Ich kann nicht weiter löschen !")},
      {"float 1,2,comma,5", FIELD_FLOAT, 8, 2, 0, {'1', '2', ',', '5', ENTER}, 12.5, "   12.50", 1, none()},
      {"float keeps its value without typing", FIELD_FLOAT, 8, 2, 3.25, {ENTER}, 3.25, "        ", 0, none()},
      {"float point only", FIELD_FLOAT, 8, 2, 9, {'.', ENTER}, 0, "    0.00", 1, none()},
      {"float third decimal too long", FIELD_FLOAT, 8, 2, 0, {'1', '.', '2', '3', '4', SNAP, ENTER}, 1.23, "    1.23", 1,
       msg("Eingabe zu lang !")},
      {"float integer part full", FIELD_FLOAT, 8, 2, 0, typed("12345") + std::vector<int>{'6', SNAP, ENTER}, 12345,
       "12345.00", 1, msg("Eingabe zu lang !")},
      {"float letter refused", FIELD_FLOAT, 8, 2, 0, {'1', 'a', SNAP, ENTER}, 1, "    1.00", 1,
       msg("Unzulässige Taste !")},
      {"float second point refused", FIELD_FLOAT, 8, 2, 0, {'1', ',', ',', SNAP, '5', ENTER}, 1.5, "    1.50", 1,
       msg("Unzulässige Taste !")},
      {"backspace over the point", FIELD_FLOAT, 8, 2, 0, {'1', ',', '5', BACKSPACE, BACKSPACE, '7', ENTER}, 17,
       "   17.00", 1, none()},
      {"negative double", FIELD_DOUBLE, 10, 3, 0, typed("-3,25") + std::vector<int>{ENTER}, -3.25, "    -3.250", 1,
       none()},
      {"F2 on a double", FIELD_DOUBLE, 10, 3, 8.5, {F2, ENTER}, 0, "     0.000", 1, none()},
      {"cursor keys leave a number in mode 8 only", FIELD_INT, 6, 0, 5, {RIGHT, SNAP, ENTER}, 5, "      ", 0,
       msg("Unzulässige Taste !")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Large enough for the widest type, a double. It is created anew for each case, so no bytes of
    // an earlier number remain behind a shorter one.
    uint8_t buf[8] = {};
    if (c.type == FIELD_INT) {
      int16_t v = int16_t(c.initial);
      std::memcpy(buf, &v, 2);
    } else if (c.type == FIELD_FLOAT) {
      float v = float(c.initial);
      std::memcpy(buf, &v, 4);
    } else {
      std::memcpy(buf, &c.initial, 8);
    }
    // Must agree with the type written above and with what stored() reads, since run() copies just
    // this many bytes into the outcome.
    size_t bytes = c.type == FIELD_INT ? 2 : c.type == FIELD_FLOAT ? 4 : 8;
    fresh_screen();
    Outcome o = run(c.type, c.width, c.decimals, 0, buf, bytes, c.keys);
    // The table has no result column: each row ends in ENTER or ESC, and the last key decides what
    // is expected. A row with another final key would need its own result.
    EXPECT_EQ(o.result, c.keys.back() == ESC ? EDIT_ESC : EDIT_ENTER);
    // For a float field the expected value is first rounded to float. 1.23 stored as a float is
    // about 1.9e-8 off the double 1.23, far more than the few units in the last place that
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(stored(c.type, o.data), c.type == FIELD_FLOAT ? double(float(c.value)) : c.value);
    EXPECT_EQ(o.shown, c.shown);
    EXPECT_EQ(o.changed, c.changed);
    EXPECT_EQ(o.messages, c.messages);
  }
}

TEST_F(FieldEditor, FloatDisplayWhileTyping) {
  float v = 0;
  std::vector<std::string> seen;
  // The callback runs at a SNAP before the next part is pushed, so each text read belongs to the
  // keys before it. The third entry equals the second because the comma moves the input behind the
  // point without changing the digits shown.
  Script s({'1', SNAP, '2', SNAP, ',', SNAP, '5', SNAP, ENTER}, [&] { seen.push_back(text_at(ROW, COL, 8)); });
  FieldSpec f;
  f.data = &v;
  f.row = ROW;
  f.column = COL;
  f.type = FIELD_FLOAT;
  f.width = 8;
  f.decimals = 2;
  EXPECT_EQ(edit_field(f), EDIT_ENTER);
  EXPECT_EQ(seen, (std::vector<std::string>{"    1.00", "   12.00", "   12.00", "   12.50"}));
  EXPECT_FLOAT_EQ(v, 12.5f);
  // Counts the keys taken into the number, here 1, 2, the comma and 5. Enter ends the field and
  // doesn't add to it.
  EXPECT_EQ(f.entered, 4);
}

TEST_F(FieldEditor, KeysThatEndTheField) {
  // Pairs of a key and the code edit_field returns for it. The offsets work because function keys
  // have consecutive scan codes: SCAN_SHIFT_F1 + 9 is Shift+F10.
  const std::pair<int, int> keys[] = {
      {DOWN, EDIT_DOWN}, {UP, EDIT_UP}, {ext(platform::SCAN_PGDN), EDIT_PGDN}, {ext(platform::SCAN_PGUP), EDIT_PGUP},
      {ext(platform::SCAN_HOME), EDIT_HOME}, {ext(platform::SCAN_END), EDIT_END}, {ENTER, EDIT_ENTER},
      {ext(platform::SCAN_F3), EDIT_F3}, {ext(platform::SCAN_F4), EDIT_F4}, {ESC, EDIT_ESC}, {F1, EDIT_F1},
      {F10, EDIT_HELP}, {ext(platform::SCAN_CTRL_RIGHT), EDIT_CTRL_RIGHT}, {ext(platform::SCAN_CTRL_LEFT), EDIT_CTRL_LEFT},
      {ext(platform::SCAN_F5), EDIT_F5}, {ext(platform::SCAN_F6), EDIT_F6}, {ext(platform::SCAN_F7), EDIT_F7},
      {ext(platform::SCAN_F8), EDIT_F8}, {ext(platform::SCAN_F9), EDIT_F9}, {ext(platform::SCAN_SHIFT_F1 + 9), EDIT_SHIFT_F10},
      {ext(platform::SCAN_SHIFT_F1 + 8), EDIT_SHIFT_F9}, {ext(platform::SCAN_ALT_F1), EDIT_ALT_F1},
      {ext(platform::SCAN_ALT_F1 + 9), 113}, {ext(platform::SCAN_CTRL_PGDN), EDIT_CTRL_PGDN},
      {ext(platform::SCAN_CTRL_PGUP), EDIT_CTRL_PGUP}, {SHIFT_F7, EDIT_LEFT_BY_GLOBAL}, {SHIFT_F8, EDIT_LEFT_BY_GLOBAL},
  };
  for (auto [key, result] : keys) {
    SCOPED_TRACE(key);
    Outcome o = text(FIELD_TEXT, 5, 0, "ab", {key});
    EXPECT_EQ(o.result, result);
    EXPECT_TRUE(o.messages.empty());
  }
  // The counterpart to the table: Alt+A has no meaning in a field, so it brings up the box and the
  // field stays open until Enter.
  Outcome o = text(FIELD_TEXT, 5, 0, "ab", {ext(platform::SCAN_ALT_A), SNAP, ENTER});
  EXPECT_EQ(o.messages, msg("Unzulässige Taste !"));
}

TEST_F(FieldEditor, MarkersAroundTheFieldAndRestoredAfterwards) {
  // Puts known content under the markers, so that restoring the old cells can be told apart from
  // merely blanking them.
  fill_pattern();
  auto before = display_copy();
  std::string data = "abc  ";
  // Checked while the editor waits, because the markers exist only during editing. They sit
  // directly outside the field: with width 5 the right one is at COL + 5.
  Script s({SNAP, ENTER}, [] {
    EXPECT_EQ(platform::screen_char(ROW, COL - 1), 0x10);
    EXPECT_EQ(platform::screen_char(ROW, COL + 5), 0x11);
    // The low four bits of an attribute are the foreground colour. The mask leaves the background
    // out of the check.
    EXPECT_EQ(platform::screen_attr(ROW, COL + 5) & 0x0F, 14);
  });
  FieldSpec f;
  f.data = data.data();
  f.row = ROW;
  f.column = COL;
  f.width = 5;
  edit_field(f);
  EXPECT_EQ(s.snapshots.size(), 1u);
  auto after = display_copy();
  for (int c : {COL - 1, COL + 5}) {
    // Each cell takes two bytes, the character and then its attribute, with 80 cells to a row. For
    // COL - 1 this gives (5 * 80 + 9) * 2 = 818.
    size_t at = size_t((ROW * 80 + c) * 2);
    EXPECT_EQ(after[at], before[at]);
    EXPECT_EQ(after[at + 1], before[at + 1]);
  }
}

namespace {
// Records the calls of the registered functions. It lives at namespace scope so the handlers can
// reach it without captures; the two tests that use it clear it first.
struct GlobalCalls {
  int supplier = 0, open_items = 0, calendar = 0, calculator = 0;
  std::string owner;
  void* target = nullptr;
  int type = -1;
};
GlobalCalls g;
}  // namespace

TEST_F(FieldEditor, GlobalKeysCallTheirFunctions) {
  g = {};
  global_functions().change_current_supplier = [] { ++g.supplier; };
  global_functions().customer_open_items = [] { ++g.open_items; };
  global_functions().appointment_calendar = [](const char* owner) {
    ++g.calendar;
    g.owner = owner;
    // Changes the cursor size as a called function might. The later check for size 7 proves that
    // the editor doesn't carry on with the size left here.
    set_cursor_size(0);
  };
  Outcome o = text(FIELD_TEXT, 5, 0, "ab", {SHIFT_F7});
  EXPECT_EQ(o.result, EDIT_LEFT_BY_GLOBAL);
  EXPECT_EQ(g.supplier, 1);
  o = text(FIELD_TEXT, 5, 0, "ab", {SHIFT_F8});
  EXPECT_EQ(o.result, EDIT_LEFT_BY_GLOBAL);
  EXPECT_EQ(g.open_items, 1);
  // Unlike Shift+F7 and Shift+F8, Alt+K returns to the field. The x then overwrites the a at the
  // unmoved cursor, giving "xb".
  o = text(FIELD_TEXT, 5, 0, "ab", {ALT_K, 'x', ENTER});
  EXPECT_EQ(g.calendar, 1);
  EXPECT_EQ(g.owner, "     ");
  EXPECT_EQ(o.data, "xb   ") << "editing goes on after the calendar";
  EXPECT_EQ(platform::display().cursor_size, 7);

  // Without registered functions the keys still end or are ignored quietly.
  global_functions() = {};
  // Alt+K and Alt+T have nothing to call and are passed over without ending the field, so it is
  // the third key that returns the result.
  o = text(FIELD_TEXT, 5, 0, "ab", {ALT_K, ALT_T, SHIFT_F7});
  EXPECT_EQ(o.result, EDIT_LEFT_BY_GLOBAL);
  EXPECT_TRUE(o.messages.empty());
}

TEST_F(FieldEditor, CalculatorTransferIntoANumberField) {
  g = {};
  global_functions().pocket_calculator = [](void* target, int type) {
    ++g.calculator;
    g.target = target;
    g.type = type;
    // Writes only when asked for a double, so a call with another type leaves the target alone.
    // 7.25 is exact in both float and double, which keeps rounding out of the comparison.
    if (type == FIELD_DOUBLE) *static_cast<double*>(target) = 7.25;
  };
  float v = 1;
  FieldSpec f;
  f.data = &v;
  f.row = ROW;
  f.column = COL;
  f.type = FIELD_FLOAT;
  f.width = 8;
  f.decimals = 2;
  {
    // The display is checked before Enter, which shows that the transfer repaints the field at
    // once and not just on leaving.
    Script s({ALT_T, SNAP, ENTER}, [] { EXPECT_EQ(text_at(ROW, COL, 8), "    7.25"); });
    EXPECT_EQ(edit_field(f), EDIT_ENTER);
  }
  // The result comes as a double; the field stores it in its own type.
  EXPECT_EQ(g.type, FIELD_DOUBLE);
  EXPECT_FLOAT_EQ(v, 7.25f) << "the calculator's value is not replaced by the display";
  EXPECT_EQ(f.entered, 1);
  EXPECT_EQ(f.changed, 1);
  // Typing after the transfer replaces the value.
  {
    // The 3 starts a new number rather than being appended to the transferred 7.25.
    Script s({ALT_T, '3', ENTER});
    edit_field(f);
  }
  EXPECT_FLOAT_EQ(v, 3.0f);
  // A text field gets the calculator without a target.
  std::string t = "ab   ";
  f.data = t.data();
  f.type = FIELD_TEXT;
  {
    Script s({ALT_T, ENTER});
    edit_field(f);
  }
  // The earlier transfers stored a real address here, so a null pointer proves that the calculator
  // was called again, this time without a target.
  EXPECT_EQ(g.target, nullptr);
  EXPECT_EQ(t, "ab   ");
}

// One extended key takes two reads. Between them key_available() has to report true although no
// further key press is needed, or a caller that polls would lose the scan code.
TEST(ReadKey, ExtendedKeyIsZeroThenItsScanCode) {
  platform::terminal_open_headless();
  platform::headless_reset();
  reset_input_state();
  platform::push_scan(platform::SCAN_F10);
  platform::push_char('a');
  EXPECT_EQ(read_key(), 0);
  EXPECT_TRUE(key_available());
  EXPECT_EQ(read_key(), platform::SCAN_F10);
  EXPECT_EQ(read_key(), 'a');
  EXPECT_FALSE(key_available());
}

TEST(ReadKey, ClockRunsOncePerNewSecondWhileWaiting) {
  platform::terminal_open_headless();
  platform::headless_reset();
  reset_input_state();
  // Static so that the captureless lambdas below can use them. They are set to zero explicitly
  // because a static keeps its value if the test is run again in the same process.
  static int second, ticks;
  second = 0;
  ticks = 0;
  // Integer division turns the counter into a slow clock: 0 to 2 give second 0, 3 to 5 give second
  // 1, and so on.
  platform::set_time_source([] { return may_5_1990(10, 0, second / 3); });  // a new second every third look
  set_clock_hook([] { ++ticks; });
  int idle = 0;
  // Each idle call moves the counter on by one, and the twelfth supplies the key that ends the
  // wait. Returning true tells the reader to go on waiting.
  platform::set_idle_hook([&] {
    ++second;
    if (++idle == 12) platform::push_char('k');
    return true;
  });
  EXPECT_EQ(read_key(), 'k');
  // The counter runs to 12, so the second changes at 3, 6, 9 and 12, which makes four ticks. A
  // fifth is allowed for the first look at the clock.
  EXPECT_GE(ticks, 4);
  EXPECT_LE(ticks, 5);
  // The hook refers to a local variable, so it must be removed before the test returns.
  platform::set_idle_hook(nullptr);
  platform::set_time_source({});
  reset_input_state();
}
