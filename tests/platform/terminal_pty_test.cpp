// The real ncurses terminal on a pseudo-terminal: what reaches the screen,
// how much is sent, and the keys that come back.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/colour_plan.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/exit.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/terminal.h"
#include "pty_harness.h"
#include "vt_screen.h"

namespace platform {
namespace {

using ptytest::drain;
using vttest::vt_cell;

// Each test calls open itself, because size and terminal type differ from test to test. Everything
// then runs through show, which moves what the renderer sent into vt, so expectations on vt are
// only current after a show. TearDown closes the terminal before the pty, since closing still
// sends restoring sequences to it.
class PtyTerminal : public ::testing::Test {
 protected:
  // Exit state and display memory outlive a single test, so both are reset before the terminal
  // starts. A failing ASSERT here returns from open only, and the test body goes on.
  void open(int rows, int cols, const char* term = "xterm-256color") {
    reset_exit_state();
    reset_display();
    pty = ptytest::open_pty(rows, cols);
    ASSERT_EQ(terminal_open_on(pty.slave, term), 0);
    vt = vttest::vt_make(rows, cols);
    // Takes in the start-up output, so that the next show counts only the bytes of the test's own
    // present calls.
    show();
  }
  void TearDown() override {
    terminal_close();
    ptytest::close_pty(pty);
    reset_exit_state();
    reset_display();
  }
  // Feeds what the renderer sent to the emulated terminal; returns its size.
  size_t show() {
    std::string out = drain(pty);
    vttest::vt_feed(vt, out);
    return out.size();
  }
  void put(int row, int col, uint8_t ch, uint8_t attr) {
    cell_ptr(row, col)[0] = ch;
    cell_ptr(row, col)[1] = attr;
  }
  // Every grid cell on the emulated terminal shows display memory.
  void expect_grid_shown() {
    // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
    for (int r = 0; r < SCREEN_ROWS; ++r)
      for (int c = 0; c < SCREEN_COLS; ++c) {
        const uint8_t* cell = cell_ptr(r, c);
        const vttest::VtCell& v = vt_cell(vt, r, c);
        ASSERT_EQ(v.ch, cp437_to_unicode(cell[0])) << "cell " << r << "," << c;
        // The low four bits of the attribute are the foreground and the high four the background:
        // 0x1E is colour 14 on colour 1, each translated by terminal_colour.
        ASSERT_EQ(v.fg, terminal_colour(cell[1] & 15)) << "cell " << r << "," << c;
        ASSERT_EQ(v.bg, terminal_colour(cell[1] >> 4)) << "cell " << r << "," << c;
      }
  }
  ptytest::Pty pty;
  vttest::VtScreen vt;
};

TEST_F(PtyTerminal, EveryCodeArrivesAsItsGlyphInItsColours) {
  open(25, 80);
  // Both values wrap at 256. Code 0 gets attribute 0 at i = 0 and 1792 + 1, wrapped to 1, at i =
  // 256, so a code meets another attribute on each round. As 7 is odd, 256 cells in a row with the
  // same i / 256 run through all attributes.
  for (int i = 0; i < SCREEN_ROWS * SCREEN_COLS; ++i) put(i / 80, i % 80, uint8_t(i), uint8_t(i * 7 + i / 256));
  present();
  show();
  // The grid held codes below 32 and 127 as well. Sent raw they would end up in problems or ring
  // the bell instead of drawing a glyph.
  EXPECT_EQ(vt.problems, std::vector<std::string>{});
  EXPECT_EQ(vt.bells, 0);
  expect_grid_shown();
}

TEST_F(PtyTerminal, OnlyChangedCellsAreSent) {
  open(25, 80);
  for (int c = 0; c < 80; ++c) put(3, c, uint8_t('A' + c % 26), 0x70);
  present();
  size_t first = show();
  // Eighty cells changed and each needs at least one byte, with cursor moves and colours on top.
  EXPECT_GT(first, 80u);

  present();
  EXPECT_EQ(show(), 0u);  // nothing changed, nothing sent

  put(12, 40, 0x84, 0x1E);
  present();
  size_t second = show();
  // One cell: a cursor move, its colours, the glyph, the cursor back.
  EXPECT_GT(second, 0u);
  EXPECT_LT(second, 48u);
  EXPECT_EQ(vt_cell(vt, 12, 40).ch, U'ä');
  expect_grid_shown();
  EXPECT_EQ(vt.problems, std::vector<std::string>{});
}

TEST_F(PtyTerminal, CursorPositionAndVisibility) {
  open(25, 80);
  set_hw_cursor(5, 10);
  set_hw_cursor_size(7);
  present();
  show();
  EXPECT_TRUE(vt.cursor_visible);
  EXPECT_EQ(vt.row, 5);
  EXPECT_EQ(vt.col, 10);
  set_hw_cursor_size(0);
  present();
  show();
  EXPECT_FALSE(vt.cursor_visible);
  // The bottom right cell is the one where an output that wraps or scrolls would leave the cursor
  // somewhere else.
  set_hw_cursor(24, 79);
  set_hw_cursor_size(7);
  present();
  show();
  EXPECT_TRUE(vt.cursor_visible);
  EXPECT_EQ(vt.row, 24);
  EXPECT_EQ(vt.col, 79);
}

TEST_F(PtyTerminal, LargerTerminalShowsTheGridTopLeft) {
  open(40, 120);
  for (int c = 0; c < 80; ++c) put(24, c, 0xDB, 0x4F);
  // This runs after the row fill, so the shared corner 24,79 ends up as 0xB3 in 0x17.
  for (int r = 0; r < 25; ++r) put(r, 79, 0xB3, 0x17);
  present();
  show();
  expect_grid_shown();
  // Column 80 and row 25 are the first ones beyond the grid, counted from 0, and must stay empty.
  for (int c = 80; c < 120; ++c) EXPECT_EQ(vt_cell(vt, 10, c).ch, U' ');
  for (int c = 0; c < 120; ++c) EXPECT_EQ(vt_cell(vt, 25, c).ch, U' ');
}

TEST_F(PtyTerminal, TooSmallShowsANoticeUntilResized) {
  open(20, 60);
  install_signal_handlers();  // after the terminal, as the program does
  for (int c = 0; c < 80; ++c) put(0, c, 'X', 0x1F);
  present();
  show();
  std::string text = vttest::vt_text(vt);
  EXPECT_NE(text.find("Das Fenster ist zu klein"), std::string::npos) << text;
  EXPECT_NE(text.find("80 x 25"), std::string::npos) << text;
  // The notice itself writes "80 x 25" with a small x, so a capital X could only come from the
  // grid.
  EXPECT_EQ(text.find('X'), std::string::npos);
  EXPECT_FALSE(vt.cursor_visible);

  // Keys typed blind are not taken.
  int beeps = beep_count();
  ptytest::type(pty, "a");
  uint16_t k = 0;
  EXPECT_FALSE(poll_key(k, 0));
  EXPECT_EQ(beep_count(), beeps + 1);

  // The size changes before the signal is raised, so whoever answers the signal already finds 25 x
  // 80. The emulated screen is enlarged before show, because the redraw addresses rows and columns
  // that the old one lacks.
  ptytest::resize_pty(pty, 25, 80);
  std::raise(SIGWINCH);
  vttest::vt_resize(vt, 25, 80);
  present();
  show();
  expect_grid_shown();
  ptytest::type(pty, "b");
  // Getting 'b' here also proves that the earlier 'a' was dropped and not merely held back.
  ASSERT_TRUE(poll_key(k, 1000));
  EXPECT_EQ(key_char(k), 'b');
}

TEST_F(PtyTerminal, EightColourTerminalUsesBoldForBrightColours) {
  open(25, 80, "linux");
  put(0, 0, 'W', 0x1E);  // yellow on blue
  put(0, 1, 'D', 0xC0);  // black on light red
  present();
  show();
  // Attribute 0x1E asks for colour 14 on 1. With eight colours, 14 is sent as 6 plus bold, and 6
  // is number 3 in ANSI order; background 1 is ANSI 4.
  EXPECT_EQ(vt_cell(vt, 0, 0).fg, 3);
  EXPECT_EQ(vt_cell(vt, 0, 0).bg, 4);
  EXPECT_TRUE(vt_cell(vt, 0, 0).bold);
  // Background 12 falls back to its dark form, ANSI 1. Bold would brighten the letter and not the
  // background, so it must stay off.
  EXPECT_EQ(vt_cell(vt, 0, 1).bg, 1);
  EXPECT_FALSE(vt_cell(vt, 0, 1).bold);
}

TEST_F(PtyTerminal, CloseRestoresTheTerminalAndMayBeRepeated) {
  open(25, 80);
  // The cursor is hidden first, so that its return after closing is really the work of
  // terminal_close.
  set_hw_cursor_size(0);
  present();
  show();
  EXPECT_TRUE(vt.alternate_screen);
  EXPECT_FALSE(vt.cursor_visible);
  EXPECT_TRUE(vt.application_cursor_keys);
  terminal_close();
  terminal_close();
  // Takes the output of both closes together: the second one must not undo what the first
  // restored.
  show();
  EXPECT_FALSE(vt.alternate_screen);
  EXPECT_TRUE(vt.cursor_visible);
  EXPECT_FALSE(vt.application_cursor_keys);
  EXPECT_FALSE(vt.application_keypad);
  EXPECT_TRUE(terminal_is_headless());
}

// Carries the exit code out of the program's end by exception, so the test process survives and
// can check it.
struct Ended {
  int code;
};
void throw_on_end(int code) { throw Ended{code}; }

// A closed terminal window ends the program in order instead of leaving it
// spinning on a dead terminal.
// (The unknown type, whose failed start ncurses does not free, is tried by
// the start-up script test.)
TEST_F(PtyTerminal, TerminalWithoutCursorAddressingIsRefused) {
  // The steps of open are done by hand here, because open itself insists on a successful start.
  reset_exit_state();
  reset_display();
  pty = ptytest::open_pty(25, 80);
  testing::internal::CaptureStderr();
  EXPECT_EQ(terminal_open_on(pty.slave, "dumb"), -1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Der Terminaltyp \"dumb\" ist unbekannt oder kann den Cursor nicht setzen"), std::string::npos)
      << said;
  EXPECT_TRUE(terminal_is_headless());
}

TEST_F(PtyTerminal, LostTerminalEndsTheProgram) {
  open(25, 80);
  set_terminator(throw_on_end);
  // Static, so that the lambda can set it without a capture. It is cleared separately because a
  // static keeps its value when the test is repeated in one process.
  static bool closed;
  closed = false;
  register_exit_action([] { closed = true; });
  ptytest::hang_up(pty);
  // No exit code that is expected here: if poll_key returns normally, code stays -1 and the check
  // for 0 fails.
  int code = -1;
  try {
    uint16_t k;
    poll_key(k, 5000);
  } catch (const Ended& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(closed);
}

// Keys typed on each kind of terminal, read through its own terminfo entry
// (keys ncurses knows) and the decoder (sequences it passes on raw).
struct TypedKey {
  const char* bytes;
  uint16_t key;
};

// Types one sequence at a time and reads it back as one key. The second poll must find nothing,
// because a sequence recognised only in part would leave its tail behind as ordinary characters.
// Messages skip the leading ESC, so the test log does not receive live escape sequences.
void expect_keys(const ptytest::Pty& pty, const char* term, const std::vector<TypedKey>& keys) {
  for (const TypedKey& t : keys) {
    ptytest::type(pty, t.bytes);
    uint16_t k = 0;
    ASSERT_TRUE(poll_key(k, 2000)) << term << " " << t.bytes + 1;
    EXPECT_EQ(k, t.key) << term << " sequence " << (t.bytes[0] == 27 ? t.bytes + 1 : t.bytes);
    EXPECT_FALSE(poll_key(k, 0)) << term << " left over after " << t.bytes + 1;
    drain(pty);
  }
}

// The key word of a key without a character: the character half is 0 and only the scan code
// counts.
uint16_t scan(int s) { return key_word(0, uint8_t(s)); }

TEST_F(PtyTerminal, KeysOfXterm) {
  open(25, 80, "xterm-256color");
  // In xterm's sequences the number after the semicolon is the modifier: 2 is Shift, 3 Alt, 5
  // Ctrl, so "\033[1;5P" is Ctrl-F1. Function key scan codes follow each other, hence
  // SCAN_SHIFT_F1 + 6 for Shift-F7. The lone ESC must come through as a key although it begins
  // most of the others.
  expect_keys(pty, "xterm", {
      {"\033OP", scan(SCAN_F1)}, {"\033[21~", scan(SCAN_F10)}, {"\033[1;2P", scan(SCAN_SHIFT_F1)},
      {"\033[18;2~", scan(SCAN_SHIFT_F1 + 6)}, {"\033[21;2~", scan(SCAN_SHIFT_F1 + 9)},
      {"\033[1;5P", scan(SCAN_CTRL_F1)}, {"\033[1;3P", scan(SCAN_ALT_F1)}, {"\033[19;3~", scan(SCAN_ALT_F1 + 7)},
      {"\033OA", scan(SCAN_UP)}, {"\033[A", scan(SCAN_UP)}, {"\033OH", scan(SCAN_HOME)},
      {"\033[1;5D", scan(SCAN_CTRL_LEFT)}, {"\033[5;5~", scan(SCAN_CTRL_PGUP)}, {"\033[6;5~", scan(SCAN_CTRL_PGDN)},
      {"\033[3~", scan(SCAN_DELETE)}, {"\033[Z", scan(SCAN_TAB)}, {"\033k", scan(SCAN_ALT_K)},
      {"\r", key_word(13, SCAN_ENTER)}, {"\177", key_word(8, SCAN_BACKSPACE)}, {"ä", key_word(0x84, 0)},
      {"ß", key_word(0xE1, 0)}, {"\033", key_word(27, SCAN_ESC)},
  });
}

TEST_F(PtyTerminal, KeysOfTmux) {
  for (const char* term : {"screen", "tmux-256color"}) {
    open(25, 80, term);
    expect_keys(pty, term, {
        {"\033OP", scan(SCAN_F1)}, {"\033[1;2P", scan(SCAN_SHIFT_F1)}, {"\033[19;2~", scan(SCAN_SHIFT_F1 + 7)},
        {"\033[1;5D", scan(SCAN_CTRL_LEFT)}, {"\033[1;5C", scan(SCAN_CTRL_RIGHT)},
        {"\033[6;5~", scan(SCAN_CTRL_PGDN)}, {"\033[1~", scan(SCAN_HOME)}, {"\033[4~", scan(SCAN_END)},
        {"\033[1;3Q", scan(SCAN_ALT_F1 + 1)}, {"\033t", scan(SCAN_ALT_T)},
    });
    // Closed inside the loop, because the next open overwrites pty and would lose the descriptors
    // of this round.
    terminal_close();
    ptytest::close_pty(pty);
  }
}

TEST_F(PtyTerminal, KeysOfTheLinuxConsole) {
  open(25, 80, "linux");
  // The console sends Shift-F1 to Shift-F10 as numbers from 23 with gaps: 25 is the third key, but
  // 31 the seventh and 34 the tenth.
  expect_keys(pty, "linux", {
      {"\033[[A", scan(SCAN_F1)}, {"\033[[E", scan(SCAN_F5)}, {"\033[21~", scan(SCAN_F10)},
      {"\033[23~", scan(SCAN_SHIFT_F1)}, {"\033[25~", scan(SCAN_SHIFT_F1 + 2)},
      {"\033[31~", scan(SCAN_SHIFT_F1 + 6)}, {"\033[32~", scan(SCAN_SHIFT_F1 + 7)},
      {"\033[34~", scan(SCAN_SHIFT_F1 + 9)}, {"\033[1~", scan(SCAN_HOME)}, {"\033[4~", scan(SCAN_END)},
      {"\033[6~", scan(SCAN_PGDN)}, {"\033[D", scan(SCAN_LEFT)}, {"\033s", scan(SCAN_ALT_S)},
  });
}

TEST_F(PtyTerminal, KeysOfRxvt) {
  open(25, 80, "rxvt-unicode-256color");
  // rxvt marks Ctrl by a final ^ instead of a number, Alt by a second ESC in front, and Ctrl with
  // an arrow by a small letter after ESC O.
  expect_keys(pty, "rxvt", {
      {"\033[11~", scan(SCAN_F1)}, {"\033[23~", scan(SCAN_SHIFT_F1)}, {"\033[32~", scan(SCAN_SHIFT_F1 + 7)},
      {"\033[11^", scan(SCAN_CTRL_F1)}, {"\033\033[12~", scan(SCAN_ALT_F1 + 1)},
      {"\033Od", scan(SCAN_CTRL_LEFT)}, {"\033[6^", scan(SCAN_CTRL_PGDN)}, {"\033[7~", scan(SCAN_HOME)},
  });
}

TEST_F(PtyTerminal, ABadByteInAPastedBurstLosesOnlyItself) {
  open(25, 80);
  // Latin-1 "ä", a stray continuation byte and 0xFF amid UTF-8 text.
  ptytest::type(pty, "ab\xE4" "cd\x80" "ü\xFF" "ef\r");
  // 0xE4 announces a three-byte character, so a decoder that trusted it would swallow the c and d
  // as well. Only the three bad bytes may vanish, which leaves eight keys. The loop stops at eight
  // so as not to wait for a ninth, and a timeout leaves the list short and fails the comparison.
  std::vector<uint16_t> keys;
  uint16_t k = 0;
  while (keys.size() < 8 && poll_key(k, 1000)) keys.push_back(k);
  const std::vector<uint16_t> expected = {key_word('a', 0), key_word('b', 0),    key_word('c', 0),
                                          key_word('d', 0), key_word(0x81, 0),   key_word('e', 0),
                                          key_word('f', 0), key_word(13, SCAN_ENTER)};
  EXPECT_EQ(keys, expected);
}

TEST_F(PtyTerminal, PeekingDoesNotLoseTheKey) {
  open(25, 80);
  ptytest::type(pty, "\033[1;5Cx");
  uint16_t k = 0;
  // The bytes need a moment to pass through the pty, so this spins until the first key is there.
  // The second call then shows that looking did not consume it.
  while (!key_waiting()) {}
  EXPECT_TRUE(key_waiting());
  ASSERT_TRUE(poll_key(k, 0));
  EXPECT_EQ(k, scan(SCAN_CTRL_RIGHT));
  ASSERT_TRUE(poll_key(k, 1000));
  EXPECT_EQ(k, key_word('x', 0));
}

}  // namespace
}  // namespace platform
